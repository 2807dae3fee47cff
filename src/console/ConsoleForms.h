#pragma once
// The windows of the administration console, created on first use; the running console holds them
// (console::Console).

#include "console/Admin.h"
#include "console/DefScanType.h"
#include "console/VirusScanType.h"
#include "console/login.h"
#include "runtime/FormHolder.h"

namespace console {

using LoginForm = login;
using AdminForm = Admin;
using AvScanPlanForm = VirusScanType;
using DefenderScanPlanForm = DefScanType;

// Members are named as the windows are named.
struct ConsoleForms {
    rt::FormHolder<LoginForm> login{QStringLiteral("login")};
    rt::FormHolder<AdminForm> Admin{QStringLiteral("Admin")};
    rt::FormHolder<AvScanPlanForm> VirusScanType{QStringLiteral("VirusScanType")};
    rt::FormHolder<DefenderScanPlanForm> DefScanType{QStringLiteral("DefScanType")};
};

// The windows of the running console.
ConsoleForms& forms();

}  // namespace console
