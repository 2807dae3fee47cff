// One instance of the main program per session: a second one started in the same session ends
// at once with one line and changes nothing, and the first goes on; another session has its own.

#include "PrivateBus.h"

#include <gtest/gtest.h>
#include <csignal>
#include <unistd.h>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace hosttest {
namespace {

constexpr int kProgramWait_ms = 60000;  // generous: the sanitizer build starts slowly on a busy machine
const QByteArray kServiceStarted = "Lullmeter Service Started";

// The program and its settings database; no powercfg stand-in, so that no device is touched.
bool layOutProgram(const QString& folder) {
    const QString built = QStringLiteral(LULLMETER_PROGRAM_FOLDER);
    const QString program = folder + QStringLiteral("/lullmeter");
    if (::link(QFile::encodeName(built + QStringLiteral("/lullmeter")).constData(),
               QFile::encodeName(program).constData()) != 0 &&
        !QFile::copy(built + QStringLiteral("/lullmeter"), program))
        return false;
    return QDir(folder).mkdir(QStringLiteral("bin")) &&
           QFile::copy(built + QStringLiteral("/bin/data.mde"), folder + QStringLiteral("/bin/data.mde"));
}

class InstanceTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(PrivateBus::instance().isRunning());
        ASSERT_TRUE(layOutProgram(m_folder.path()));
    }

    // The program in a session of the given id, without a display; event-log entries and power
    // requests printed.
    void start(QProcess& program, const QString& sessionId, const QStringList& arguments = {}) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("DISPLAY"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("LULLMETER_POWER"), QStringLiteral("dry-run"));
        env.insert(QStringLiteral("LULLMETER_LOG_STDERR"), QStringLiteral("1"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime.path());
        env.insert(QStringLiteral("XDG_SESSION_ID"), sessionId);
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), PrivateBus::instance().address());
        env.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), PrivateBus::instance().address());
        program.setProcessEnvironment(env);
        program.start(m_folder.filePath(QStringLiteral("lullmeter")), arguments);
        ASSERT_TRUE(program.waitForStarted(kProgramWait_ms));
    }

    // Reads the program's standard error until the service has started; what it read.
    static QByteArray untilStarted(QProcess& program) {
        QByteArray errors;
        QElapsedTimer waited;
        waited.start();
        while (!errors.contains(kServiceStarted) && waited.elapsed() < kProgramWait_ms &&
               program.state() == QProcess::Running) {
            program.waitForReadyRead(1000);
            errors += program.readAllStandardError();
        }
        return errors;
    }

    static void stop(QProcess& program) {
        ::kill(pid_t(program.processId()), SIGTERM);
        EXPECT_TRUE(program.waitForFinished(kProgramWait_ms));
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    }

    QTemporaryDir m_folder;
    QTemporaryDir m_runtime;
};

TEST_F(InstanceTest, ASecondInstanceInTheSameSessionEndsWithOneLineAndChangesNothing) {
    QProcess first;
    start(first, QStringLiteral("t1"));
    const QByteArray started = untilStarted(first);
    ASSERT_TRUE(started.contains(kServiceStarted)) << started.constData();

    for (const QStringList& arguments : {QStringList(), QStringList{QStringLiteral("-debug")}}) {
        QProcess second;
        start(second, QStringLiteral("t1"), arguments);
        ASSERT_TRUE(second.waitForFinished(kProgramWait_ms));
        const QString errors = QString::fromLocal8Bit(second.readAllStandardError());
        EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(second.exitCode(), 0);
        EXPECT_EQ(errors, QStringLiteral("lullmeter: already running in this session (process %1); this one ends\n")
                              .arg(first.processId()))
            << "no event-log entry, nothing else";
        EXPECT_EQ(second.readAllStandardOutput(), QByteArray()) << "no power request";
    }

    EXPECT_EQ(first.state(), QProcess::Running);
    EXPECT_FALSE(first.readAllStandardError().contains("event")) << "the first wrote nothing meanwhile";
    stop(first);

    // The lock goes with its process: the next start in the session runs.
    QProcess next;
    start(next, QStringLiteral("t1"), {QStringLiteral("-debug")});
    const QByteArray nextStarted = untilStarted(next);
    EXPECT_TRUE(nextStarted.contains(kServiceStarted)) << nextStarted.constData();
    stop(next);
}

TEST_F(InstanceTest, EachSessionHasItsOwnInstance) {
    QProcess first;
    QProcess other;
    start(first, QStringLiteral("t1"));
    start(other, QStringLiteral("t2"));
    const QByteArray firstStarted = untilStarted(first);
    const QByteArray otherStarted = untilStarted(other);
    EXPECT_TRUE(firstStarted.contains(kServiceStarted)) << firstStarted.constData();
    EXPECT_TRUE(otherStarted.contains(kServiceStarted)) << otherStarted.constData();
    stop(first);
    stop(other);
}

}  // namespace
}  // namespace hosttest
