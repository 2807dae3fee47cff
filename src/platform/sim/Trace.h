#pragma once
// The ordered trace of a simulated run: one line per outward effect, written as the scenario
// format defines it.

#include <QString>
#include <QStringList>

namespace sim {

class Trace {
public:
    void add(const QString& line) { m_lines << line; }
    const QStringList& lines() const { return m_lines; }
    void clear() { m_lines.clear(); }

    // Quotes a text for a trace line, doubling its own double quotes.
    static QString quote(const QString& text);

private:
    QStringList m_lines;
};

}  // namespace sim
