/*
 * Parses Windows command lines into a program part and raw argument text, lists the other
 * program/argument splits an unquoted line allows, splits and quotes argument text by one set of
 * backslash-and-quote rules, and resolves a program name to a host file. findProgram uses
 * DriveMap::toHost for Windows paths and, through findInDir, DriveMap::matchEntry for
 * case-insensitive lookup inside folders. exeVariants fixes the order in which the ".exe" forms
 * are tried. quoteArgument writes text that splitArguments reads back as one argument.
 */
#include "platform/CommandLine.h"

#include <QFileInfo>

#include <algorithm>

#include "platform/DriveMap.h"

namespace platform {

namespace {

bool isBlank(QChar c) { return c == u' ' || c == u'\t'; }

bool endsWithExe(const QString& name) { return name.endsWith(QLatin1String(".exe"), Qt::CaseInsensitive); }

// chopped(4) drops exactly the four characters endsWithExe matched, in any case, so "X.EXE" gives
// "X".
QString withoutExe(const QString& name) { return endsWithExe(name) ? name.chopped(4) : name; }

bool isBareName(const QString& program) { return !program.contains(u'\\') && !program.contains(u'/'); }

// The name as written first, then its other form, so an exact name always wins.
QStringList exeVariants(const QString& name) {
    return {name, endsWithExe(name) ? withoutExe(name) : name + QLatin1String(".exe")};
}

bool isRegularFile(const QString& hostPath) { return !hostPath.isEmpty() && QFileInfo(hostPath).isFile(); }

// An empty hostDir is an unmapped folder and is skipped rather than listed. A folder whose name
// matches a variant fails isRegularFile, so the next variant is tried.
QString findInDir(const QString& hostDir, const QString& name) {
    if (hostDir.isEmpty()) return {};
    for (const QString& variant : exeVariants(name)) {
        const QString entry = DriveMap::matchEntry(hostDir, variant);
        if (entry.isEmpty()) continue;
        const QString path = hostDir.endsWith(u'/') ? hostDir + entry : hostDir + u'/' + entry;
        if (isRegularFile(path)) return path;
    }
    return {};
}

}  // namespace

CommandLine parseCommandLine(const QString& line) {
    CommandLine result;
    qsizetype i = 0;
    const qsizetype n = line.size();
    while (i < n && isBlank(line.at(i))) ++i;
    // Without a closing quote the program runs to the end of the line and the arguments are empty.
    // For `"C:\a b\x.exe" -y` the program is `C:\a b\x.exe` and the arguments are "-y".
    if (i < n && line.at(i) == u'"') {
        const qsizetype close = line.indexOf(u'"', i + 1);
        const qsizetype end = close < 0 ? n : close;
        result.program = line.mid(i + 1, end - i - 1);
        i = close < 0 ? n : close + 1;
    } else {
        const qsizetype start = i;
        while (i < n && !isBlank(line.at(i))) ++i;
        result.program = line.mid(start, i - start);
    }
    while (i < n && isBlank(line.at(i))) ++i;
    result.arguments = line.mid(i);
    return result;
}

std::vector<CommandLine> commandLineReadings(const QString& line) {
    std::vector<CommandLine> readings{parseCommandLine(line)};
    qsizetype start = 0;
    while (start < line.size() && isBlank(line.at(start))) ++start;
    // A quoted or blank line has only the exact reading.
    if (start >= line.size() || line.at(start) == u'"') return readings;
    auto add = [&](qsizetype end) {
        qsizetype rest = end;
        while (rest < line.size() && isBlank(line.at(rest))) ++rest;
        const CommandLine reading{line.mid(start, end - start), line.mid(rest)};
        // A program ending in a blank is the same as the reading before it.
        if (reading.program.endsWith(u' ')) return;
        for (const CommandLine& known : readings)
            if (known.program == reading.program) return;
        readings.push_back(reading);
    };
    // Only spaces, not tabs, are tried as split points. For `C:\Program Files\L\s.exe -x` the
    // first split repeats the parseCommandLine reading and is dropped. The next gives `C:\Program
    // Files\L\s.exe` with "-x".
    for (qsizetype blank = start; (blank = line.indexOf(u' ', blank + 1)) >= 0;) add(blank);
    // The whole line is the last reading, with empty arguments.
    add(line.size());
    return readings;
}

QStringList splitArguments(const QString& arguments) {
    QStringList result;
    QString current;
    bool inArgument = false;
    int quotes = 0;  // 0 outside quotes, 1 inside; a run of quotes counts up to 3 and emits one
    qsizetype i = 0;
    const qsizetype n = arguments.size();

    // Consumes the rest of a quote run after the first quote. Every third counted quote emits a
    // literal quote and resets the count to 0. For `"a""b"` the quote after `a` makes 2 and the
    // next makes 3, so one `"` is emitted, giving `a"b`.
    auto quoteRun = [&] {
        while (i < n && arguments.at(i) == u'"') {
            if (++quotes == 3) {
                current += u'"';
                quotes = 0;
            }
            ++i;
        }
        // A count of 2 at the end of a run means a quote closed the quoted part, so blanks split
        // again. In `"ab" c` this yields "ab" and "c".
        if (quotes == 2) quotes = 0;
    };

    while (i < n) {
        const QChar c = arguments.at(i);
        if (isBlank(c) && quotes == 0) {
            if (inArgument) {
                result.append(current);
                current.clear();
                inArgument = false;
            }
            ++i;
            continue;
        }
        inArgument = true;
        // A backslash run counts only before a quote. `\\\"` gives one backslash and a literal
        // quote, while `\\"` gives one backslash and the quote toggles.
        if (c == u'\\') {
            qsizetype end = i;
            while (end < n && arguments.at(end) == u'\\') ++end;
            const qsizetype count = end - i;
            if (end < n && arguments.at(end) == u'"') {
                current += QString(count / 2, u'\\');
                if (count % 2 == 1)
                    current += u'"';
                else
                    ++quotes;
                i = end + 1;
                quoteRun();
            } else {
                // Elsewhere backslashes are kept literally, so `C:\a\b` passes through unchanged.
                current += QString(count, u'\\');
                i = end;
            }
        } else if (c == u'"') {
            ++quotes;
            ++i;
            quoteRun();
        } else {
            current += c;
            ++i;
        }
    }
    // `""` still produces an empty argument because inArgument was set when the quote was seen.
    if (inArgument) result.append(current);
    return result;
}

QString programFileName(const QString& program) {
    // cut is -1 when there is no separator, and mid(0) then keeps the whole name. The colon
    // counts, so "C:x.exe" gives "x.exe".
    const qsizetype cut = std::max({program.lastIndexOf(u'\\'), program.lastIndexOf(u'/'), program.lastIndexOf(u':')});
    return program.mid(cut + 1);
}

// An empty name never matches. "notepad" matches "C:\Windows\NOTEPAD.EXE" by file name. Two paths
// must agree whole, apart from case, ".exe" and the slash direction.
bool sameProgram(const QString& a, const QString& b) {
    if (a.isEmpty() || b.isEmpty()) return false;
    if (isBareName(a) || isBareName(b))
        return withoutExe(programFileName(a)).compare(withoutExe(programFileName(b)), Qt::CaseInsensitive) == 0;
    const QString left = withoutExe(a).replace(u'/', u'\\');
    const QString right = withoutExe(b).replace(u'/', u'\\');
    return left.compare(right, Qt::CaseInsensitive) == 0;
}

QString findProgram(const QString& program, const DriveMap& drives, const QStringList& searchDirs,
                    const QStringList& hostPathDirs) {
    if (program.isEmpty()) return {};
    // "C:x" counts as a path even without a separator.
    const bool hasDrive = program.size() >= 2 && program.at(1) == u':';
    if (hasDrive || !isBareName(program)) {
        // toHost gives "" for an unmapped drive, and isRegularFile rejects "", so such a try
        // fails.
        const QStringList tries = {program, program + QLatin1String(".exe"), withoutExe(program)};
        for (const QString& windowsPath : tries) {
            const QString host = drives.toHost(windowsPath);
            if (isRegularFile(host)) return host;
        }
        return {};
    }
    // searchDirs are Windows paths and go through the drive map. hostPathDirs are used as they
    // are.
    for (const QString& dir : searchDirs) {
        const QString found = findInDir(drives.toHost(dir), program);
        if (!found.isEmpty()) return found;
    }
    for (const QString& dir : hostPathDirs) {
        const QString found = findInDir(dir, program);
        if (!found.isEmpty()) return found;
    }
    return {};
}

}  // namespace platform

namespace platform {

// A backslash run is held back until the next character decides whether it must be doubled. `a\b"`
// becomes `"a\b\""`, and `C:\d\` becomes `"C:\d\\"` so the closing quote stays unescaped.
QString quoteArgument(const QString& text) {
    QString quoted = QStringLiteral("\"");
    int backslashes = 0;
    for (QChar c : text) {
        if (c == QLatin1Char('\\')) {
            ++backslashes;
            continue;
        }
        if (c == QLatin1Char('"')) {
            quoted += QString(backslashes * 2 + 1, QLatin1Char('\\'));
        } else {
            quoted += QString(backslashes, QLatin1Char('\\'));
        }
        backslashes = 0;
        quoted += c;
    }
    quoted += QString(backslashes * 2, QLatin1Char('\\'));
    quoted += QLatin1Char('"');
    return quoted;
}

}  // namespace platform
