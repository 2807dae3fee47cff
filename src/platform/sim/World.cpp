/*
 * Builds the simulated machine's shared state, mapping drive C to the given root, and records
 * every world event it schedules so the destructor can cancel them.
 */
#include "platform/sim/World.h"

#include "runtime/VirtualRuntime.h"

namespace sim {

World::World(rt::VirtualRuntime& runtime, Trace& trace_, rt::Menu*& openMenu_, const QString& driveCRoot)
    : rt(runtime), trace(trace_), openMenu(openMenu_) {
    drives.setDrive(u'C', driveCRoot);
}

World::~World() {
    for (quint64 id : m_scheduled) rt.cancelWorldEvent(id);
}

quint64 World::schedule(qint64 at_ms, std::function<void()> fn) {
    const quint64 id = rt.scheduleWorldEvent(at_ms, std::move(fn));
    m_scheduled.push_back(id);
    return id;
}

void World::log(int eventType, int eventId, const QString& message) {
    // Example: type 4, id 7 and message hi give the line log 4 7 "hi".
    trace.add(QStringLiteral("log %1 %2 ").arg(eventType).arg(eventId) + Trace::quote(message));
}

void World::endProgram() {
    if (onProgramEnded) onProgramEnded();
    rt.end(0);
    // end() never returns; the compiler cannot see that through the virtual call.
    throw rt::ProgramEnded{};
}

World::Service& World::service(const QString& name) {
    // The key is lower-cased, so names differing only in case share one entry; the first spelling
    // asked for is kept as its name.
    Service& s = services[name.toLower()];
    if (s.name.isEmpty()) s.name = name;
    return s;
}

}  // namespace sim
