#pragma once
// The build parameter of the update program and what it selects: the texts, the search criteria
// and the small differences between the three programs. Everything else is common.

#include <QString>

namespace updater {

enum class UpdateKind { Software, Security, Drivers };

struct KindTexts {
    QString formName;       // "UPDsecurity"
    QString criteria;       // the search criteria of the update agent
    QString searching;      // the status line while the agent searches
    QString wrongArgument;  // the entries of the event log
    QString noUpdate;
    QString done;
    QString failure;
    bool pauseBeforeNoUpdateEntry;  // the driver kind pauses first, then writes its entry
    QString productName;            // the product name of the program's version information
};

const KindTexts& kindTexts(UpdateKind kind);

// "sollary", "quennet", "varrick"
QString programName(UpdateKind kind);

// Product version of all three programs.
inline constexpr char kProductVersion[] = "1.00";

}  // namespace updater
