#pragma once
// The window of the software update program.

#include "ui_UPDSoftwae.h"
#include "updater/UpdateForm.h"

namespace updater {

class UPDSoftwae : public UpdateForm<Ui::UPDSoftwae> {
public:
    UPDSoftwae() : UpdateForm(UpdateKind::Software) {}
};

}  // namespace updater
