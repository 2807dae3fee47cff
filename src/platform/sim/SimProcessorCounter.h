/*
 * Simulates the performance-counter query for processor load: there is one fixed query id and one
 * fixed counter id, and the counter's value is read from the world's cpu field at each call.
 */
#pragma once
#include "platform/ProcessorCounter.h"
#include "platform/sim/World.h"

namespace sim {

class SimProcessorCounter : public platform::ProcessorCounter {
public:
    explicit SimProcessorCounter(World& world) : m_world(world) {}

    qint64 openQuery() override { return kQuery; }
    qint64 addCounter(qint64 query, const QString& path) override {
        // Only the first processor's time counter on the fixed query gets an id; any other path or
        // query yields 0.
        return query == kQuery && path == QLatin1String("\\Processor(0)\\% Processor Time") ? kCounter : 0;
    }
    bool collect(qint64 query) override { return query == kQuery; }
    double value(qint64 counter) override { return counter == kCounter ? m_world.cpu : 0.0; }

private:
    static constexpr qint64 kQuery = 1;
    static constexpr qint64 kCounter = 2;
    World& m_world;
};

}  // namespace sim
