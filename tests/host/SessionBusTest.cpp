// The main program started by hand on a display, outside a desktop session: with no session bus
// to reach, it must not have one autolaunched through X11 (dbus-launch and a dbus-daemon that
// outlive it, and ~/.dbus in the user's home).

#include "PrivateBus.h"
#include "ProgramFolder.h"
#include "XServer.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace hosttest {
namespace {

constexpr int kHandStartWait_ms = 60000;  // generous: the sanitizer build starts slowly on a busy machine

// The processes, other than this one, whose environment names `home` as HOME: the program's own
// and whatever it started, however far they have strayed from it.
QList<qint64> processesWithHome(const QString& home) {
    const QByteArray entry = "HOME=" + QFile::encodeName(home);
    QList<qint64> found;
    for (const QString& name : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool isPid = false;
        const qint64 pid = name.toLongLong(&isPid);
        if (!isPid || pid == ::getpid()) continue;
        QFile environ(QStringLiteral("/proc/%1/environ").arg(pid));
        if (environ.open(QIODevice::ReadOnly) && environ.readAll().split('\0').contains(entry)) found << pid;
    }
    return found;
}

QString commandOf(qint64 pid) {
    QFile comm(QStringLiteral("/proc/%1/comm").arg(pid));
    return comm.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(comm.readAll()).trimmed() : QString();
}

TEST(SessionBus, WithoutOneTheProgramHasNoneAutolaunched) {
    XServer display;
    if (!display.isRunning()) GTEST_SKIP() << "Xvfb is not available";
    ASSERT_TRUE(PrivateBus::instance().isRunning());
    QTemporaryDir home;
    const QString folder = home.filePath(QStringLiteral("program"));
    ASSERT_TRUE(layOutProgramFolder(folder));
    const QString runtime = home.filePath(QStringLiteral("runtime"));
    ASSERT_TRUE(QDir().mkpath(runtime));
    QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);  // no user bus there either
    env.insert(QStringLiteral("DISPLAY"), display.display());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("LULLMETER_POWER"), QStringLiteral("dry-run"));
    env.insert(QStringLiteral("LULLMETER_LOG_STDERR"), QStringLiteral("1"));
    env.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), PrivateBus::instance().address());
    QProcess program;
    program.setProcessEnvironment(env);
    program.start(QDir(folder).filePath(QStringLiteral("lullmeter")), {QStringLiteral("-debug")});
    ASSERT_TRUE(program.waitForStarted(kHandStartWait_ms));

    QByteArray errors;
    QElapsedTimer waited;
    waited.start();
    while (!errors.contains("Lullmeter Service Started") && waited.elapsed() < kHandStartWait_ms &&
           program.state() == QProcess::Running) {
        program.waitForReadyRead(1000);
        errors += program.readAllStandardError();
    }
    EXPECT_TRUE(errors.contains("Lullmeter Service Started")) << errors.constData();
    program.terminate();  // the service's stop
    ASSERT_TRUE(program.waitForFinished(kHandStartWait_ms));

    const QList<qint64> left = processesWithHome(home.path());
    QStringList named;
    for (const qint64 pid : left) named << QStringLiteral("%1 (%2)").arg(commandOf(pid)).arg(pid);
    EXPECT_TRUE(left.isEmpty()) << "left behind: " << named.join(QStringLiteral(", ")).toStdString();
    EXPECT_FALSE(QFileInfo::exists(home.filePath(QStringLiteral(".dbus"))));
    for (const qint64 pid : left) ::kill(pid_t(pid), SIGTERM);
}

}  // namespace
}  // namespace hosttest
