/*
 * Builds a simulated program's declaration from the indented block under a `program PATH:` line.
 * Every block line must start with two blanks. The block is unindented and split into statements
 * again, and each statement's verb fills one part of the sim::DeclaredProgram. A nested `file`
 * line is the only one allowed its own block, whose "| " lines become the file's bytes.
 */
#include "ProgramBlock.h"

#include "ArgReader.h"
#include "DrivePath.h"
#include "Placeholders.h"

#include <limits>

namespace scenario {

// Each line gets a CRLF ending, the last one included: {"a", "b"} becomes "a\r\nb\r\n".
QByteArray fileBytes(const QStringList& lines) {
    QByteArray bytes;
    for (const QString& line : lines) bytes += line.toUtf8() + "\r\n";
    return bytes;
}

sim::DeclaredProgram parseProgramBlock(const QString& path, const SourceLine& opener) {
    sim::DeclaredProgram program;
    program.path = expandPlaceholders(path);
    // Checked on the raw lines before unindenting, because unindent leaves a line without two
    // blanks unchanged and would let it through.
    for (const BlockLine& raw : opener.block)
        if (!raw.text.startsWith(QLatin1String("  ")))
            throw ParseError{raw.line,
                             QStringLiteral("cannot parse \"%1\": program lines begin with two blanks").arg(raw.text)};

    std::optional<ParseError> error;
    const std::vector<SourceLine> lines = Lexer::split(Lexer::unindent(opener.block), &error);
    if (error) throw *error;
    for (const SourceLine& line : lines) {
        ArgReader args(line);
        const QString verb = args.word("runs|exit|fails|output|file|window|child");
        bool takesBlock = false;
        if (verb == QLatin1String("runs")) {
            // A repeated runs or exit line overwrites the earlier value.
            program.runs_ms = args.duration_ms("a duration");
        } else if (verb == QLatin1String("exit")) {
            program.exitCode =
                int(args.integerIn("an exit code", std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
        } else if (verb == QLatin1String("fails")) {
            program.fails = true;
        } else if (verb == QLatin1String("output")) {
            const QString text = args.string("the output text");
            // Output with "after" is kept with its delay in timedOutput. Without it, the output
            // goes to the plain output list.
            if (args.takeWord("after"))
                program.timedOutput.push_back({text, args.duration_ms("a duration")});
            else
                program.output << text;
        } else if (verb == QLatin1String("file")) {
            sim::DeclaredProgram::TimedFile file;
            file.path = expandPlaceholders(drivePath(args, "the file's path"));
            if (!args.takeWord("after")) args.fail(QStringLiteral("after"));
            file.after_ms = args.duration_ms("a duration");
            if (!line.opensBlock) args.fail(QStringLiteral("\":\" and the file's lines"));
            std::optional<ParseError> contentError;
            const std::optional<QStringList> content = Lexer::fileContent(line.block, &contentError);
            if (!content) throw *contentError;
            file.content = fileBytes(*content);
            program.files.push_back(file);
            takesBlock = true;
        } else if (verb == QLatin1String("window")) {
            sim::DeclaredProgram::Window window;
            window.title = args.string("the window's title");
            if (args.takeWord("after")) window.after_ms = args.duration_ms("a duration");
            if (args.takeWord("closes")) {
                if (!args.takeWord("after")) args.fail(QStringLiteral("after"));
                window.closesAfter_ms = args.duration_ms("a duration");
            }
            window.ignoresClose = args.takeWord("ignores-close");
            program.windows.push_back(window);
        } else if (verb == QLatin1String("child")) {
            // A child belongs to the most recently declared window: after two window lines it gets
            // index 1.
            if (program.windows.empty()) args.fail(QStringLiteral("a window declared before the child"));
            sim::DeclaredProgram::Child child;
            child.title = args.string("the child's title");
            if (!args.takeWord("after")) args.fail(QStringLiteral("after"));
            child.after_ms = args.duration_ms("a duration");
            child.windowIndex = int(program.windows.size()) - 1;
            program.children.push_back(child);
        } else {
            args.fail(QStringLiteral("runs|exit|fails|output|file|window|child"));
        }
        args.end();
        // A trailing ':' on any line but file is refused, so a stray block is never silently
        // ignored.
        if (line.opensBlock && !takesBlock)
            throw ParseError{line.line,
                             QStringLiteral("cannot parse \"%1\": only a file line takes a block").arg(line.text)};
    }
    return program;
}

}  // namespace scenario
