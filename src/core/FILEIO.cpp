#include "core/FILEIO.h"

#include "core/CoreLog.h"
#include "core/SharedState.h"
#include "platform/Platform.h"

#include <QFile>

namespace core {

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

void ReadLoggedUser() {
    QFile file(platform::get().files->hostPath(loggedUserFilePath()));
    if (!file.open(QIODevice::ReadOnly)) {
        qCDebug(lcCore, "no logged-on user: %s: %s", qUtf8Printable(file.fileName()),
                qUtf8Printable(file.errorString()));
        return;
    }
    state().LoggedOnUserName = firstDelimitedField(QString::fromLocal8Bit(file.readAll()));
}

}  // namespace core
