#pragma once
// The object the privileged part serves on the system bus (org.lullmeter.Lullmeter1.xml): the
// settings database, the password check and console tokens, the factory reset, the update installs,
// the machine's maintenance time stamp and the reports of its own sweeps. Every method checks its
// caller and its arguments before it acts.

#include "daemon/CallerCheck.h"
#include "platform/linux/SettingsCells.h"

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusUnixFileDescriptor>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <memory>

namespace lmdaemon {

class BusyReplies;
class ConsoleTokens;
class MachineDatabase;
class MachineStamp;
class PasswordChecks;
class SweepReports;
class UpdateInstaller;

// (id, title) of an update, as SearchUpdates answers.
struct FoundUpdate {
    QString id;
    QString title;
};
using FoundUpdates = QList<FoundUpdate>;

class ServiceObject : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.lullmeter.Lullmeter1")
public:
    ServiceObject(const QDBusConnection& bus, const QString& programFolder, const QString& stateFolder);
    ~ServiceObject() override;
    bool exportOn(QString* why);

    // The update sources; tests give the ones on their private bus.
    void setUpdateInstaller(std::unique_ptr<UpdateInstaller> installer);
    // Root may do everything without polkit; tests, which run as root, turn that off.
    void setRootTrusted(bool trusted);
    // The reports of the machine's own sweeps, held for the next user before the program runs headless.
    const SweepReports& sweepReports() const { return *m_sweepReports; }

public Q_SLOTS:
    linuxbackend::SettingsCellRows ReadTable(const QString& table);
    void WriteFirstRow(const QString& token, const QString& table, const QVariantMap& values);
    QString LogIn(const QString& password);
    void LogOut(const QString& token);
    void ResetPassword();
    bool IsAdministrator();
    lmdaemon::FoundUpdates SearchUpdates(const QString& criteria);
    QStringList DownloadUpdates(const QStringList& ids);
    void InstallUpdates(const QStringList& ids);
    void StampMaintenance();
    QStringList TakeSweepReports(QList<QDBusUnixFileDescriptor>& reports);

private:
    void refuse(const QString& errorName, const QString& why);
    void answerLater(const QDBusMessage& request, const QVariantList& values);
    void refuseLater(const QDBusMessage& request, const QString& errorName, const QString& why);
    // Refuses a request as busy; the answer comes after a pause (BusyReplies).
    void refuseAsBusy(const QDBusMessage& request, const QString& why);
    // Answers a request that its caller's check did not allow: refused with `why`, or busy. Whether
    // it answered.
    bool refusedLater(const QDBusMessage& request, CallerCheck::Verdict verdict, const QString& why);
    void saveRow(const QDBusMessage& request, const QString& table, const std::vector<std::pair<QString, QVariant>>& values);
    void resetPasswordNow(const QDBusMessage& request);
    // Runs `act` once the caller may install updates; refuses otherwise.
    void whenUpdateAllowed(const std::function<void(const QDBusMessage&)>& act);
    // Runs `act` once the caller is the user at the machine, or root; refuses otherwise.
    void whenAtTheMachine(const std::function<void(const QDBusMessage&)>& act);

    QDBusConnection m_bus;
    QString m_programFolder;
    std::unique_ptr<MachineDatabase> m_database;
    std::unique_ptr<MachineStamp> m_stamp;
    std::unique_ptr<SweepReports> m_sweepReports;
    CallerCheck* m_callers;
    ConsoleTokens* m_tokens;
    PasswordChecks* m_passwords;
    BusyReplies* m_busyReplies;
    std::unique_ptr<UpdateInstaller> m_updates;
};

QDBusArgument& operator<<(QDBusArgument& argument, const FoundUpdate& update);
const QDBusArgument& operator>>(const QDBusArgument& argument, FoundUpdate& update);

}  // namespace lmdaemon

Q_DECLARE_METATYPE(lmdaemon::FoundUpdate)
Q_DECLARE_METATYPE(lmdaemon::FoundUpdates)
