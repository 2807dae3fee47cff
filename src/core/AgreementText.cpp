#include "core/AgreementText.h"

#include <QFile>

namespace core {

QString agreementText() {
    QFile file(QStringLiteral(":/core/agreement.txt"));
    // The text is compiled into the library: a missing resource is a broken build.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) qFatal("the agreement text is missing from the build");
    return QString::fromUtf8(file.readAll());
}

}  // namespace core
