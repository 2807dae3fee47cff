/*
 * Turns a scenario's db value into a QVariant for storing and back into scenario text, and
 * compares it with a stored value. A string compares as a pattern, a number by its double value,
 * and null only with a null variant.
 */
#include "DbValue.h"

#include "Pattern.h"

#include "platform/sim/Trace.h"

namespace scenario {

QVariant DbValue::toVariant() const {
    switch (kind) {
        case Kind::String:
            // An empty string is a stored empty text, never a Null.
            return text.isNull() ? QVariant(QStringLiteral("")) : QVariant(text);
        case Kind::Number:
            // A number with a dot becomes a double and any other number an integer: "2.5" gives
            // 2.5 and "42" gives 42.
            if (text.contains(u'.')) return text.toDouble();
            return text.toLongLong();
        case Kind::Null:
            break;
    }
    // Null becomes a null QVariant of string type.
    return QVariant(QMetaType::fromType<QString>());
}

QString DbValue::written() const {
    switch (kind) {
        case Kind::String:
            return sim::Trace::quote(text);
        case Kind::Number:
            return text;
        case Kind::Null:
            break;
    }
    return QStringLiteral("null");
}

bool DbValue::matches(const QVariant& stored) const {
    switch (kind) {
        case Kind::Null:
            return stored.isNull();
        case Kind::String:
            return !stored.isNull() && matchesPattern(text, stored.toString());
        case Kind::Number: {
            if (stored.isNull()) return false;
            bool ok = false;
            // The stored value is compared as text converted to a double, so a stored text "42.0"
            // matches the number 42.
            const double value = stored.toString().toDouble(&ok);
            return ok && value == text.toDouble();
        }
    }
    return false;
}

QString DbValue::describe(const QVariant& stored) {
    if (stored.isNull()) return QStringLiteral("null");
    if (stored.typeId() == QMetaType::QString) return sim::Trace::quote(stored.toString());
    return stored.toString();
}

}  // namespace scenario
