#pragma once
// The console runner: runs one command line hidden with its output on a pipe, raises each chunk
// of output (at most 256 characters) as an event, and returns what it read, up to a bound.

#include <QString>
#include <functional>

namespace core {

class DOSCONVERT {
public:
    static constexpr int kChunkBytes = 256;
    // The gathered output keeps its beginning, up to this many characters: the program's own runs
    // read their output chunk by chunk, and a console program that writes on for hours (a scanner)
    // may not fill the memory.
    static constexpr qsizetype kOutputsChars = 64 * 1024;

    // Events: the chunk just read, by reference (a handler may rewrite it; the gathered output
    // keeps what was read).
    std::function<void(QString& CommandOutputs)> ReceiveOutputs;
    std::function<void(QString& CommandOutputs)> ReceiveOutputsAV;

    void setCommandLine(const QString& DOSCommand) { mCommand = DOSCommand; }
    QString CommandLine() const { return mCommand; }
    QString Outputs() const { return mOutputs; }

    QString ExecuteCommand(const QString& CommandLine = QString());
    QString ExecuteCommand_CAAV(const QString& CommandLine = QString());

private:
    QString run(const QString& commandLine, bool pumpMore);

    QString mCommand;
    QString mOutputs;
};

}  // namespace core
