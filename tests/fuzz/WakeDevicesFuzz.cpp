// The output of "powercfg.exe /devicequery wake_armed", read by the console runner in chunks of at
// most 256 bytes: each chunk it takes is one device name without line breaks, and the command that
// disarms that device hands the name to powercfg as exactly one argument, whatever the name holds.

#include "FuzzCheck.h"

#include "core/DOSCONVERT.h"
#include "core/WakeDevices.h"
#include "platform/CommandLine.h"

namespace {

void check(const QByteArray& bytes) {
    // As the console runner takes a chunk: each byte one character of the 8-bit code page.
    QString chunk = QString::fromLatin1(bytes);
    if (!core::takeWakeDeviceChunk(chunk)) return;
    FUZZ_REQUIRE(!chunk.isEmpty() && !chunk.contains(u'\r') && !chunk.contains(u'\n'), fuzz::shown(chunk));

    const platform::CommandLine command = platform::parseCommandLine(core::disableWakeCommand(chunk));
    const QStringList arguments = platform::splitArguments(command.arguments);
    FUZZ_REQUIRE(command.program == QLatin1String("powercfg.exe") &&
                     arguments == QStringList({QStringLiteral("/devicedisablewake"), chunk}),
                 fuzz::shown(chunk) + " -> " + fuzz::shown(arguments));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray output(reinterpret_cast<const char*>(data), qsizetype(size));
    for (qsizetype at = 0; at < output.size(); at += core::DOSCONVERT::kChunkBytes)
        check(output.mid(at, core::DOSCONVERT::kChunkBytes));
    return 0;
}
