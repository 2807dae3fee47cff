#pragma once
// The windows of the core that are created on first use; the running main program holds them
// (forms(), MainProgram.h).

#include "core/ENERGYDISPLAY.h"
#include "core/EULA.h"
#include "core/PCDOWN.h"
#include "core/PCDOWNcmd.h"
#include "core/checkwindow.h"
#include "runtime/FormHolder.h"

namespace core {

using CheckwindowForm = checkwindow;
using NoticeBarForm = ENERGYDISPLAY;
using AgreementForm = EULA;
using ShutdownBackdropForm = PCDOWN;
using ShutdownMenuForm = PCDOWNcmd;

// Members are named as the windows are named.
struct CoreForms {
    rt::FormHolder<CheckwindowForm> checkwindow{QStringLiteral("checkwindow")};
    rt::FormHolder<NoticeBarForm> ENERGYDISPLAY{QStringLiteral("ENERGYDISPLAY")};
    rt::FormHolder<AgreementForm> EULA{QStringLiteral("EULA")};
    rt::FormHolder<ShutdownBackdropForm> PCDOWN{QStringLiteral("PCDOWN")};
    rt::FormHolder<ShutdownMenuForm> PCDOWNcmd{QStringLiteral("PCDOWNcmd")};
    // Only the first notice bar of the program takes the keyboard focus into its hidden box.
    bool noticeBarCreatedBefore = false;
};

}  // namespace core
