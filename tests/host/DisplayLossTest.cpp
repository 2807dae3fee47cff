// The main program on a display of its own that goes away under it (a log-out, an X restart):
// Qt ends the process with exit(1), and the process must end without touching what it has freed,
// with status 0, since the session it served has ended; its user unit is not left "failed".

#include "PrivateBus.h"
#include "ProgramFolder.h"
#include "XServer.h"

#include <gtest/gtest.h>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

namespace hosttest {
namespace {

constexpr int kWait_ms = 60000;  // generous: the sanitizer build starts slowly on a busy machine
const QByteArray kStarted = "Lullmeter Service Started";

TEST(DisplayLoss, TheProgramEndsCleanlyWhenItsDisplayGoes) {
    XServer display;
    if (!display.isRunning()) GTEST_SKIP() << "Xvfb is not available";
    ASSERT_TRUE(PrivateBus::instance().isRunning());
    QTemporaryDir folder;
    ASSERT_TRUE(layOutProgramFolder(folder.path()));

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display.display());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("LULLMETER_POWER"), QStringLiteral("dry-run"));
    env.insert(QStringLiteral("LULLMETER_LOG_STDERR"), QStringLiteral("1"));
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), PrivateBus::instance().address());
    env.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), PrivateBus::instance().address());
    QProcess program;
    program.setProcessEnvironment(env);
    program.start(folder.filePath(QStringLiteral("lullmeter")), {QStringLiteral("-debug")});
    ASSERT_TRUE(program.waitForStarted(kWait_ms));

    QByteArray errors;
    QElapsedTimer waited;
    waited.start();
    while (!errors.contains(kStarted) && waited.elapsed() < kWait_ms && program.state() == QProcess::Running) {
        program.waitForReadyRead(1000);
        errors += program.readAllStandardError();
    }
    ASSERT_TRUE(errors.contains(kStarted)) << errors.constData();

    display.kill();
    ASSERT_TRUE(program.waitForFinished(kWait_ms));
    errors += program.readAllStandardError();
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << errors.constData();
    EXPECT_EQ(program.exitCode(), 0) << errors.constData();
    // Memory errors only: leaks at exit are the sanitizer build's own business (its suppressions).
    EXPECT_FALSE(errors.contains("ERROR: AddressSanitizer")) << errors.constData();
    EXPECT_FALSE(errors.contains("runtime error:")) << errors.constData();
}

// Without a display to start on, the program says so on one line and ends with status 1, where Qt
// alone would abort with a core dump.
TEST(DisplayLoss, WithoutADisplayTheProgramSaysWhatIsMissing) {
    QTemporaryDir folder;
    ASSERT_TRUE(layOutProgramFolder(folder.path()));
    const struct {
        const char* display;
        const char* said;
    } cases[] = {{"", "no X display: DISPLAY is not set"}, {":65530", "the X display \":65530\" cannot be opened"}};
    for (const auto& c : cases) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        env.remove(QStringLiteral("DISPLAY"));
        if (*c.display) env.insert(QStringLiteral("DISPLAY"), QLatin1String(c.display));
        QProcess program;
        program.setProcessEnvironment(env);
        program.start(folder.filePath(QStringLiteral("lullmeter")), {QStringLiteral("-debug")});
        ASSERT_TRUE(program.waitForFinished(kWait_ms));
        const QString errors = QString::fromLocal8Bit(program.readAllStandardError());
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << errors.toStdString();
        EXPECT_EQ(program.exitCode(), 1);
        EXPECT_EQ(errors.count(u'\n'), 1) << errors.toStdString();
        EXPECT_TRUE(errors.startsWith(QStringLiteral("lullmeter: ") + QLatin1String(c.said))) << errors.toStdString();
        EXPECT_TRUE(errors.contains(QStringLiteral("xvfb-run -a ") + folder.filePath(QStringLiteral("lullmeter")) +
                                    QStringLiteral(" -debug\n")))
            << errors.toStdString();
    }
}

}  // namespace
}  // namespace hosttest
