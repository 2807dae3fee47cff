/*
 * Keeps one process-wide map from program name to start function, created on first use;
 * registering, removing and looking up all go through the map that programs() returns, so a later
 * registration under the same name replaces the earlier one.
 */
#include "ProgramLauncher.h"

#include <map>

namespace scenario {

namespace {

std::map<QString, std::function<void()>>& programs() {
    static std::map<QString, std::function<void()>> registered;
    return registered;
}

}  // namespace

void registerProgram(const QString& name, std::function<void()> start) { programs()[name] = std::move(start); }

void unregisterProgram(const QString& name) { programs().erase(name); }

std::function<void()> registeredProgram(const QString& name) {
    const auto it = programs().find(name);
    // Returns a copy of the stored function, so a later unregisterProgram leaves the returned one
    // callable.
    return it == programs().end() ? std::function<void()>() : it->second;
}

}  // namespace scenario
