#pragma once
#include <QByteArray>
#include <QString>

class QIODevice;

namespace core {

// The logged-on user file "<program folder>\bin\user", written by the companion program.
QString loggedUserFilePath();

// The first field of a text as a delimited field: leading blanks skipped; a field that begins with
// a double quote runs to the next one (quotes dropped); any other runs to the first comma. Either
// ends at the end of the first line.
QString firstDelimitedField(const QString& line);

// The beginning of an open file up to the end of its first delimited field, read in small blocks
// and never more than a first field can sensibly be (64 KiB): the rest of a large file stays unread.
QByteArray readFirstFieldBytes(QIODevice& file);

// The user name an open logged-on user file holds: its first delimited field.
QString loggedUserName(QIODevice& file);

// Reads the logged-on user file's first field into LoggedOnUserName; any failure leaves it as it was.
void ReadLoggedUser();

}  // namespace core
