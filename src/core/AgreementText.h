#pragma once
// The end-user agreement of "Lullmeter Enterprise": one text, shown by the installation's agreement
// window and by the agreement page of the administration console.

#include <QString>

namespace core {

QString agreementText();

}  // namespace core
