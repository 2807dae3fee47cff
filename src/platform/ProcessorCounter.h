#pragma once
// The performance counter "\Processor(0)\% Processor Time": a query with one counter, collected and read.

#include <QString>

namespace platform {

class ProcessorCounter {
public:
    virtual ~ProcessorCounter() = default;
    // Handles are 0 on failure.
    virtual qint64 openQuery() = 0;
    virtual qint64 addCounter(qint64 query, const QString& path) = 0;
    virtual bool collect(qint64 query) = 0;
    // The counter's value; what a failed read yields is 0.
    virtual double value(qint64 counter) = 0;
};

}  // namespace platform
