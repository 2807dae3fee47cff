// What a program says of the user's runtime folder as it starts: nothing where none is set (sudo,
// su, ssh), since nothing depends on it; Qt's own words where one is set but cannot be used.

#include <gtest/gtest.h>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

namespace hosttest {
namespace {

constexpr int kProgramWait_ms = 30000;

// An update program with a launch argument it refuses: it ends at once, having started Qt.
QString startAndEnd(const QString& runtimeFolder) {
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    env.remove(QStringLiteral("DISPLAY"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    if (!runtimeFolder.isNull()) env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeFolder);
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(LULLMETER_PROGRAM_FOLDER "/sollary"), {QStringLiteral("-refused")});
    EXPECT_TRUE(program.waitForFinished(kProgramWait_ms));
    EXPECT_EQ(program.exitCode(), 0);
    // Its refusal's event-log entry, printed where neither journal nor syslog takes it, is no note.
    QStringList notes = QString::fromLocal8Bit(program.readAllStandardError()).split(u'\n', Qt::SkipEmptyParts);
    notes.removeIf([](const QString& line) { return line.startsWith(QStringLiteral("event 1 110: ")); });
    return notes.join(u'\n');
}

TEST(RuntimeFolder, NoneSetIsNotMentionedOneThatCannotBeUsedIs) {
    EXPECT_EQ(startAndEnd(QString()).toStdString(), "");

    QTemporaryDir shared;
    ASSERT_TRUE(QFile::setPermissions(shared.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                         QFileDevice::ExeOwner | QFileDevice::ReadOther |
                                                         QFileDevice::ExeOther));
    EXPECT_TRUE(startAndEnd(shared.path()).contains(QStringLiteral("wrong permissions on runtime directory")));
}

}  // namespace
}  // namespace hosttest
