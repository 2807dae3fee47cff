// The infection report's check of one huge scanner report: a Sophos report of the given size is
// written on a temporary drive C:, then the report window is loaded, which copies the report and
// reads the copy. Prints the processor time and the growth of the peak resident memory of that
// load, the size of the copy it left, the infections it found, and the longest stretch in which the
// program's events waited (from the load's start to its first event pump, between two pumps, from
// the last to its end).
//
//   bench_report [--mb 1024] [--line 100] [--dir /tmp]
//     --line 0 writes the report as one line without any line break.

#include "BenchOptions.h"
#include "core/AdministrationConsole.h"
#include "core/Lullmeter.h"
#include "core/MainProgram.h"
#include "core/MaintenanceRunner.h"
#include "maintenance/Runner.h"
#include "platform/Platform.h"
#include "platform/sim/Machine.h"
#include "runtime/VirtualRuntime.h"
#include "store/Settings.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/resource.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>

namespace {

constexpr int kDefaultReport_MiB = 1024;
constexpr int kDefaultLine_bytes = 100;

using Clock = std::chrono::steady_clock;

// The virtual runtime, noting the longest wait of the program's events between two pumps.
class PumpWatch : public rt::VirtualRuntime {
public:
    void doEvents() override {
        note();
        VirtualRuntime::doEvents();
        m_last = Clock::now();
    }
    void begin() {
        m_last = Clock::now();
        m_longest = {};
        m_pumps = 0;
    }
    void finish() { note(); }
    double longestSeconds() const { return std::chrono::duration<double>(m_longest).count(); }
    long pumps() const { return m_pumps; }

private:
    void note() {
        ++m_pumps;
        m_longest = std::max(m_longest, Clock::now() - m_last);
    }
    Clock::time_point m_last;
    Clock::duration m_longest{};
    long m_pumps = 0;
};

class NoConsole : public core::AdministrationConsole {
public:
    void loadLogin() override {}
};

struct Usage {
    double userSeconds;
    double systemSeconds;
    long peakKiB;
};

Usage usage() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return {seconds(u.ru_utime), seconds(u.ru_stime), u.ru_maxrss};
}

// Lines of about `lineBytes` as a sweep writes them, one infection in every 100,000 lines; with
// lineBytes 0 the whole report is one line.
bool writeReport(const QString& path, qint64 bytes, int lineBytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    constexpr qint64 kBlock = 1 << 20;
    QByteArray block;
    block.reserve(kBlock + 4096);
    qint64 line = 0;
    qint64 written = 0;
    while (written < bytes) {
        block.truncate(0);
        if (lineBytes == 0) {
            block.fill('x', std::min(kBlock, bytes - written));
        } else {
            while (block.size() < kBlock) {
                QByteArray text = ++line % 100000 == 0
                                      ? ">>> Virus 'EICAR-AV-Test' found in file C:\\data\\f" + QByteArray::number(line)
                                      : "Scanning C:\\Users\\Public\\Documents\\folder" +
                                            QByteArray::number(line % 977) + "\\document" + QByteArray::number(line) +
                                            ".docx";
                if (text.size() < lineBytes - 2) text.append(QByteArray(lineBytes - 2 - text.size(), ' '));
                block += text + "\r\n";
            }
            block.truncate(std::min<qint64>(block.size(), bytes - written));
        }
        if (file.write(block) != block.size()) return false;
        written += block.size();
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const bench::Options commandLine(argc, argv, "usage: bench_report [--mb 1024] [--line 100] [--dir /tmp]",
                                     {{"--mb", bench::OptionValue::Count},
                                      {"--line", bench::OptionValue::Count},
                                      {"--dir", bench::OptionValue::Text}});
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const qint64 megabytes = commandLine.count("--mb", kDefaultReport_MiB);
    const int lineBytes = commandLine.count("--line", kDefaultLine_bytes);
    const QString folder =
        commandLine.has("--dir") ? QString::fromLocal8Bit(commandLine.text("--dir", {})) : QDir::tempPath();
    QTemporaryDir drive(folder + QStringLiteral("/bench_report-XXXXXX"));
    if (!drive.isValid()) {
        std::fprintf(stderr, "no temporary drive\n");
        return 1;
    }

    PumpWatch runtime;
    rt::setRuntime(&runtime);
    runtime.setWallClock(QDateTime(QDate(2026, 12, 14), QTime(12, 0)));
    sim::Machine machine(runtime, drive.path());
    platform::install(&machine.platform());
    sim::DeclaredProgram powercfg;
    powercfg.path = QStringLiteral("powercfg.exe");
    powercfg.output << QStringLiteral("NONE");
    machine.declareProgram(powercfg);
    core::startMainProgram(std::make_unique<maintenance::Runner>(), std::make_unique<NoConsole>());
    store::settings().SweepSophos = 1;

    const QString raw = machine.hostPath(QStringLiteral("c:\\sophos.log"));
    if (!writeReport(raw, megabytes << 20, lineBytes)) {
        std::fprintf(stderr, "the report could not be written\n");
        return 1;
    }
    machine.trace().clear();

    const Usage before = usage();
    runtime.begin();
    core::maintenanceRunner().loadVirusWarn();
    runtime.finish();
    const Usage after = usage();

    const QFileInfo copy(machine.hostPath(QStringLiteral("c:\\sophosvirus.txt")));
    std::printf("report            %lld MiB, %s\n", static_cast<long long>(megabytes),
                lineBytes == 0 ? "one line" : qPrintable(QStringLiteral("lines of %1 bytes").arg(lineBytes)));
    const double user = after.userSeconds - before.userSeconds;
    const double system = after.systemSeconds - before.systemSeconds;
    std::printf("processor time    %.2f s (user %.2f s, system %.2f s)\n", user + system, user, system);
    std::printf("peak memory       %.1f MiB before the load, %.1f MiB after (+%.1f MiB)\n", before.peakKiB / 1024.0,
                after.peakKiB / 1024.0, (after.peakKiB - before.peakKiB) / 1024.0);
    std::printf("longest wait      %.3f s for the program's events (%ld pumps)\n", runtime.longestSeconds(),
                runtime.pumps() - 1);
    std::printf("copy left         %.1f MiB\n", copy.exists() ? copy.size() / 1048576.0 : 0.0);
    std::printf("infections        %lld entries\n",
                static_cast<long long>(machine.trace().lines().filter(QStringLiteral("log 1 110")).size()));

    core::maintenanceRunner().unloadVirusWarn();
    core::stopMainProgram();
    platform::install(nullptr);
    rt::setRuntime(nullptr);
    return 0;
}
