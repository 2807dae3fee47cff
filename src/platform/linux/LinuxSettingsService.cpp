/*
 * Talks to the privileged settings service on the system bus. Every request goes through call,
 * which sends one method to the service object and logs refusals at debug level. readTable decodes
 * nested cell arrays into platform rows. Writes, the password reset and the administrator check
 * get a long timeout, because polkit may prompt for a password. logIn keeps the returned token,
 * writeFirstRow sends it with each write, and logOut ends the session and drops it, so writes
 * before logIn or after logOut carry an empty token. outcomeOf maps the service's error names to
 * Outcome values.
 */
#include "platform/linux/LinuxSettingsService.h"

#include "platform/linux/DBusCall.h"
#include "platform/linux/LinuxLog.h"
#include "platform/linux/SettingsCells.h"
#include "platform/linux/SystemService.h"

#include <QDBusArgument>
#include <QDBusMetaType>
#include <QVariantMap>
#include <algorithm>

namespace linuxbackend {

namespace {
// A write without a console login, the reset and the administrator check may wait for an
// administrator to type a password into polkit's dialog; a login waits for the checks before it.
constexpr int kServiceAuthorizationTimeout_ms = 310000;
constexpr int kLoginTimeout_ms = 60000;
}  // namespace

LinuxSettingsService::LinuxSettingsService(const QDBusConnection& systemBus) : m_bus(systemBus) {
    // Runs before any request is made, so whatever it sets up for the cell types is in place when
    // readTable decodes a reply.
    registerSettingsCellTypes();
}

QDBusMessage LinuxSettingsService::call(const QString& method, const QVariantList& args, int timeout_ms) {
    const QDBusMessage reply = callMethod(m_bus, QString(systemservice::kBusName), QString(systemservice::kObjectPath),
                                          QString(systemservice::kInterface), method, args, timeout_ms);
    if (!succeeded(reply))
        qCDebug(lcLinux, "the settings service refused %s: %s %s", qUtf8Printable(method),
                qUtf8Printable(reply.errorName()), qUtf8Printable(reply.errorMessage()));
    return reply;
}

// Any other error name, such as a bus timeout, is Failed.
platform::SettingsService::Outcome LinuxSettingsService::outcomeOf(const QDBusMessage& reply) {
    if (succeeded(reply)) return Outcome::Done;
    const QString error = reply.errorName();
    if (error == systemservice::kErrorNotAuthorized) return Outcome::Refused;
    if (error == systemservice::kErrorNoRow) return Outcome::NoRow;
    return Outcome::Failed;
}

std::optional<std::vector<platform::SettingsService::Row>> LinuxSettingsService::readTable(const QString& table) {
    const QDBusMessage reply = call(QStringLiteral("ReadTable"), {table}, kDefaultCallTimeout_ms);
    // A failed call or an empty reply gives nullopt, which is distinct from an empty table (an
    // empty vector).
    if (!succeeded(reply) || reply.arguments().isEmpty()) return std::nullopt;
    SettingsCellRows cells;
    // The first argument is read as rows of cells, and each cell is converted in order, so row and
    // column order are kept.
    reply.arguments().constFirst().value<QDBusArgument>() >> cells;
    std::vector<Row> rows;
    rows.reserve(cells.size());
    for (const SettingsCellRow& cellRow : cells) {
        Row row;
        row.reserve(cellRow.size());
        for (const SettingsCell& cell : cellRow) row.push_back(fromCell(cell));
        rows.push_back(std::move(row));
    }
    return rows;
}

platform::SettingsService::Outcome LinuxSettingsService::writeFirstRow(const QString& table,
                                                                        const std::vector<ColumnValue>& values) {
    QVariantMap columns;
    for (const auto& [column, value] : values) {
        // Whole numbers travel as 16-bit integers, the columns' own width.
        columns.insert(column, value.typeId() == QMetaType::QString ? value : QVariant(qint16(value.toInt())));
    }
    return outcomeOf(
        call(QStringLiteral("WriteFirstRow"), {m_token, table, QVariant::fromValue(columns)}, kServiceAuthorizationTimeout_ms));
}

bool LinuxSettingsService::logIn(const QString& typed) {
    const QDBusMessage reply = call(QStringLiteral("LogIn"), {typed}, kLoginTimeout_ms);
    if (!succeeded(reply)) return false;
    // On failure the old token is left in place; an empty token counts as a failed login.
    m_token = firstValue(reply).toString();
    return !m_token.isEmpty();
}

void LinuxSettingsService::logOut() {
    // Without a token there is no login to end, so nothing is sent.
    if (m_token.isEmpty()) return;
    call(QStringLiteral("LogOut"), {m_token}, kDefaultCallTimeout_ms);
    // The token is dropped even if the service refused or did not answer the LogOut.
    m_token.clear();
}

platform::SettingsService::Outcome LinuxSettingsService::resetPassword() {
    return outcomeOf(call(QStringLiteral("ResetPassword"), {}, kServiceAuthorizationTimeout_ms));
}

bool LinuxSettingsService::stampMaintenance() {
    return succeeded(call(QStringLiteral("StampMaintenance"), {}, kDefaultCallTimeout_ms));
}

std::vector<std::pair<QString, QDBusUnixFileDescriptor>> LinuxSettingsService::takeSweepReports() {
    const QDBusMessage reply = call(QStringLiteral("TakeSweepReports"), {}, kDefaultCallTimeout_ms);
    std::vector<std::pair<QString, QDBusUnixFileDescriptor>> reports;
    // The reply must hold exactly two arguments, the names and the descriptors; any other shape
    // gives an empty list.
    if (!succeeded(reply) || reply.arguments().size() != 2) return reports;
    const QStringList names = reply.arguments().at(0).toStringList();
    QList<QDBusUnixFileDescriptor> files;
    reply.arguments().at(1).value<QDBusArgument>() >> files;
    // Names and files are paired by index up to the shorter list; for example, 3 names and 2 files
    // give at most 2 reports. An invalid descriptor drops its name too.
    for (qsizetype i = 0; i < std::min(names.size(), files.size()); ++i)
        if (files[i].isValid()) reports.emplace_back(names[i], files[i]);
    return reports;
}

bool LinuxSettingsService::isAdministrator() {
    return firstValue(call(QStringLiteral("IsAdministrator"), {}, kServiceAuthorizationTimeout_ms)).toBool();
}

}  // namespace linuxbackend
