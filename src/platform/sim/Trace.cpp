/*
 * Example: the text say "hi" becomes "say ""hi""".
 */
#include "platform/sim/Trace.h"

namespace sim {

QString Trace::quote(const QString& text) {
    QString doubled = text;
    doubled.replace(u'"', QStringLiteral("\"\""));
    return u'"' + doubled + u'"';
}

}  // namespace sim
