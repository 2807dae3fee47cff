#pragma once
#include "platform/ProcessorCounter.h"

namespace linuxbackend {

// "\Processor(0)\% Processor Time" from the "cpu0" line of /proc/stat: the busy share of the time
// between the last two collects. The first collect has nothing to compare with and gives 0.
class LinuxProcessorCounter : public platform::ProcessorCounter {
public:
    explicit LinuxProcessorCounter(const QString& statFile = QStringLiteral("/proc/stat")) : m_statFile(statFile) {}

    qint64 openQuery() override { return kQuery; }
    qint64 addCounter(qint64 query, const QString& path) override;
    bool collect(qint64 query) override;
    double value(qint64 counter) override;

private:
    static constexpr qint64 kQuery = 1;
    static constexpr qint64 kCounter = 2;
    QString m_statFile;
    bool m_haveSample = false;
    quint64 m_busy = 0;
    quint64 m_total = 0;
    double m_percent = 0.0;
};

}  // namespace linuxbackend
