/*
 * Checks typed text against the administrator password, by the machine's settings service where
 * there is one, else by comparing it with the stored form in the process-wide settings.
 */
#include "store/AdministratorLogin.h"

#include "platform/Platform.h"
#include "store/PasswordForm.h"
#include "store/Settings.h"

namespace store {

bool logInAsAdministrator(const QString& typed) {
    const QString& stored = settings().AdminPassword;
    if (stored.isEmpty()) return false;
    if (auto* service = platform::get().settings) return service->logIn(typed);
    return passwordMatches(stored, typed);
}

void endAdministratorSession() {
    if (auto* service = platform::get().settings) service->logOut();
}

}  // namespace store
