#include "core/DOSCONVERT.h"

#include "platform/Platform.h"
#include "runtime/Runtime.h"

#include <algorithm>

namespace core {

QString DOSCONVERT::ExecuteCommand(const QString& CommandLine) { return run(CommandLine, false); }

QString DOSCONVERT::ExecuteCommand_CAAV(const QString& CommandLine) { return run(CommandLine, true); }

QString DOSCONVERT::run(const QString& commandLine, bool pumpMore) {
    if (!commandLine.isEmpty()) mCommand = commandLine;
    if (mCommand.isEmpty()) return QString();

    auto process = platform::get().processes->startConsole(mCommand);
    if (!process) return QString();
    if (pumpMore) rt::DoEvents();

    mOutputs.clear();
    auto& event = pumpMore ? ReceiveOutputsAV : ReceiveOutputs;
    for (;;) {
        if (pumpMore) rt::DoEvents();
        const auto bytes = process->read(kChunkBytes);
        // The bytes of a read taken as text of the system's 8-bit code page.
        QString chunk = bytes ? QString::fromLatin1(*bytes) : QString();
        mOutputs += QStringView(chunk).first(std::min(chunk.size(), kOutputsChars - mOutputs.size()));
        rt::DoEvents();
        if (event) event(chunk);
        // The failed read that ends the loop has delivered its empty chunk too.
        if (!bytes) break;
    }
    process.reset();
    if (pumpMore) rt::DoEvents();
    QString result = mOutputs;
    if (pumpMore) rt::DoEvents();
    return result;
}

}  // namespace core
