/*
 * Reports cpu0's busy share from /proc/stat ticks. The one query and the one counter are fixed ids
 * handed out for the single known path; collect reads the file and stores the new percent, and
 * value only returns what the last collect stored.
 */
#include "platform/linux/LinuxProcessorCounter.h"

#include "platform/linux/LinuxLog.h"

#include <QFile>
#include <QList>

namespace linuxbackend {

qint64 LinuxProcessorCounter::addCounter(qint64 query, const QString& path) {
    return query == kQuery && path == QLatin1String("\\Processor(0)\\% Processor Time") ? kCounter : 0;
}

bool LinuxProcessorCounter::collect(qint64 query) {
    if (query != kQuery) return false;
    QFile stat(m_statFile);
    if (!stat.open(QIODevice::ReadOnly)) {
        qCDebug(lcLinux, "cannot read %s: %s", qUtf8Printable(m_statFile), qUtf8Printable(stat.errorString()));
        return false;
    }
    // Fields: user nice system idle iowait irq softirq steal (guest time is inside user already).
    for (QByteArray line = stat.readLine(); !line.isEmpty(); line = stat.readLine()) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.isEmpty() || fields.first() != "cpu0") continue;
        quint64 total = 0, idle = 0;
        // Only the first eight numbers count, and fields 4 and 5 (idle, iowait) count as idle
        // time; a shorter line just sums fewer fields.
        for (qsizetype i = 1; i < fields.size() && i <= 8; ++i) {
            const quint64 ticks = fields[i].toULongLong();
            total += ticks;
            if (i == 4 || i == 5) idle += ticks;
        }
        const quint64 busy = total - idle;
        // Example: busy going from 1000 to 1300 while total goes from 5000 to 6000 gives 100 × 300
        // / 1000 = 30 %. A total that did not grow gives 0 instead of dividing by zero, and busy
        // ticks that fell give 0 instead of a negative share.
        if (m_haveSample && total > m_total) {
            const double busyDelta = busy >= m_busy ? double(busy - m_busy) : 0.0;
            m_percent = qBound(0.0, 100.0 * busyDelta / double(total - m_total), 100.0);
        } else {
            m_percent = 0.0;
        }
        m_haveSample = true;
        m_busy = busy;
        m_total = total;
        return true;
    }
    qCDebug(lcLinux, "no cpu0 line in %s", qUtf8Printable(m_statFile));
    return false;
}

double LinuxProcessorCounter::value(qint64 counter) { return counter == kCounter ? m_percent : 0.0; }

}  // namespace linuxbackend
