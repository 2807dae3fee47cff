// The number columns take what fits a 16-bit column, whatever whole-number type the caller sent.
#include "daemon/ColumnRules.h"

#include <gtest/gtest.h>
#include <cstdint>
#include <limits>

namespace {

// One row of the table: a label for messages, the value as a QVariant of one whole-number type,
// and the number expected back, or nullopt when checkedValue must refuse it.
struct NumberCase {
    const char* what;
    QVariant sent;
    std::optional<int> stored;  // nullopt = refused
};

// gtest finds this overload by argument-dependent lookup in the same namespace, so a failing case
// is named by its label rather than printed as raw bytes.
void PrintTo(const NumberCase& c, std::ostream* out) { *out << c.what; }

class ColumnNumberTest : public ::testing::TestWithParam<NumberCase> {};

TEST_P(ColumnNumberTest, StoresTheNumberSentOrRefusesIt) {
    const NumberCase& c = GetParam();
    QString why;
    // Every row asks for the Integer column kind; only the QVariant's type and value change from
    // row to row.
    const std::optional<QVariant> value = lmdaemon::checkedValue(lmdaemon::ColumnKind::Integer, c.sent, &why);
    if (!c.stored) {
        // A refusal must come with a reason in why; if a value came back anyway, its number goes
        // into the message.
        EXPECT_FALSE(value) << c.what << " stored as " << (value ? value->toInt() : 0);
        EXPECT_FALSE(why.isEmpty()) << c.what;
        return;
    }
    // ASSERT rather than EXPECT, since the next line dereferences the optional.
    ASSERT_TRUE(value) << c.what << ": " << why.toStdString();
    EXPECT_EQ(value->toInt(), *c.stored) << c.what;
}

// The rows cover both ends of the signed 16-bit range, smaller and wider types whose values fit,
// values one step outside from 32- and 64-bit types, unsigned values too large for the column, and
// a text made of digits.
INSTANTIATE_TEST_SUITE_P(
    WholeNumberTypes, ColumnNumberTest,
    ::testing::Values(
        NumberCase{"the largest 16-bit number", QVariant(qint16(32767)), 32767},
        NumberCase{"the smallest 16-bit number", QVariant(qint16(-32768)), -32768},
        NumberCase{"a byte", QVariant::fromValue(uchar(255)), 255},
        NumberCase{"a small unsigned 64-bit number", QVariant(qulonglong(1)), 1},
        NumberCase{"one past the largest, as a 32-bit number", QVariant(qint32(32768)), std::nullopt},
        NumberCase{"one below the smallest, as a 64-bit number", QVariant(qlonglong(-32769)), std::nullopt},
        NumberCase{"an unsigned 16-bit number beyond the column", QVariant(quint16(65535)), std::nullopt},
        NumberCase{"the largest unsigned 32-bit number", QVariant(quint32(4294967295u)), std::nullopt},
        // Read as a signed number these are -1 and -2.
        NumberCase{"the largest unsigned 64-bit number", QVariant(std::numeric_limits<qulonglong>::max()),
                   std::nullopt},
        NumberCase{"just below it", QVariant(std::numeric_limits<qulonglong>::max() - 1), std::nullopt},
        NumberCase{"half the unsigned 64-bit range", QVariant(qulonglong(1) << 63), std::nullopt},
        NumberCase{"the smallest signed 64-bit number", QVariant(std::numeric_limits<qlonglong>::min()), std::nullopt},
        NumberCase{"a text", QVariant(QStringLiteral("1")), std::nullopt}));

}  // namespace
