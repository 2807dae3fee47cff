#pragma once
// `expect FORM ...` and `expect FORM.CONTROL ...`.

#include "ArgReader.h"
#include "Statement.h"

namespace scenario {

Statement parseFormExpectation(const QString& formName, ArgReader& args);
Statement parseControlExpectation(const QString& target, ArgReader& args);

}  // namespace scenario
