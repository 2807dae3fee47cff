// The host stand-in for the Windows management console, which the tray command for the event viewer
// starts: it shows the program's entries in a window of its own and leaves the terminal of the
// program that started it alone.

#include <gtest/gtest.h>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace hosttest {
namespace {

constexpr int kStandInWait_ms = 30000;

// Runs the stand-in with only `bin` on PATH, as the program starts it; its standard output.
QString runMmc(const QString& bin) {
    QProcess mmc;
    QProcessEnvironment env;
    env.insert(QStringLiteral("PATH"), bin);
    mmc.setProcessEnvironment(env);
    mmc.start(QStringLiteral(LULLMETER_PROGRAM_FOLDER "/mmc"),
              {QStringLiteral("C:\\WINDOWS\\system32\\eventvwr.msc"), QStringLiteral("/application")});
    EXPECT_TRUE(mmc.waitForFinished(kStandInWait_ms));
    EXPECT_EQ(mmc.exitCode(), 0);
    return QString::fromLocal8Bit(mmc.readAllStandardOutput() + mmc.readAllStandardError());
}

TEST(MmcStandIn, ATerminalWindowShowsTheEntriesAndWritesNothingHere) {
    QTemporaryDir bin;
    const QString called = bin.filePath(QStringLiteral("called"));
    QFile terminal(bin.filePath(QStringLiteral("x-terminal-emulator")));
    ASSERT_TRUE(terminal.open(QIODevice::WriteOnly));
    terminal.write(QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$@\" > '%1'\necho noise; echo noise >&2\n")
                       .arg(called)
                       .toLocal8Bit());
    terminal.close();
    terminal.setPermissions(terminal.permissions() | QFileDevice::ExeOwner);

    EXPECT_EQ(runMmc(bin.path()), QString());
    QFile arguments(called);
    ASSERT_TRUE(arguments.open(QIODevice::ReadOnly));
    const QStringList args = QString::fromLocal8Bit(arguments.readAll()).split(u'\n');
    ASSERT_GE(args.size(), 3);
    EXPECT_EQ(args.mid(0, 3), (QStringList{QStringLiteral("-e"), QStringLiteral("sh"), QStringLiteral("-c")}));
    EXPECT_TRUE(args.join(u'\n').contains(QStringLiteral("Lullmeter")));
}

TEST(MmcStandIn, WithoutAWindowToShowThemItPrintsOneLineAndEnds) {
    QTemporaryDir bin;
    const QString said = runMmc(bin.path());
    EXPECT_TRUE(said.startsWith(QStringLiteral("mmc: no journal viewer and no terminal window here")))
        << said.toStdString();
    EXPECT_EQ(said.count(u'\n'), 1) << said.toStdString();
}

}  // namespace
}  // namespace hosttest
