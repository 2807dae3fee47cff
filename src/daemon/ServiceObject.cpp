#include "daemon/ServiceObject.h"

#include "platform/linux/SystemService.h"

namespace lmdaemon {

ServiceObject::ServiceObject(const QDBusConnection& bus, const QString& programFolder, const QString& stateFolder)
    : m_bus(bus), m_programFolder(programFolder), m_stateFolder(stateFolder) {
    linuxbackend::registerSettingsCellTypes();
}

ServiceObject::~ServiceObject() = default;

bool ServiceObject::exportOn(QString* why) {
    if (m_bus.registerObject(QString(linuxbackend::systemservice::kObjectPath), this,
                             QDBusConnection::ExportAllSlots))
        return true;
    if (why) *why = QStringLiteral("the service object cannot be exported: ") + m_bus.lastError().message();
    return false;
}

linuxbackend::SettingsCellRows ServiceObject::ReadTable(const QString&) { return {}; }
void ServiceObject::WriteFirstRow(const QString&, const QString&, const QVariantMap&) {}
QString ServiceObject::LogIn(const QString&) { return {}; }
void ServiceObject::LogOut(const QString&) {}
void ServiceObject::ResetPassword() {}
bool ServiceObject::IsAdministrator() { return false; }

}  // namespace lmdaemon
