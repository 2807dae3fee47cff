// The host stand-ins the program starts by name. The management console, which the tray command for
// the event viewer starts, shows the program's entries in a window of its own and leaves the
// terminal of the program that started it alone; the power configuration tool disarms a wake device
// only outside a dry run.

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

// The power configuration stand-in, copied with its wake-device file moved to a file of the test's.
TEST(PowercfgStandIn, ADryRunPrintsTheDisarmingOfAWakeDeviceAndLeavesTheFileAsItIs) {
    QTemporaryDir dir;
    QFile original(QStringLiteral(LULLMETER_PROGRAM_FOLDER "/powercfg"));
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    QString script = QString::fromUtf8(original.readAll());
    const QString wakeup = dir.filePath(QStringLiteral("wakeup"));
    ASSERT_EQ(script.count(QStringLiteral("wakeup=/proc/acpi/wakeup\n")), 1);
    script.replace(QStringLiteral("wakeup=/proc/acpi/wakeup\n"), QStringLiteral("wakeup='%1'\n").arg(wakeup));
    const QString powercfg = dir.filePath(QStringLiteral("powercfg"));
    QFile copy(powercfg);
    ASSERT_TRUE(copy.open(QIODevice::WriteOnly));
    copy.write(script.toUtf8());
    copy.close();
    copy.setPermissions(copy.permissions() | QFileDevice::ExeOwner);
    const QByteArray devices =
        "Device\tS-state\t  Status   Sysfs node\n"
        "XHC\t  S3\t*enabled   pci:0000:00:14.0\n"
        "LID\t  S4\t*disabled  platform:PNP0C0D:00\n";

    const struct {
        const char* power;
        const char* device;
        QString printed;
        QByteArray left;
    } cases[] = {
        {"dry-run", "XHC", QStringLiteral("power: disarm wake device XHC (dry run: %1 is left as it is)\n").arg(wakeup),
         devices},
        {"dry-run", "LID", QString(), devices},  // disarmed already: nothing to print
        {"", "XHC", QString(), "XHC"},           // the kernel's file takes the name and disarms it
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.power) + " " + c.device);
        QFile file(wakeup);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(devices);
        file.close();
        QProcess run;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("LULLMETER_POWER"), QString::fromLatin1(c.power));
        run.setProcessEnvironment(env);
        run.start(powercfg, {QStringLiteral("/devicedisablewake"), QString::fromLatin1(c.device)});
        ASSERT_TRUE(run.waitForFinished(kStandInWait_ms));
        EXPECT_EQ(run.exitCode(), 0);
        EXPECT_EQ(QString::fromLocal8Bit(run.readAllStandardOutput() + run.readAllStandardError()), c.printed);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), c.left);
    }
}

}  // namespace
}  // namespace hosttest
