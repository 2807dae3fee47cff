/*
 * Carries settings values over the system bus as cells of a Null flag and a variant, streamed as
 * one structure. The cell types are registered once, and toCell and fromCell map store values to
 * cells and back: integers as 64-bit numbers, other values as text.
 */
#include "platform/linux/SettingsCells.h"

#include <QDBusMetaType>

namespace linuxbackend {

QDBusArgument& operator<<(QDBusArgument& argument, const SettingsCell& cell) {
    argument.beginStructure();
    // Both operators keep this order, flag then value, so each side reads what the other wrote.
    argument << cell.isNull << cell.value;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, SettingsCell& cell) {
    argument.beginStructure();
    argument >> cell.isNull >> cell.value;
    argument.endStructure();
    return argument;
}

void registerSettingsCellTypes() {
    // The static's initializer runs the registration once, on the first call.
    static const bool s_registered = [] {
        qDBusRegisterMetaType<SettingsCell>();
        qDBusRegisterMetaType<SettingsCellRow>();
        qDBusRegisterMetaType<SettingsCellRows>();
        return true;
    }();
    (void)s_registered;
}

SettingsCell toCell(const QVariant& value) {
    // Null or invalid input gives the default cell: Null, with an empty text.
    if (value.isNull() || !value.isValid()) return {};
    switch (value.typeId()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
            return {false, QDBusVariant(QVariant(value.toLongLong()))};
        default:
            return {false, QDBusVariant(QVariant(value.toString()))};
    }
}

QVariant fromCell(const SettingsCell& cell) {
    if (cell.isNull) return {};
    const QVariant value = cell.value.variant();
    switch (value.typeId()) {
        case QMetaType::LongLong:
        case QMetaType::Int:
        case QMetaType::Short:
            return QVariant(value.toLongLong());
        case QMetaType::QString:
            return value;
        default:
            // Whatever else a peer sends reads as text, which the store converts or refuses.
            return QVariant(value.toString());
    }
}

}  // namespace linuxbackend
