#pragma once
// The administrator's installation of the program as the machine's service: the privileged part as
// a system unit with its bus policy, bus activation and polkit actions; the program as a user unit
// enabled for every user (and an autostart entry for desktops that start no graphical-session.target);
// and the machine's state folder. Everything is written below a root folder, "/" on a real machine.

#include <QDBusConnection>
#include <QString>
#include <QStringList>
#include <functional>

namespace linuxbackend {

class SystemInstallation {
public:
    // Runs systemctl with these arguments (no shell) and waits a bounded time for it.
    using SystemctlRunner = std::function<void(const QStringList& arguments)>;

    struct Setup {
        QString programFolder;  // host folder of the installed programs
        QString systemRoot;     // empty = "/"
        QString stateFolder;    // empty = <systemRoot>/var/lib/lullmeter
        QDBusConnection systemBus{QStringLiteral("none")};
        // Whether the installing process may write the machine's files (it runs as root).
        bool administrator = false;
        // Reaches the user manager of each user with a graphical session now; empty: not reached.
        SystemctlRunner userManagers;
    };

    explicit SystemInstallation(Setup setup);

    // Writes every file, enables the system unit and starts the user unit in the graphical sessions
    // there are now. Refused, writing nothing, for a non-administrator, an installation that is there
    // already, or a program folder systemd cannot start programs from.
    bool install(const QString& displayName);
    // Removes every file the installation wrote; the state folder and the settings in it stay.
    bool uninstall();

    // The line that refuses the program's installation switch ("-install", "-uninstall") to anybody
    // but an administrator; empty for an administrator and for any other argument text.
    static QString refusal(const QString& arguments, bool administrator);

    QString stateFolder() const { return m_stateFolder; }
    // Host paths of what the installation writes, below the root folder.
    QString systemUnitFile() const;
    QString userUnitFile() const;
    QString userUnitWantsLink() const;
    QString autostartFile() const;
    QString busPolicyFile() const;
    QString busActivationFile() const;
    QString polkitActionsFile() const;
    // Everything above, in the order it is written.
    QStringList installedFiles() const;

    // Texts of the files; empty, with the reason in `refusal`, when systemd could not start the
    // program from its folder.
    static QString systemUnitText(const QString& programFolder, const QString& displayName, QString* refusal);
    static QString userUnitText(const QString& programFolder, const QString& displayName, QString* refusal);
    static QByteArray autostartText();
    static QByteArray busPolicyText();
    static QByteArray busActivationText();
    static QByteArray polkitActionsText();

    // systemctl run without a shell, at most a few seconds: a user manager that hangs must not stop
    // the installation.
    static void runSystemctl(const QStringList& arguments);

private:
    QString below(const QString& absolute) const;
    bool callManager(const QString& method, const QVariantList& args);
    // "--machine=<user>@.host" for each user who has a graphical session now.
    QStringList graphicalUserMachines() const;
    void tellUserManagers(const QStringList& machines, const QStringList& command);
    void removeFiles();

    Setup m_setup;
    QString m_root;
    QString m_stateFolder;
};

}  // namespace linuxbackend
