// The main program's installation switches as another user than root starts them: one line, at
// once, before any window (there is no display here: a program that went on would say that it is
// missing), and nothing changed.

#include "ProgramFolder.h"

#include <gtest/gtest.h>
#include <unistd.h>
#include <QCryptographicHash>
#include <QDirIterator>
#include <QProcess>
#include <QTemporaryDir>

namespace hosttest {
namespace {

constexpr int kRefusalWait_ms = 10000;
constexpr uid_t kNobodyUser = 65534;

// Every file below a folder with a digest of its content.
QStringList contentsBelow(const QString& folder) {
    QStringList contents;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        const QByteArray digest =
            file.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256) : "";
        contents << QDir(folder).relativeFilePath(path) + u' ' + QString::fromLatin1(digest.toHex());
    }
    contents.sort();
    return contents;
}

TEST(InstallSwitches, AnybodyButRootIsToldAtOnceThatRootIsNeededAndNothingChanges) {
    QTemporaryDir top;
    ASSERT_TRUE(top.isValid());
    // The user the program runs as must reach it.
    ASSERT_TRUE(QFile::setPermissions(
        top.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::ReadOther |
                        QFileDevice::ExeOther | QFileDevice::ReadGroup | QFileDevice::ExeGroup));
    const QString folder = top.filePath(QStringLiteral("lullmeter"));
    ASSERT_TRUE(layOutProgramFolder(folder));
    const QStringList before = contentsBelow(folder);

    const struct {
        const char* argument;
        const char* said;
    } cases[] = {
        {"-install", "lullmeter: installing the service needs an administrator: sudo lullmeter -install\n"},
        {"-uninstall", "lullmeter: removing the service needs an administrator: sudo lullmeter -uninstall\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.argument);
        QProcess program;
        QProcessEnvironment env;
        env.insert(QStringLiteral("PATH"), QStringLiteral("/usr/bin:/bin"));
        program.setProcessEnvironment(env);
        program.setChildProcessModifier([] {
            if (::geteuid() == 0 && (::setgid(kNobodyUser) != 0 || ::setuid(kNobodyUser) != 0)) ::_exit(127);
        });
        program.start(folder + QStringLiteral("/lullmeter"), {QString::fromLatin1(c.argument)});
        ASSERT_TRUE(program.waitForFinished(kRefusalWait_ms));
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), 1);
        EXPECT_EQ(program.readAllStandardError().toStdString(), c.said);
        EXPECT_EQ(program.readAllStandardOutput().toStdString(), "");
    }
    EXPECT_EQ(contentsBelow(folder), before);
}

}  // namespace
}  // namespace hosttest
