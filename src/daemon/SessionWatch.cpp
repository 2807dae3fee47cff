#include "daemon/SessionWatch.h"

namespace lmdaemon {

SessionWatch::SessionWatch(const QDBusConnection& systemBus, QObject* parent) : QObject(parent), m_bus(systemBus) {}

void SessionWatch::start() {}

}  // namespace lmdaemon
