// The main program's command line: a switch is taken only when the argument text after the
// program's path is exactly that switch, however the path is written; any other text is refused.

#include "FuzzCheck.h"

#include "core/StartupSwitch.h"
#include "platform/CommandLine.h"

namespace {

QString textOf(core::StartupSwitch which) {
    switch (which) {
        case core::StartupSwitch::Install:
            return QStringLiteral("-install");
        case core::StartupSwitch::Uninstall:
            return QStringLiteral("-uninstall");
        case core::StartupSwitch::Debug:
            return QStringLiteral("-debug");
        case core::StartupSwitch::Reset:
            return QStringLiteral("-zauny svubq neexna");
        case core::StartupSwitch::None:
            return QStringLiteral("");
        case core::StartupSwitch::Invalid:
            break;
    }
    return QString();
}

void check(const QString& line) {
    const platform::CommandLine parsed = platform::parseCommandLine(line);
    const core::StartupSwitch taken = core::startupSwitch(parsed.arguments);
    if (taken == core::StartupSwitch::Invalid) {
        FUZZ_REQUIRE(!parsed.arguments.isEmpty(), fuzz::shown(line));
        for (auto which : {core::StartupSwitch::Install, core::StartupSwitch::Uninstall, core::StartupSwitch::Debug,
                           core::StartupSwitch::Reset})
            FUZZ_REQUIRE(parsed.arguments != textOf(which), fuzz::shown(line));
    } else {
        FUZZ_REQUIRE(parsed.arguments == textOf(taken), fuzz::shown(line) + " -> " + fuzz::shown(parsed.arguments));
    }
    // The program folder as the service starts it, quoted, with the same argument text.
    const QString quoted = QStringLiteral("\"C:\\Program Files\\Lullmeter\\lullmeter.exe\" ") + parsed.arguments;
    FUZZ_REQUIRE(core::startupSwitch(platform::parseCommandLine(quoted).arguments) == taken, fuzz::shown(quoted));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    for (const QString& line : fuzz::textsOf(data, size)) {
        check(line);
        check(QStringLiteral("lullmeter ") + line);
    }
    return 0;
}
