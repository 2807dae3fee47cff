#include "updater/UpdateKind.h"

namespace updater {

QString programName(UpdateKind kind) {
    switch (kind) {
        case UpdateKind::Software:
            return QStringLiteral("quennet");
        case UpdateKind::Security:
            return QStringLiteral("sollary");
        case UpdateKind::Drivers:
            return QStringLiteral("varrick");
    }
    return QString();
}

}  // namespace updater
