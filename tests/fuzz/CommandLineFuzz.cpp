// Windows command lines: the program part and the argument text of a line, the splitting of
// argument text by the Windows rules, and the quoting of one argument.

#include "FuzzCheck.h"

#include "platform/CommandLine.h"

namespace {

QString withoutLeadingBlanks(QString text) {
    qsizetype i = 0;
    while (i < text.size() && (text.at(i) == u' ' || text.at(i) == u'\t')) ++i;
    return text.mid(i);
}

QString flippedAsciiCase(QString text) {
    for (QChar& c : text) {
        if (c.unicode() < 128 && c.isLetter()) c = c.isUpper() ? c.toLower() : c.toUpper();
    }
    return text;
}

QString quotedLine(const QStringList& arguments) {
    QStringList quoted;
    for (const QString& argument : arguments) quoted << platform::quoteArgument(argument);
    return quoted.join(u' ');
}

void check(const QString& text) {
    // Any text quoted as one argument splits back into exactly itself.
    const QStringList alone = platform::splitArguments(platform::quoteArgument(text));
    FUZZ_REQUIRE(alone.size() == 1 && alone.first() == text, fuzz::shown(text) + " -> " + fuzz::shown(alone));

    // Whatever a line splits into, quoting each part and splitting again gives the same parts.
    const QStringList parts = platform::splitArguments(text);
    const QStringList again = platform::splitArguments(quotedLine(parts));
    FUZZ_REQUIRE(again == parts, fuzz::shown(parts) + " -> " + fuzz::shown(again));

    // The argument text is the line's own tail, byte for byte.
    const platform::CommandLine line = platform::parseCommandLine(text);
    FUZZ_REQUIRE(text.endsWith(line.arguments) && withoutLeadingBlanks(line.arguments) == line.arguments,
                 fuzz::shown(text) + " -> " + fuzz::shown(line.arguments));

    // Each way the system may read the line splits it into a program and the line's own tail; the
    // first is the plain reading, and no program is tried twice.
    const std::vector<platform::CommandLine> readings = platform::commandLineReadings(text);
    QStringList programs;
    for (const platform::CommandLine& reading : readings) {
        FUZZ_REQUIRE(text.endsWith(reading.arguments) && withoutLeadingBlanks(reading.arguments) == reading.arguments &&
                         !programs.contains(reading.program),
                     fuzz::shown(reading.program) + " | " + fuzz::shown(reading.arguments));
        programs << reading.program;
    }
    FUZZ_REQUIRE(readings.front().program == line.program && readings.front().arguments == line.arguments,
                 fuzz::shown(text));

    // A quoted program path (which can hold no quote) and its argument text come back apart.
    const QString program = QString(text).remove(u'"');
    const platform::CommandLine rebuilt =
        platform::parseCommandLine(u'"' + program + QStringLiteral("\" ") + line.arguments);
    FUZZ_REQUIRE(rebuilt.program == program && rebuilt.arguments == line.arguments,
                 fuzz::shown(rebuilt.program) + " | " + fuzz::shown(rebuilt.arguments));

    // A program is the same program in any letter case, and with or without one ".exe" ("a.exe"
    // and "a.exe.exe" are two files).
    if (!line.program.isEmpty()) {
        const auto endsWithExe = [](const QString& name) {
            return name.endsWith(QLatin1String(".exe"), Qt::CaseInsensitive);
        };
        const QString stem = endsWithExe(line.program) ? line.program.chopped(4) : line.program;
        FUZZ_REQUIRE(platform::sameProgram(line.program, flippedAsciiCase(line.program)) &&
                         (stem.isEmpty() || endsWithExe(stem) ||
                          platform::sameProgram(stem, stem + QLatin1String(".exe"))),
                     fuzz::shown(line.program));
        if (endsWithExe(stem))
            FUZZ_REQUIRE(!platform::sameProgram(stem, line.program), fuzz::shown(line.program));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    for (const QString& text : fuzz::textsOf(data, size)) check(text);
    return 0;
}
