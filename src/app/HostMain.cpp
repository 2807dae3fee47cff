#include "app/HostMain.h"

#include "platform/linux/Backend.h"
#include "runtime/QtRuntime.h"

#include <QApplication>
#include <QStringList>

namespace app {

namespace {
// The argument text as the programs compare it: the words after the program's own path, joined by
// one blank ("lullmeter -zauny svubq neexna", or one quoted argument kept whole: "-install ").
QString argumentText(int argc, char** argv) {
    QStringList words;
    for (int i = 1; i < argc; ++i) words << QString::fromLocal8Bit(argv[i]);
    return words.join(QLatin1Char(' '));
}
}  // namespace

int runOnHost(int argc, char** argv, const std::function<void()>& start) {
    QApplication application(argc, argv);
    // The main window is never shown; closing the last visible window must not end the service.
    application.setQuitOnLastWindowClosed(false);
    application.setApplicationName(QStringLiteral("Lullmeter"));
    rt::QtRuntime runtime;
    rt::setRuntime(&runtime);

    linuxbackend::Options options;
    options.arguments = argumentText(argc, argv);
    auto backend = linuxbackend::createBackend(options);
    platform::install(&backend->platform());

    start();
    const int code = application.exec();
    platform::install(nullptr);
    return code;
}

}  // namespace app
