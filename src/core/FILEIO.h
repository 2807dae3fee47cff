#pragma once
#include <QString>

namespace core {

// The logged-on user file "<program folder>\bin\user", written by the companion program.
QString loggedUserFilePath();

// The first field of a text as a delimited field: leading blanks skipped; a field that begins with
// a double quote runs to the next one (quotes dropped); any other runs to the first comma or the
// end of the first line.
QString firstDelimitedField(const QString& line);

// Reads the logged-on user file's first field into LoggedOnUserName; any failure leaves it as it was.
void ReadLoggedUser();

}  // namespace core
