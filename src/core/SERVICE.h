#pragma once
// The service control manager's view of a service: its state as text, a start request and a stop
// request. An empty machine name is this computer. Failures are silent: a service that cannot be
// reached has the empty state text, and a request to it has no effect.

#include <QString>

namespace core {

QString ServiceStatus(const QString& machine, const QString& service);
void ServiceStart(const QString& machine, const QString& service);
void ServiceStop(const QString& machine, const QString& service);

// The text of a service state 1 to 7 as ServiceStatus returns it; any other state is the empty text.
QString serviceStateText(int state);

}  // namespace core
