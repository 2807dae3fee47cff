// The tray icon and its pop-up menu "Common Tasks".

#include "core/ErrorScope.h"
#include "core/Lullmeter.h"
#include "platform/Platform.h"

namespace core {

namespace {
const QString kNormalTip = QStringLiteral("Lullmeter");
const QString kEnergySaveTip = QStringLiteral("EnergySave");
}  // namespace

// Every icon operation ignores its failure: a missing notification area only means no icon, and
// adding an icon that exists fails harmlessly (the schedule check repeats it every second).
void Lullmeter::CreateIcon() { platform::get().tray->add(platform::TrayPicture::Normal, kNormalTip); }

void Lullmeter::ONIcon() { platform::get().tray->modify(platform::TrayPicture::Normal, kNormalTip); }

void Lullmeter::OFFIcon() { platform::get().tray->modify(platform::TrayPicture::EnergySave, kEnergySaveTip); }

void Lullmeter::DeleteIcon() { platform::get().tray->remove(); }

void Lullmeter::MENOFF() {
    for (rt::MenuItem* item : {CONFIG1, SHUTDOWN1, HIBER, RPCM, RPCMS}) item->enabled = false;
}

void Lullmeter::MENON() {
    for (rt::MenuItem* item : {CONFIG1, SHUTDOWN1, HIBER, RPCM, RPCMS}) item->enabled = true;
}

void Lullmeter::trayMouse(int mouseMessage) {
    ignoreErrors([&] {
        if (mouseMessage == platform::kLeftButtonDown || mouseMessage == platform::kRightButtonDown)
            platform::get().tray->popupMenu(mnucommon);
    });
}

}  // namespace core
