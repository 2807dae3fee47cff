#pragma once
// How `expect` lines look at the trace: ordered search from a cursor, absence since the cursor,
// counting, and the shape of a `process` line.

#include <QString>
#include <QStringList>
#include <optional>

namespace scenario {

class TraceSearch {
public:
    // Index of the first line at or after from that matches the pattern.
    static std::optional<qsizetype> find(const QStringList& lines, qsizetype from, const QString& pattern);
    // The same for a `process "CMD" style N [failed]` line whose command line matches.
    static std::optional<qsizetype> findProcess(const QStringList& lines, qsizetype from,
                                                const QString& commandPattern);
    static bool isProcessLine(const QString& line, const QString& commandPattern);
    static qsizetype count(const QStringList& lines, const QString& pattern);
    // The lines from `from` on, as a failure message shows them.
    static QString describe(const QStringList& lines, qsizetype from);
};

}  // namespace scenario
