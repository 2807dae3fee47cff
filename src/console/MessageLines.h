#pragma once
// The console's messages of several lines: the lines joined by a carriage return alone (character
// 13), an empty line where the message has one.

#include <QChar>
#include <QString>
#include <QStringList>

namespace console {

inline QString crLines(const QStringList& lines) { return lines.join(QChar(13)); }

}  // namespace console
