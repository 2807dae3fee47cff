#pragma once
// The console runner: runs one command line hidden with its output on a pipe, raises each chunk
// of output (at most 256 characters) as an event, and returns everything it read.

#include <QString>
#include <functional>

namespace core {

class DOSCONVERT {
public:
    static constexpr int kChunkBytes = 256;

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
