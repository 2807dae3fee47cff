#pragma once
// The argument text of a program started on the host, as the programs compare it.

#include <QString>

namespace app {

// The words after the program's own path, joined by one blank ("lullmeter -zauny svubq neexna", or
// one argument kept whole: "-install ").
QString argumentText(int argc, const char* const* argv);

}  // namespace app
