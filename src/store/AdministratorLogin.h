#pragma once
// The console's login: the typed password against the administrator password. Where the machine's
// settings service keeps the database, the service checks it and a match opens a console session
// whose writes it accepts, until the console closes.

#include <QString>

namespace store {

// Whether the typed text matches the administrator password (an empty AdminPassword, the account
// record not read, matches nothing).
bool logInAsAdministrator(const QString& typed);
// The console closed: the service accepts no more of its writes.
void endAdministratorSession();

}  // namespace store
