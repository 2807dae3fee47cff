#pragma once
// Windows command lines as the program writes them: the program part, the raw argument text, the
// argument list, and the lookup of a program the way the linux backend starts it.

#include <QString>
#include <QStringList>
#include <vector>

namespace platform {

class DriveMap;

struct CommandLine {
    QString program;    // without its quotes
    QString arguments;  // the text after the program and its following blanks, byte for byte
};

// A quoted program runs to the next double quote, an unquoted one to the first blank. The argument
// text is kept unchanged (trailing blanks and letter case) because our own programs compare it whole.
CommandLine parseCommandLine(const QString& line);
// The ways the system reads a command line when it starts it: a quoted program is exact; an
// unquoted one that contains blanks is tried up to the first blank, then up to the second, and so
// on, and at last as the whole line, so that "C:\Program Files\Lullmeter\sollary.exe -x" starts
// sollary.exe with the argument text "-x". The first reading whose program exists is the one run.
std::vector<CommandLine> commandLineReadings(const QString& line);
// Splits argument text as CommandLineToArgvW does: quotes group, 2n backslashes before a quote give
// n and the quote toggles, 2n+1 give n and a literal quote, and a quote run inside quotes makes
// one literal quote per three.
QStringList splitArguments(const QString& arguments);
// "C:\a b\x.exe" -> "x.exe".
QString programFileName(const QString& program);
// Case-insensitive, a trailing ".exe" ignored; a bare name on either side compares file names only.
bool sameProgram(const QString& a, const QString& b);
// The host file that starts `program`, or "". A path (drive letter or separator) goes through the
// drive map as written, then with ".exe" added, then with ".exe" removed. A bare name is looked up in
// searchDirs (Windows paths: program folder, system directory, Windows directory), then in the host
// hostPathDirs, each with and without ".exe", without regard to case.
QString findProgram(const QString& program, const DriveMap& drives, const QStringList& searchDirs,
                    const QStringList& hostPathDirs);

}  // namespace platform

namespace platform {

// Quotes a text as one argument by the rules splitArguments reads: always in double quotes, a
// double quote inside escaped, backslashes before a quote (and at the end) doubled. Outside text
// passed through it can never add arguments.
QString quoteArgument(const QString& text);

}  // namespace platform
