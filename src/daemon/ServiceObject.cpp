/*
 * Implements the bus methods of ServiceObject. Each slot first checks its arguments synchronously,
 * and refuse() answers the current message at once. Work that waits on a caller check, a password
 * check or the database turns on setDelayedReply and keeps a copy of the request. The request is
 * answered later through answerLater or refuseLater, which send on m_bus directly. CallerCheck
 * rules on callers through polkit actions, ConsoleTokens holds the logins LogIn makes,
 * PasswordChecks runs the hashing one check at a time, and BusyReplies holds busy errors per user.
 */
#include "daemon/ServiceObject.h"

#include "daemon/BusyReplies.h"
#include "daemon/CallerCheck.h"
#include "daemon/ColumnRules.h"
#include "daemon/ConsoleTokens.h"
#include "daemon/DaemonLog.h"
#include "daemon/MachineDatabase.h"
#include "daemon/MachineStamp.h"
#include "daemon/PasswordChecks.h"
#include "daemon/SweepReports.h"
#include "daemon/UpdateInstaller.h"
#include "platform/SettingsService.h"
#include "platform/linux/SystemService.h"
#include "store/InstallSettings.h"
#include "store/PasswordForm.h"
#include "store/Schema.h"

#include <QDBusMetaType>

namespace lmdaemon {

namespace ss = linuxbackend::systemservice;

namespace {
// No administrator password is this long; a longer one is refused before it is hashed.
constexpr int kLongestPassword = 1024;
// Bounds the columns of one WriteFirstRow call before any of them is checked.
constexpr int kMostColumns = 64;
// The update programs send the ids of one search; no source offers more than this at once.
constexpr int kMostUpdates = 10000;
}  // namespace

// Marshals an update as a D-Bus structure of two strings; operator>> must read the fields in this
// same order.
QDBusArgument& operator<<(QDBusArgument& argument, const FoundUpdate& update) {
    argument.beginStructure();
    argument << update.id << update.title;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, FoundUpdate& update) {
    argument.beginStructure();
    argument >> update.id >> update.title;
    argument.endStructure();
    return argument;
}

// All three file paths are built from stateFolder; BusyReplies sends the replies it held on this
// same bus. The raw-pointer helpers are Qt children of this object.
ServiceObject::ServiceObject(const QDBusConnection& bus, const QString& programFolder, const QString& stateFolder)
    : m_bus(bus),
      m_programFolder(programFolder),
      m_database(std::make_unique<MachineDatabase>(stateFolder + u'/' + ss::kDatabaseFileName)),
      m_stamp(std::make_unique<MachineStamp>(stateFolder + u'/' + ss::kMaintStampFileName)),
      m_sweepReports(std::make_unique<SweepReports>(stateFolder + u'/' + ss::kDriveCFolderName,
                                                    stateFolder + u'/' + ss::kHeldReportsFolderName)),
      m_callers(new CallerCheck(bus, this)),
      m_tokens(new ConsoleTokens(bus, this)),
      m_passwords(new PasswordChecks(this)),
      m_busyReplies(new BusyReplies([this](const QDBusMessage& reply) { m_bus.send(reply); }, BusyReplies::kPause,
                                    BusyReplies::kMostHeldPerUser, this)) {
    // The custom types are registered here, before exportOn, so that the slots' argument and reply
    // types can be marshalled.
    linuxbackend::registerSettingsCellTypes();
    qDBusRegisterMetaType<FoundUpdate>();
    qDBusRegisterMetaType<FoundUpdates>();
    qDBusRegisterMetaType<QList<QDBusUnixFileDescriptor>>();
    // Tightens the database file's mode and drops an untrusted stamp before any method can use
    // either.
    m_database->restrictAccess();
    m_stamp->discardUntrusted();
}

ServiceObject::~ServiceObject() = default;

void ServiceObject::setUpdateInstaller(std::unique_ptr<UpdateInstaller> installer) { m_updates = std::move(installer); }

void ServiceObject::setRootTrusted(bool trusted) { m_callers->setRootTrusted(trusted); }

bool ServiceObject::exportOn(QString* why) {
    // ExportAllSlots turns every public slot into a bus method; the private helpers are not slots
    // and stay unexported.
    if (m_bus.registerObject(QString(ss::kObjectPath), this, QDBusConnection::ExportAllSlots)) return true;
    if (why) *why = QStringLiteral("the service object cannot be exported: ") + m_bus.lastError().message();
    return false;
}

// Works only while a slot runs for the current message, since message() and sendErrorReply come
// from QDBusContext; callbacks that run later use refuseLater.
void ServiceObject::refuse(const QString& errorName, const QString& why) {
    qCDebug(lcDaemon, "%s refused: %s", qUtf8Printable(message().member()), qUtf8Printable(why));
    sendErrorReply(errorName, why);
}

// For delayed replies: the copied request still carries its sender and serial, so the reply
// reaches its caller after the slot has returned.
void ServiceObject::answerLater(const QDBusMessage& request, const QVariantList& values) {
    m_bus.send(request.createReply(values));
}

void ServiceObject::refuseLater(const QDBusMessage& request, const QString& errorName, const QString& why) {
    qCDebug(lcDaemon, "%s refused: %s", qUtf8Printable(request.member()), qUtf8Printable(why));
    m_bus.send(request.createErrorReply(errorName, why));
}

// A caller whose uid is known gets its busy error through BusyReplies; one whose uid cannot be
// learned is answered at once.
void ServiceObject::refuseAsBusy(const QDBusMessage& request, const QString& why) {
    qCDebug(lcDaemon, "%s refused as busy: %s", qUtf8Printable(request.member()), qUtf8Printable(why));
    const QDBusMessage reply = request.createErrorReply(QString(ss::kErrorBusy), why);
    if (const std::optional<uint> uid = m_callers->uid(request.service()))
        m_busyReplies->sendLater(*uid, reply);
    else
        m_bus.send(reply);
}

// False only for Allowed, in which case the caller of this helper must answer the request itself.
bool ServiceObject::refusedLater(const QDBusMessage& request, CallerCheck::Verdict verdict, const QString& why) {
    switch (verdict) {
        case CallerCheck::Verdict::Allowed:
            return false;
        case CallerCheck::Verdict::Busy:
            refuseAsBusy(request,
                         QStringLiteral("too many calls of this user wait for their check already; try again later"));
            return true;
        case CallerCheck::Verdict::Refused:
            refuseLater(request, ss::kErrorNotAuthorized, why);
            return true;
    }
    // A verdict outside the three named ones counts as answered, so the action is not taken.
    return true;
}

// Answers synchronously, with no caller check; on a refusal the empty result is discarded and the
// error reply is the answer.
linuxbackend::SettingsCellRows ServiceObject::ReadTable(const QString& table) {
    if (!isSettingsTable(table)) {
        refuse(ss::kErrorInvalidArgs, QStringLiteral("no such settings table"));
        return {};
    }
    const auto rows = m_database->read(table);
    if (!rows) {
        refuse(ss::kErrorFailed, QStringLiteral("the settings database cannot be read"));
        return {};
    }
    const bool userdata = table == store::schema::kUserdata;
    linuxbackend::SettingsCellRows cells;
    for (const store::TableRow& row : *rows) {
        linuxbackend::SettingsCellRow cellRow;
        for (int ordinal = 0; ordinal < static_cast<int>(row.size()); ++ordinal) {
            // Only a non-empty password is replaced by the marker; an empty or null one passes as
            // it is, so a reader can tell whether a password is set.
            QVariant value = row[ordinal];
            // The password's stored form stays here; the console's login asks LogIn.
            if (userdata && ordinal == store::schema::kPasswordOrdinal && value.isValid() &&
                !value.toString().isEmpty())
                value = platform::kPasswordHeldByService;
            cellRow << linuxbackend::toCell(value);
        }
        cells << cellRow;
    }
    return cells;
}

// Every column's name and value is checked before any token or polkit check, and one bad column
// refuses the whole call with nothing written.
void ServiceObject::WriteFirstRow(const QString& token, const QString& table, const QVariantMap& values) {
    if (!isSettingsTable(table)) return refuse(ss::kErrorInvalidArgs, QStringLiteral("no such settings table"));
    // E.g. an empty map, or 65 columns against kMostColumns of 64, is refused.
    if (values.isEmpty() || values.size() > kMostColumns)
        return refuse(ss::kErrorInvalidArgs, QStringLiteral("no columns, or too many"));
    std::vector<std::pair<QString, QVariant>> checked;
    for (auto it = values.constBegin(); it != values.constEnd(); ++it) {
        const auto kind = writableColumn(table, it.key());
        if (!kind) return refuse(ss::kErrorInvalidArgs, QStringLiteral("the column cannot be written"));
        QString why;
        const auto value = checkedValue(*kind, it.value(), &why);
        if (!value) return refuse(ss::kErrorInvalidArgs, why);
        checked.emplace_back(it.key(), *value);
    }
    const QString sender = message().service();
    // The token is checked together with the sender's bus name; a valid one saves without polkit.
    if (m_tokens->valid(token, sender)) {
        // The reply is delayed on this path too, because saveRow answers through answerLater.
        setDelayedReply(true);
        return saveRow(message(), table, checked);
    }
    // Without a console's login only an administrator writes: root (the installation, the reset
    // switch run with sudo), or whom polkit authorizes.
    setDelayedReply(true);
    const QDBusMessage request = message();
    // The callback keeps copies of the request, table and checked values because it may run after
    // this slot has returned; true asks polkit to let the user authenticate.
    m_callers->authorize(sender, ss::kAdministerAction, true,
                         [this, request, table, checked](CallerCheck::Verdict verdict) {
                             if (refusedLater(request, verdict, QStringLiteral("log in to the console first"))) return;
                             saveRow(request, table, checked);
                         });
}

void ServiceObject::saveRow(const QDBusMessage& request, const QString& table,
                            const std::vector<std::pair<QString, QVariant>>& values) {
    // Saved gives an empty reply, NoRow gives kErrorNoRow, and Failed gives kErrorFailed.
    switch (m_database->saveFirstRow(table, values)) {
        case store::SaveResult::Saved:
            return answerLater(request, {});
        case store::SaveResult::NoRow:
            return refuseLater(request, ss::kErrorNoRow, QStringLiteral("the table has no row"));
        case store::SaveResult::Failed:
            return refuseLater(request, ss::kErrorFailed, QStringLiteral("the settings database cannot be written"));
    }
}

QString ServiceObject::LogIn(const QString& password) {
    // An overlong password gets the same error and text as a wrong one.
    if (password.size() > kLongestPassword) {
        refuse(ss::kErrorNotAuthorized, QStringLiteral("the password is not the administrator's"));
        return {};
    }
    // The stored form is read when the check begins, not for a try refused as busy: a reset or a new
    // password counts from the next try on.
    const auto storedForm = [this] {
        // The matcher receives an empty string when the database cannot be read, has no row, the
        // row is too short, or the account name is empty.
        QString stored;
        if (const auto rows = m_database->read(store::schema::kUserdata); rows && !rows->empty()) {
            const store::TableRow& row = rows->front();
            const bool hasAccount = static_cast<int>(row.size()) > store::schema::kPasswordOrdinal &&
                                    !row[store::schema::kAccountNameOrdinal].toString().isEmpty();
            if (hasAccount) stored = row[store::schema::kPasswordOrdinal].toString();
        }
        return stored;
    };
    const QString sender = message().service();
    // Each local user's logins wait in a queue of their own, and the users take turns.
    const std::optional<uint> uid = m_callers->uid(sender);
    // Without a uid there is no user queue to wait in, so the call is refused at once.
    if (!uid) {
        refuse(ss::kErrorNotAuthorized, QStringLiteral("the caller has left the bus"));
        return {};
    }
    const QDBusMessage request = message();
    // Delayed before enqueue, so both the later answer and an immediate busy refusal go out as
    // explicit replies.
    setDelayedReply(true);
    const bool queued = m_passwords->enqueue(*uid, sender, password, storedForm, [this, request, sender](bool matches) {
        if (!matches)
            return refuseLater(request, ss::kErrorNotAuthorized, QStringLiteral("the password is not the administrator's"));
        // A match opens a token for this sender; an empty token means none could be opened,
        // reported as the caller having left.
        const QString token = m_tokens->open(sender);
        if (token.isEmpty())
            return refuseLater(request, ss::kErrorFailed, QStringLiteral("the caller has left the bus"));
        answerLater(request, {token});
    });
    // When enqueue refuses, nothing was queued and done never runs, so this busy reply is the only
    // answer.
    if (!queued)
        refuseAsBusy(request, QStringLiteral(
                                  "a password check of this caller is waiting already, or too many of its user's are"));
    return {};
}

// Not delayed, so the caller always gets an empty reply.
void ServiceObject::LogOut(const QString& token) { m_tokens->close(token, message().service()); }

void ServiceObject::ResetPassword() {
    setDelayedReply(true);
    const QDBusMessage request = message();
    // Needs the administer action, with interaction allowed, before the reset runs.
    m_callers->authorize(request.service(), ss::kAdministerAction, true, [this, request](CallerCheck::Verdict verdict) {
        if (refusedLater(request, verdict, QStringLiteral("only an administrator resets the factory settings"))) return;
        resetPasswordNow(request);
    });
}

// Reads userdata only to require a first row, then writes the hash of the factory administrator
// password from the installation settings file.
void ServiceObject::resetPasswordNow(const QDBusMessage& request) {
    const auto rows = m_database->read(store::schema::kUserdata);
    if (!rows) return refuseLater(request, ss::kErrorFailed, QStringLiteral("the settings database cannot be read"));
    if (rows->empty()) return refuseLater(request, ss::kErrorNoRow, QStringLiteral("there is no administrator account"));
    // The settings file's relative path has its backslashes turned into slashes before it is
    // joined to the program folder.
    const auto install = store::InstallSettings::fromFile(m_programFolder + QString(store::kInstallSettingsFile).replace(u'\\', u'/'));
    const QString form = store::makePasswordHash(install.factoryAdminPassword());
    if (form.isEmpty()) return refuseLater(request, ss::kErrorFailed, QStringLiteral("the password form cannot be made"));
    // Only the password column is written; the row's other columns keep their values.
    saveRow(request, store::schema::kUserdata, {{QString(store::schema::kPasswordColumn), form}});
}

bool ServiceObject::IsAdministrator() {
    setDelayedReply(true);
    const QDBusMessage request = message();
    // The administer action is checked with interaction allowed, and the answer is the verdict as
    // a boolean.
    m_callers->authorize(request.service(), ss::kAdministerAction, true, [this, request](CallerCheck::Verdict verdict) {
        // A check that was not made is no answer that the caller is not an administrator.
        if (verdict == CallerCheck::Verdict::Busy)
            refusedLater(request, verdict, {});
        else
            answerLater(request, {verdict == CallerCheck::Verdict::Allowed});
    });
    // Discarded because the reply is delayed.
    return false;
}

// Checks the update action without interaction, then that an installer is set and idle; act
// receives the copied request and must answer it. A busy installer is refused at once with
// kErrorBusy, not held through BusyReplies.
void ServiceObject::whenUpdateAllowed(const std::function<void(const QDBusMessage&)>& act) {
    setDelayedReply(true);
    const QDBusMessage request = message();
    m_callers->authorize(
        request.service(), ss::kUpdateAction, false, [this, request, act](CallerCheck::Verdict verdict) {
            if (refusedLater(request, verdict,
                             QStringLiteral("only the user at the machine or root has updates installed")))
                return;
            if (!m_updates) return refuseLater(request, ss::kErrorFailed, QStringLiteral("no update agent"));
            if (m_updates->busy())
                return refuseLater(request, ss::kErrorBusy, QStringLiteral("another update step is running"));
            act(request);
        });
}

FoundUpdates ServiceObject::SearchUpdates(const QString& criteria) {
    // Unknown criteria are refused before any caller check.
    if (!UpdateInstaller::knownCriteria(criteria)) {
        refuse(ss::kErrorInvalidArgs, QStringLiteral("unknown search criteria"));
        return {};
    }
    whenUpdateAllowed([this, criteria](const QDBusMessage& request) {
        std::vector<platform::Update> found;
        QString why;
        if (!m_updates->search(criteria, found, &why)) return refuseLater(request, ss::kErrorFailed, why);
        FoundUpdates answer;
        // Each found update becomes one (id, title) pair, in the installer's order.
        for (const platform::Update& update : found) answer << FoundUpdate{update.id, update.title};
        answerLater(request, {QVariant::fromValue(answer)});
    });
    return {};
}

QStringList ServiceObject::DownloadUpdates(const QStringList& ids) {
    // Only the number of ids is bounded here, e.g. 10001 ids are refused; the ids themselves go to
    // the installer as they are.
    if (ids.size() > kMostUpdates) {
        refuse(ss::kErrorInvalidArgs, QStringLiteral("too many updates"));
        return {};
    }
    whenUpdateAllowed([this, ids](const QDBusMessage& request) {
        QStringList downloaded;
        QString why;
        if (!m_updates->download(ids, downloaded, &why)) return refuseLater(request, ss::kErrorFailed, why);
        answerLater(request, {downloaded});
    });
    return {};
}

void ServiceObject::InstallUpdates(const QStringList& ids) {
    // The same bound as DownloadUpdates, checked before the caller is.
    if (ids.size() > kMostUpdates) return refuse(ss::kErrorInvalidArgs, QStringLiteral("too many updates"));
    whenUpdateAllowed([this, ids](const QDBusMessage& request) {
        QString why;
        if (!m_updates->install(ids, &why)) return refuseLater(request, ss::kErrorFailed, why);
        answerLater(request, {});
    });
}

// Checks the maintenance action without interaction; unlike whenUpdateAllowed, it needs no
// installer.
void ServiceObject::whenAtTheMachine(const std::function<void(const QDBusMessage&)>& act) {
    setDelayedReply(true);
    const QDBusMessage request = message();
    m_callers->authorize(request.service(), ss::kMaintenanceAction, false,
                         [this, request, act](CallerCheck::Verdict verdict) {
                             if (refusedLater(request, verdict, QStringLiteral("only the user at the machine or root")))
                                 return;
                             act(request);
                         });
}

// The daemon takes the time itself when it writes, and the detailed failure goes only to the log.
void ServiceObject::StampMaintenance() {
    whenAtTheMachine([this](const QDBusMessage& request) {
        QString why;
        if (!m_stamp->write(&why)) {
            qCDebug(lcDaemon, "the maintenance time stamp is not written: %s", qUtf8Printable(why));
            return refuseLater(request, ss::kErrorFailed, QStringLiteral("the maintenance time stamp cannot be written"));
        }
        answerLater(request, {});
    });
}

// The declared out-parameter is left unfilled; the delayed reply carries two lists instead, the
// names and the descriptors, where equal indices pair a name with its file.
QStringList ServiceObject::TakeSweepReports(QList<QDBusUnixFileDescriptor>&) {
    whenAtTheMachine([this](const QDBusMessage& request) {
        QStringList names;
        QList<QDBusUnixFileDescriptor> files;
        for (auto& [name, file] : m_sweepReports->take()) {
            names << name;
            files << file;
        }
        answerLater(request, {names, QVariant::fromValue(files)});
    });
    return {};
}

}  // namespace lmdaemon
