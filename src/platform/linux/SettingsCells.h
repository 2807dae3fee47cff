#pragma once
// The rows of a settings table as they cross the system bus: each cell (is Null, value).

#include <QDBusArgument>
#include <QDBusVariant>
#include <QList>
#include <QMetaType>
#include <QVariant>
#include <vector>

namespace linuxbackend {

struct SettingsCell {
    bool isNull = true;
    QDBusVariant value{QVariant(QString())};
};
using SettingsCellRow = QList<SettingsCell>;
using SettingsCellRows = QList<SettingsCellRow>;

QDBusArgument& operator<<(QDBusArgument& argument, const SettingsCell& cell);
const QDBusArgument& operator>>(const QDBusArgument& argument, SettingsCell& cell);

// Registers the types with Qt's D-Bus; call before the first call or reply that carries them.
void registerSettingsCellTypes();

// A cell from a value the store reads (a text, a whole number, Null) and back; anything else is
// carried as its text.
SettingsCell toCell(const QVariant& value);
QVariant fromCell(const SettingsCell& cell);

}  // namespace linuxbackend

Q_DECLARE_METATYPE(linuxbackend::SettingsCell)
Q_DECLARE_METATYPE(linuxbackend::SettingsCellRow)
Q_DECLARE_METATYPE(linuxbackend::SettingsCellRows)
