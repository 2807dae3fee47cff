/*
 * Builds the page's widgets, then fills Text18 with the agreement text.
 */
#include "console/AgreementPage.h"

#include "core/AgreementText.h"

namespace console {

AgreementPage::AgreementPage(QWidget* parent) : QGroupBox(parent) {
    setupUi(this);
    Text18->setPlainText(core::agreementText());
}

}  // namespace console
