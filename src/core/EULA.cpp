#include "core/EULA.h"

#include "core/AgreementText.h"
#include "platform/Platform.h"

namespace core {

EULA::EULA() : DesignedForm(QStringLiteral("EULA")) { Text1->setPlainText(agreementText()); }

void EULA::Form_Load() {
    auto* desktop = platform::get().desktop;
    moveTw((rt::pixelsToTwips(desktop->screenWidthPx()) - widthTw()) / 2,
           (rt::pixelsToTwips(desktop->screenHeightPx()) - heightTw()) / 2);
    show();
}

}  // namespace core
