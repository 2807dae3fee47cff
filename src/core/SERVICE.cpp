#include "core/SERVICE.h"

#include "platform/Platform.h"
#include "platform/ServiceControl.h"

#include <array>

namespace core {

namespace {
// Indexed by the state number; the misspelt "Coninue" is the text the removal and installation show.
constexpr std::array<const char*, 8> kStateTexts{
    "", "Stopped", "Start Pending", "Stop Pending", "Running", "Coninue Pending", "Pause Pending", "Paused",
};
}  // namespace

QString serviceStateText(int state) {
    if (state < platform::ServiceStopped || state > platform::ServicePaused) return {};
    return QLatin1String(kStateTexts[std::size_t(state)]);
}

QString ServiceStatus(const QString& machine, const QString& service) {
    return serviceStateText(platform::get().serviceManager->status(machine, service));
}

void ServiceStart(const QString& machine, const QString& service) {
    platform::get().serviceManager->start(machine, service);
}

void ServiceStop(const QString& machine, const QString& service) {
    platform::get().serviceManager->stop(machine, service);
}

}  // namespace core
