// The update programs' launch argument: the main program starts an update program with the command
// line "<program folder>\sollary.exe -<launch word>" (its path unquoted, as the system writes it),
// the host reads that line as the system does, hands the update program its argument text as one
// word, and the update program compares the text it receives with the launch argument. Whatever the
// program folder, the update program is found and receives exactly the argument text written after
// it (without leading blanks: cut at a NUL, which no C string carries), so it accepts exactly the
// launch argument.

#include "FuzzCheck.h"

#include "app/ArgumentText.h"
#include "platform/CommandLine.h"
#include "platform/LaunchWord.h"
#include "platform/linux/HostArguments.h"

#include <algorithm>
#include <vector>

namespace {

const QString kProgramFile = QStringLiteral("\\sollary.exe");

bool isBlank(QChar c) { return c == u' ' || c == u'\t'; }

// What the update program's main receives: each word as the bytes of a C string.
QString received(const QStringList& words) {
    std::vector<QByteArray> bytes{QByteArrayLiteral("/opt/lullmeter/sollary")};
    for (const QString& word : words) bytes.push_back(word.toLocal8Bit());
    std::vector<const char*> argv;
    for (const QByteArray& b : bytes) argv.push_back(b.constData());
    return app::argumentText(int(argv.size()), argv.data());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::FuzzInput input(data, size);
    const QString folder = QString::fromUtf8(input.line());
    const QString written = QString::fromUtf8(input.rest());
    // A folder path begins with its drive, never with a blank or a quote.
    if (folder.isEmpty() || isBlank(folder.front()) || folder.front() == u'"') return 0;

    const QString program = folder + kProgramFile;
    const QString line = program + u' ' + written;
    const std::vector<platform::CommandLine> readings = platform::commandLineReadings(line);
    const auto found = std::find_if(readings.begin(), readings.end(),
                                    [&](const platform::CommandLine& r) { return r.program == program; });
    FUZZ_REQUIRE(found != readings.end(), fuzz::shown(line));
    FUZZ_REQUIRE(linuxbackend::isOwnProgram(found->program), fuzz::shown(found->program));

    const QString text = received(linuxbackend::argumentWords(true, found->arguments));
    qsizetype from = 0;
    while (from < written.size() && isBlank(written.at(from))) ++from;
    const QString expected = written.mid(from).section(QChar(0), 0, 0);
    FUZZ_REQUIRE(text == expected, fuzz::shown(written) + " -> " + fuzz::shown(text));
    if (written == platform::launchArgument()) FUZZ_REQUIRE(text == platform::launchArgument(), fuzz::shown(text));
    return 0;
}
