// Times the shutdown-dialog watcher's look at the desktop in $DISPLAY as the watcher makes it: every
// descendant of the root window, depth first, and each one's title. The first look and the median of
// the following ones (as many as fit in about two seconds, at least three) are printed in
// microseconds, with the number of windows seen:  bench_watch

#include "BenchOptions.h"
#include "platform/linux/LinuxDesktop.h"
#include "platform/linux/XConnection.h"

#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

using namespace linuxbackend;

namespace {

constexpr qint64 kBudget_ms = 2000;
constexpr int kMinLooks = 3;
constexpr int kMaxLooks = 1000;
const QString kSought = QStringLiteral("Shut Down Windows");

struct Look {
    qint64 time_us = 0;
    size_t windows = 0;
    bool found = false;
};

Look look(LinuxDesktop& desktop) {
    QElapsedTimer t;
    t.start();
    Look result;
    for (platform::WindowHandle w : desktop.childWindows(desktop.desktopWindow())) {
        ++result.windows;
        if (desktop.title(w).contains(kSought)) result.found = true;
    }
    result.time_us = t.nsecsElapsed() / 1000;
    return result;
}

}  // namespace

int main(int argc, char** argv) {
    const bench::Options commandLine(argc, argv, "usage: bench_watch", {});
    XConnection x;
    if (!x.isOpen()) {
        std::fprintf(stderr, "bench_watch: no X display (set DISPLAY)\n");
        return 1;
    }
    LinuxDesktop desktop(x);
    const Look first = look(desktop);
    std::vector<qint64> times_us;
    QElapsedTimer budget;
    budget.start();
    while (int(times_us.size()) < kMaxLooks && (int(times_us.size()) < kMinLooks || budget.elapsed() < kBudget_ms))
        times_us.push_back(look(desktop).time_us);
    std::sort(times_us.begin(), times_us.end());
    std::printf("windows %zu first_us %lld median_us %lld looks %zu\n", first.windows,
                static_cast<long long>(first.time_us), static_cast<long long>(times_us[times_us.size() / 2]),
                times_us.size());
    return 0;
}
