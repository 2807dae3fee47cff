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

// Whether the bytes hold the whole first field. Its delimiters are ASCII, and no byte of a
// multibyte character is ASCII in UTF-8 or in the 8-bit code pages, so bytes can be searched.
bool holdsFirstField(const QByteArray& head) {
    qsizetype i = 0;
    while (i < head.size() && head.at(i) == ' ') ++i;
    if (i < head.size() && head.at(i) == '"') return head.indexOf('"', i + 1) >= 0;
    for (; i < head.size(); ++i)
        if (head.at(i) == ',' || head.at(i) == '\r' || head.at(i) == '\n') return true;
    return false;
}

}  // namespace

QString loggedUserFilePath() { return platform::get().files->programFolder() + QStringLiteral("\\bin\\user"); }

QString firstDelimitedField(const QString& text) {
    int i = 0;
    while (i < text.size() && text.at(i) == QLatin1Char(' ')) ++i;
    if (i < text.size() && text.at(i) == QLatin1Char('"')) {
        const int close = text.indexOf(QLatin1Char('"'), i + 1);
        return close < 0 ? text.mid(i + 1) : text.mid(i + 1, close - i - 1);
    }
    int end = i;
    while (end < text.size() && text.at(end) != QLatin1Char(',') && text.at(end) != QLatin1Char('\r') &&
           text.at(end) != QLatin1Char('\n'))
        ++end;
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
