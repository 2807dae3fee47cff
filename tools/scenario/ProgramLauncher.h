#pragma once
// The programs a scenario can start, by the name `start` uses ("lullmeter", "sollary", "quennet",
// "varrick"). The runner's executable registers the real entry points; tests register fakes.

#include <QString>
#include <functional>

namespace scenario {

// Replaces an earlier registration of the same name.
void registerProgram(const QString& name, std::function<void()> start);
void unregisterProgram(const QString& name);
// Empty when no program of that name is registered.
std::function<void()> registeredProgram(const QString& name);

}  // namespace scenario
