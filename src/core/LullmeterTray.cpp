// The tray icon and its pop-up menu "Common Tasks".

#include "core/Lullmeter.h"
#include "platform/Platform.h"

namespace core {

namespace {
// The tip shown with the normal picture, both when the icon is first added and when ONIcon
// switches back; OFFIcon pairs the energy-save picture with kEnergySaveTip.
const QString kNormalTip = QStringLiteral("Lullmeter");
const QString kEnergySaveTip = QStringLiteral("EnergySave");
}  // namespace

// Separators are added with an empty name and the caption "-", and their items are not kept. DS is
// the only entry given a third argument, and neither MENON nor MENOFF touches it, so its state is
// set elsewhere, as MAINT_SHUTDOWN does.
void Lullmeter::buildMenu() {
    mnucommon.name = QStringLiteral("mnucommon");
    mnucommon.caption = QStringLiteral("Common Tasks");
    CONFIG1 = mnucommon.add(QStringLiteral("CONFIG1"), QStringLiteral("Administration"));
    VWAEL = mnucommon.add(QStringLiteral("VWAEL"), QStringLiteral("View Windows Application Events Logs"));
    mnucommon.add(QString(), QStringLiteral("-"));
    DS = mnucommon.add(QStringLiteral("DS"), QStringLiteral("Delay Shutdown for 30 Mins"), false);
    mnucommon.add(QString(), QStringLiteral("-"));
    SHUTDOWN1 = mnucommon.add(QStringLiteral("SHUTDOWN1"), QStringLiteral("Shutdown PC"));
    HIBER = mnucommon.add(QStringLiteral("HIBER"), QStringLiteral("Hibernate PC"));
    mnucommon.add(QString(), QStringLiteral("-"));
    RPCM = mnucommon.add(QStringLiteral("RPCM"), QStringLiteral("Run Maintenance Now"));
    RPCMS = mnucommon.add(QStringLiteral("RPCMS"), QStringLiteral("Run Maintenance and Shutdown"));
    mnucommon.add(QString(), QStringLiteral("-"));
    // Form_Load completes this caption with the version text; the item gets no click handler.
    VER = mnucommon.add(QStringLiteral("VER"), QStringLiteral("Version "));
    CONFIG1->onClick = [this] { CONFIG1_Click(); };
    VWAEL->onClick = [this] { VWAEL_Click(); };
    DS->onClick = [this] { DS_Click(); };
    SHUTDOWN1->onClick = [this] { SHUTDOWN1_Click(); };
    HIBER->onClick = [this] { HIBER_Click(); };
    RPCM->onClick = [this] { RPCM_Click(); };
    RPCMS->onClick = [this] { RPCMS_Click(); };
}

// Every icon operation ignores its failure: a missing notification area only means no icon, and
// adding an icon that exists fails harmlessly (the schedule check repeats it every second).
void Lullmeter::CreateIcon() { platform::get().tray->add(platform::TrayPicture::Normal, kNormalTip); }

// ONIcon and OFFIcon change the picture and tip of the icon CreateIcon added rather than adding
// another.
void Lullmeter::ONIcon() { platform::get().tray->modify(platform::TrayPicture::Normal, kNormalTip); }

void Lullmeter::OFFIcon() { platform::get().tray->modify(platform::TrayPicture::EnergySave, kEnergySaveTip); }

void Lullmeter::DeleteIcon() { platform::get().tray->remove(); }

// Only the five entries that start the console, a power-off or maintenance are switched; VWAEL, DS
// and VER keep their state.
void Lullmeter::MENOFF() {
    for (rt::MenuItem* item : {CONFIG1, SHUTDOWN1, HIBER, RPCM, RPCMS}) item->enabled = false;
}

void Lullmeter::MENON() {
    for (rt::MenuItem* item : {CONFIG1, SHUTDOWN1, HIBER, RPCM, RPCMS}) item->enabled = true;
}

// Left or right button down both open the menu; every other mouse message is ignored.
void Lullmeter::trayMouse(int mouseMessage) {
    if (mouseMessage == platform::kLeftButtonDown || mouseMessage == platform::kRightButtonDown)
        platform::get().tray->popupMenu(mnucommon);
}

}  // namespace core
