#pragma once
// The window of the security update program.

#include "ui_UPDsecurity.h"
#include "updater/UpdateForm.h"

namespace updater {

class UPDsecurity : public UpdateForm<Ui::UPDsecurity> {
public:
    UPDsecurity() : UpdateForm(UpdateKind::Security) {}
};

}  // namespace updater
