#pragma once
// A value as `db` and `expect db` write it: a string, a number or null.

#include <QString>
#include <QVariant>

namespace scenario {

struct DbValue {
    enum class Kind { String, Number, Null };
    Kind kind = Kind::Null;
    QString text;

    QVariant toVariant() const;
    // As the scenario wrote it.
    QString written() const;
    // Whether a stored value is this one (strings as patterns, numbers by value).
    bool matches(const QVariant& stored) const;
    // A stored value as a scenario would write it.
    static QString describe(const QVariant& stored);
};

}  // namespace scenario
