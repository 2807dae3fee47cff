// The main program's switches started from a terminal with no display, as over ssh: as another
// user than root, the installation switches end at once with one line, before any window, and
// nothing changed; as root, the switches that need nobody at a screen run to their end and say it
// all on standard error.

#include "FakeSystemd.h"
#include "PrivateBus.h"
#include "ProgramFolder.h"
#include "platform/linux/SystemInstallation.h"

#include <gtest/gtest.h>
#include <unistd.h>
#include <QCryptographicHash>
#include <QDirIterator>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>

namespace hosttest {
namespace {

constexpr int kRefusalWait_ms = 10000;
// The removal's steps take a few seconds of their own; a box waiting for an answer would take this.
constexpr int kSwitchWait_ms = 60000;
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

// What the removal would take from this machine (it knows no other root than "/"): where any of it
// is there, the test leaves the machine alone.
bool machineHasAnInstallation() {
    const linuxbackend::SystemInstallation machine({});
    QStringList found = machine.installedFiles();
    found << QFileInfo(machine.userUnitWantsLink()).path() << QStringLiteral("/var/cache/lullmeter");
    return std::any_of(found.begin(), found.end(),
                       [](const QString& path) { return QFileInfo(path).isSymLink() || QFileInfo::exists(path); });
}

TEST(InstallSwitches, WithoutADisplayRootsSwitchesRunToTheirEndOnStandardErrorAndOnlyInstallNeedsOne) {
    if (::geteuid() != 0) GTEST_SKIP() << "the removal and the reset are root's";
    if (machineHasAnInstallation()) GTEST_SKIP() << "this machine has the service's files; the removal would take them";
    ASSERT_TRUE(PrivateBus::instance().isRunning());
    CallLog calls;
    std::unique_ptr<FakeService> managerService;
    FakeSystemd* manager = startFakeSystemd(calls, managerService);
    ASSERT_NE(manager, nullptr);
    QTemporaryDir folder;
    ASSERT_TRUE(layOutProgramFolder(folder.path()));

    const struct {
        const char* argument;
        bool serviceRuns;  // from here on the system manager has the unit, running until it is stopped
        int status;
        const char* said;
    } cases[] = {
        // A service the manager does not know has no status: the uninstaller's turn.
        {"-uninstall", false, 0,
         "lullmeter: Stopping Service\n"
         "lullmeter: the service is not installed here: there is nothing to remove\n"
         "lullmeter: Starting Uninstallation\n"},
        // Stopped, but with no files to remove the removal fails; the notice bar's lines come in
        // their order, each once.
        {"-uninstall", true, 0,
         "lullmeter: Stopping Service\n"
         "lullmeter: Stopped\n"
         "lullmeter: the service is not installed here: there is nothing to remove\n"
         "lullmeter: Service Uninstalled Failed Can not uninstall Software, Reboot and re-attempt\n"},
        {"-zauny svubq neexna", false, 0, "lullmeter: Factory Settings Saved, Please restart the service\n"},
        {"-Install", false, 2, "lullmeter: Invalid command option\n"},
        {"-install", false, 1, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.argument);
        if (c.serviceRuns) manager->addUnit(QStringLiteral("lullmeter.service"), QStringLiteral("active"));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"DISPLAY", "QT_QPA_PLATFORM", "LULLMETER_LOG_STDERR", "QT_LOGGING_RULES"})
            env.remove(QLatin1String(name));
        env.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), PrivateBus::instance().address());
        QProcess program;
        program.setProcessEnvironment(env);
        program.start(folder.filePath(QStringLiteral("lullmeter")), {QString::fromLatin1(c.argument)});
        ASSERT_TRUE(program.waitForFinished(kSwitchWait_ms)) << "it waits for an answer nobody can give";
        const std::string said = program.readAllStandardError().toStdString();
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << said;
        EXPECT_EQ(program.exitCode(), c.status) << said;
        EXPECT_EQ(program.readAllStandardOutput().toStdString(), "");
        if (*c.said) {
            EXPECT_EQ(said, c.said);
        } else {
            // The agreement needs someone to accept it, which no virtual display has.
            EXPECT_EQ(said,
                      "lullmeter: no X display: DISPLAY is not set. Someone must answer its window, so run it "
                      "in a graphical session: " +
                          folder.filePath(QStringLiteral("lullmeter")).toStdString() + " -install\n");
        }
    }
    // The stop asked for the running service only; both removals disabled the unit.
    const QStringList asked = calls.all();
    EXPECT_EQ(asked.count(QStringLiteral("StopUnit lullmeter.service replace")), 1) << asked.join(u'\n').toStdString();
    EXPECT_EQ(asked.count(QStringLiteral("DisableUnitFiles lullmeter.service 0")), 2)
        << asked.join(u'\n').toStdString();
}

}  // namespace
}  // namespace hosttest
