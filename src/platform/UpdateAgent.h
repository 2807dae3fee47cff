#pragma once
// The Windows Update agent as the update programs use it. Every failure of the agent is an error
// of the call (false / nullptr), which sends the caller down its failure path.

#include <QString>
#include <memory>
#include <vector>

namespace platform {

struct Update {
    QString title;
    bool isDownloaded = false;
    QString id;  // the agent's own identity of the update
};

class UpdateSession {
public:
    virtual ~UpdateSession() = default;
    virtual bool search(const QString& criteria, std::vector<Update>& found) = 0;
    // Download and install take the collection; downloaded updates get isDownloaded = true.
    virtual bool download(std::vector<Update>& updates) = 0;
    virtual bool install(const std::vector<Update>& updates) = 0;
    // Why the last call failed, in the agent's own words; empty when it does not say.
    virtual QString lastError() const { return {}; }
};

class UpdateAgent {
public:
    virtual ~UpdateAgent() = default;
    // nullptr when the agent is missing.
    virtual std::unique_ptr<UpdateSession> createSession() = 0;
    // Why the last createSession found no agent: what was looked for and, where known, why it
    // could not be reached; empty when the agent does not say.
    virtual QString whyMissing() const { return {}; }
};

}  // namespace platform
