#pragma once
// Text from outside (a user name, a scanner's report line, a window title, a folder's name) as one
// line for a terminal or syslog: each control character becomes a visible escape, so a line break
// cannot begin what looks like an entry of its own and no terminal control sequence passes.

#include <QString>

namespace linuxbackend {

// "\n", "\r" and "\t" for those three, "\xNN" for every other control character; the rest as is.
QString printableText(const QString& text);

}  // namespace linuxbackend
