// lullmeter-scenario FILE... [--trace]: runs scenario files on the simulated machine. Each runs in a
// child of its own: lullmeter-scenario [--trace] --one FILE.

#include "Programs.h"
#include "ScenarioRunner.h"

#include <QApplication>
#include <QTextStream>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#ifndef LULLMETER_PROGRAM_FOLDER_TEMPLATE
#define LULLMETER_PROGRAM_FOLDER_TEMPLATE ""
#endif

namespace {

// The status of a child whose scenario passed but whose run leaked memory.
constexpr int kLeakedStatus = 3;
constexpr int kRefusedStatus = 2;
const char kUsage[] = "usage: lullmeter-scenario [--trace] FILE.scn... | lullmeter-scenario [--trace] --one FILE.scn\n";

// _Exit skips the leak check that the sanitizer runs at a normal exit, so it runs here, while the
// program's static state is still in place (what it holds is not a leak).
int withLeakCheck(int status) {
#if defined(__SANITIZE_ADDRESS__)
    if (__lsan_do_recoverable_leak_check() != 0 && status == 0) return kLeakedStatus;
#endif
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    // Read before Qt starts: a command line refused starts nothing.
    QStringList files;
    QString one;
    bool trace = false;
    bool refused = false;
    for (int i = 1; i < argc; ++i) {
        const QString argument = QString::fromLocal8Bit(argv[i]);
        if (argument == QLatin1String("--help")) {
            QTextStream(stdout) << kUsage;
            return 0;
        }
        if (argument == QLatin1String("--trace"))
            trace = true;
        else if (argument == QLatin1String("--one") && i + 1 < argc)
            one = QString::fromLocal8Bit(argv[++i]);
        else if (argument.startsWith(QLatin1Char('-')))
            refused = true;
        else
            files << argument;
    }
    if (refused || (one.isEmpty() && files.isEmpty())) {
        QTextStream(stderr) << kUsage;
        return kRefusedStatus;
    }

    // Only a child that runs one scenario needs windows; the parent only starts children.
    const bool child = !one.isEmpty();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The scenario's clock is the machine's local time: one zone without daylight saving, whatever
    // the host's, keeps every run the same (and spares a look at the zone file at every reading).
    qputenv("TZ", "UTC");
    tzset();
    std::unique_ptr<QCoreApplication> app =
        child ? std::make_unique<QApplication>(argc, argv) : std::make_unique<QCoreApplication>(argc, argv);
    if (child) {
        QApplication::setQuitOnLastWindowClosed(false);
        scenario::registerPrograms();
    }

    QTextStream out(stdout);
    if (!one.isEmpty()) {
        QString programFolder = qEnvironmentVariable("LULLMETER_PROGRAM_FOLDER");
        if (programFolder.isEmpty()) programFolder = QStringLiteral(LULLMETER_PROGRAM_FOLDER_TEMPLATE);
        const int status = scenario::ScenarioRunner::runOne(one, trace, programFolder, out);
        out.flush();
        std::fflush(stdout);
        // The program's process ends here as a real one ends: its static state is not torn down.
        std::_Exit(withLeakCheck(status));
    }
    return scenario::ScenarioRunner::runAll(QCoreApplication::applicationFilePath(), files, trace, out);
}
