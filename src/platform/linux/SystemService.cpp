/*
 * Answers whether the service is installed by asking the bus daemon: whether its name has an owner
 * now, else whether the bus could start it on demand; a disconnected bus gives false.
 */
#include "platform/linux/SystemService.h"

#include "platform/linux/DBusCall.h"

#include <QStringList>

namespace linuxbackend::systemservice {

namespace {
const QString kBus = QStringLiteral("org.freedesktop.DBus");
const QString kBusPath = QStringLiteral("/org/freedesktop/DBus");
}  // namespace

bool installed(const QDBusConnection& systemBus) {
    if (!systemBus.isConnected()) return false;
    if (firstValue(callMethod(systemBus, kBus, kBusPath, kBus, QStringLiteral("NameHasOwner"), {QString(kBusName)}))
            .toBool())
        return true;
    // Reached only when nobody owns the name; an activatable name still counts, since the bus
    // starts the service at the first call.
    return firstValue(callMethod(systemBus, kBus, kBusPath, kBus, QStringLiteral("ListActivatableNames")))
        .toStringList()
        .contains(QString(kBusName));
}

}  // namespace linuxbackend::systemservice
