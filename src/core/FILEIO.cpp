#include "core/FILEIO.h"

#include "core/CoreLog.h"
#include "core/SharedState.h"
#include "platform/Platform.h"

#include <QFile>
#include <algorithm>

namespace core {

namespace {

constexpr qint64 kReadBlock_bytes = 4096;
// A user name or a time stamp is a few dozen bytes; a first field still open here is neither.
constexpr qint64 kFirstFieldLimit_bytes = 64 * 1024;

bool isLineBreak(char c) { return c == '\r' || c == '\n'; }
bool isLineBreak(QChar c) { return c == u'\r' || c == u'\n'; }

// Whether the bytes hold the whole first field. Its delimiters are ASCII, and no byte of a
// multibyte character is ASCII in UTF-8 or in the 8-bit code pages, so bytes can be searched.
bool holdsFirstField(const QByteArray& head) {
    qsizetype i = 0;
    while (i < head.size() && head.at(i) == ' ') ++i;
    const bool quoted = i < head.size() && head.at(i) == '"';
    if (quoted) ++i;
    for (; i < head.size(); ++i) {
        const char c = head.at(i);
        if (isLineBreak(c) || c == (quoted ? '"' : ',')) return true;
    }
    return false;
}

}  // namespace

QString loggedUserFilePath() { return platform::get().files->programFolder() + QStringLiteral("\\bin\\user"); }

QString firstDelimitedField(const QString& text) {
    int i = 0;
    while (i < text.size() && text.at(i) == QLatin1Char(' ')) ++i;
    const bool quoted = i < text.size() && text.at(i) == QLatin1Char('"');
    if (quoted) ++i;
    // A quote that is not closed on the first line ends there: a name never spans lines.
    int end = i;
    while (end < text.size() && !isLineBreak(text.at(end)) && text.at(end) != QLatin1Char(quoted ? '"' : ',')) ++end;
    return text.mid(i, end - i);
}

QByteArray readFirstFieldBytes(QIODevice& file) {
    QByteArray head;
    while (head.size() < kFirstFieldLimit_bytes && !holdsFirstField(head)) {
        const QByteArray block = file.read(std::min(kReadBlock_bytes, kFirstFieldLimit_bytes - head.size()));
        if (block.isEmpty()) break;
        head += block;
    }
    return head;
}

QString loggedUserName(QIODevice& file) {
    return firstDelimitedField(QString::fromLocal8Bit(readFirstFieldBytes(file)));
}

void ReadLoggedUser() {
    QFile file(platform::get().files->hostPath(loggedUserFilePath()));
    if (!file.open(QIODevice::ReadOnly)) {
        qCDebug(lcCore, "no logged-on user: %s: %s", qUtf8Printable(file.fileName()),
                qUtf8Printable(file.errorString()));
        return;
    }
    state().LoggedOnUserName = loggedUserName(file);
}

}  // namespace core
