#pragma once
// The window of the driver update program.

#include "ui_UPDdrivers.h"
#include "updater/UpdateForm.h"

namespace updater {

class UPDdrivers : public UpdateForm<Ui::UPDdrivers> {
public:
    UPDdrivers() : UpdateForm(UpdateKind::Drivers) {}
};

}  // namespace updater
