/*
 * Tests the password forms the store keeps. makePasswordHash writes a "$lullmeter$" mark followed
 * by an Argon2id string, and passwordMatches accepts only the password that form was made from.
 * Any stored text without the mark is an older plain password and is compared exactly. A marked
 * text that differs in any way from what makePasswordHash writes still counts as a hash for
 * isPasswordHash, but isWellFormedPasswordHash rejects it and it matches nothing.
 */
#include "store/PasswordForm.h"

#include <gtest/gtest.h>

using namespace store;

// The password holds non-ASCII letters. Hashing it twice must give two different texts, so each
// write draws a new salt, yet each text still verifies the same password.
TEST(PasswordForm, HashMatchesItsPasswordOnlyAndSaltsEveryWrite) {
    const QString password = QStringLiteral("Geheim-\u00e4\u00df1");
    const QString first = makePasswordHash(password);
    const QString second = makePasswordHash(password);

    // The mark comes directly before the sodium string's own leading "$argon2id$", which is why
    // the prefix holds two dollar signs in a row.
    EXPECT_TRUE(first.startsWith(QStringLiteral("$lullmeter$$argon2id$"))) << first.toStdString();
    EXPECT_TRUE(isPasswordHash(first));
    EXPECT_TRUE(isWellFormedPasswordHash(first));
    EXPECT_NE(first, second);
    EXPECT_TRUE(passwordMatches(first, password));
    EXPECT_TRUE(passwordMatches(second, password));
    // A case-changed copy of the password and an empty password must both be refused.
    EXPECT_FALSE(passwordMatches(first, password.toUpper()));
    EXPECT_FALSE(passwordMatches(first, QString()));
    // The stored text itself is no password.
    EXPECT_FALSE(passwordMatches(first, first));
}

// One plain-password case: the stored text, the password typed against it, and whether they should
// match.
struct PlainCase {
    const char* stored;
    const char* typed;
    bool matches;
};

class PlainStoredPassword : public testing::TestWithParam<PlainCase> {};

// Stored text without the mark is never treated as a hash, so the match result depends on an exact
// string comparison alone.
TEST_P(PlainStoredPassword, ComparesExactly) {
    const QString stored = QString::fromUtf8(GetParam().stored);
    EXPECT_FALSE(isPasswordHash(stored));
    EXPECT_FALSE(isWellFormedPasswordHash(stored));
    EXPECT_EQ(passwordMatches(stored, QString::fromUtf8(GetParam().typed)), GetParam().matches);
}

// A sodium string without our mark is an older plain password that happens to look like a hash.
constexpr const char* kUnmarkedSodium = "$argon2id$v=19$m=65536,t=2,p=1$c29tZXNhbHQ$RdescudvJCsgt3ub+b+dWRWJTmaaJObG";

// Case, a trailing blank and an empty entry each break the match. An empty stored password matches
// nothing, not even an empty entry. The unmarked sodium string matches only its own text.
INSTANTIATE_TEST_SUITE_P(Cases, PlainStoredPassword,
                         testing::Values(PlainCase{"QUOBIX", "QUOBIX", true}, PlainCase{"QUOBIX", "quobix", false},
                                         PlainCase{"QUOBIX", "QUOBIX ", false}, PlainCase{"QUOBIX", "", false},
                                         PlainCase{"", "", false}, PlainCase{"", "QUOBIX", false},
                                         PlainCase{kUnmarkedSodium, kUnmarkedSodium, true},
                                         PlainCase{kUnmarkedSodium, "QUOBIX", false}));

// A marked form that makePasswordHash could not have written is refused at once: it matches no
// password, not even the one it was made from, and costs no hashing. Each case changes one thing
// of a form the program wrote for "QUOBIX".
const QString kOurs = QStringLiteral(
    "$lullmeter$$argon2id$v=19$m=65536,t=2,p=1$M5He5RpnvOqaZCdGJndiIQ$RTR92XaejAplOR2glhj/y3U8KIRIaGYI17EKjnDcWJE");

// QString::replace changes every occurrence of from. For example, ours("/", "_") swaps every slash
// in kOurs, not just the first.
QString ours(const char* from, const char* to) {
    QString changed = kOurs;
    changed.replace(QLatin1String(from), QString::fromUtf8(to));
    return changed;
}

struct FormCase {
    const char* name;
    QString stored;
};

// Makes gtest print a case by its name instead of its raw bytes.
void PrintTo(const FormCase& c, std::ostream* os) { *os << c.name; }

class ForeignPasswordForm : public testing::TestWithParam<FormCase> {};

// Confirms kOurs itself is accepted, so each foreign case fails only because of its single change.
TEST(PasswordForm, TheProgramsOwnFormIsWellFormed) { EXPECT_TRUE(isWellFormedPasswordHash(kOurs)); }

// The mark is present, so isPasswordHash says yes, yet the form is rejected and the password it
// was made from does not match.
TEST_P(ForeignPasswordForm, IsRefusedWithoutHashing) {
    const QString& stored = GetParam().stored;
    EXPECT_TRUE(isPasswordHash(stored));
    EXPECT_FALSE(isWellFormedPasswordHash(stored)) << stored.toStdString();
    EXPECT_FALSE(passwordMatches(stored, QStringLiteral("QUOBIX"))) << stored.toStdString();
}

// The last argument builds each test's name from the case's name, so every name must be unique and
// made only of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, ForeignPasswordForm,
    testing::Values(
        // Valid Argon2 strings for "QUOBIX" at other costs or of another kind.
        FormCase{"CheaperAndMatching",
                 QStringLiteral("$lullmeter$$argon2id$v=19$m=8,t=1,p=1$Zny3Jh2Atsyh9RgGN9y0Bw$+0xmqSvraUhZ8ZkErZbbee+"
                                "3z04GqNkBYwx5CqN9324")},
        FormCase{"Argon2iAndMatching", QStringLiteral("$lullmeter$$argon2i$v=19$m=8,t=3,p=1$60fMXl5FiYP16UQQFjuFVw$"
                                                      "CWePonb9aKjuAL1CFwFsQo5T2+bjYB+OThXGKnJxP6Y")},
        FormCase{"OurFormThenANulAndMore", kOurs + QChar(0) + QStringLiteral("$more")},
        // Checking this one would take seconds and a gigabyte.
        FormCase{"GigabyteMemoryCostAndMatching",
                 QStringLiteral("$lullmeter$$argon2id$v=19$m=1048576,t=2,p=1$k2ThpW7ebBQCyAMIumXypA$/"
                                "Djae8QZbBsqjFQPO8BD91jcCVw4Np677nKmGdCuDgI")},
        FormCase{"MoreTimeCost", ours("t=2", "t=3")}, FormCase{"MoreLanes", ours("p=1", "p=4")},
        FormCase{"OtherVersion", ours("v=19", "v=16")}, FormCase{"NoVersion", ours("v=19$", "")},
        FormCase{"LeadingZero", ours("m=65536", "m=065536")}, FormCase{"UpperCaseKind", ours("argon2id", "ARGON2ID")},
        FormCase{"ShortSalt", ours("IQ$", "$")}, FormCase{"LongSalt", ours("IQ$", "IQAA$")},
        FormCase{"PaddedSalt", ours("IQ$", "IQ==$")}, FormCase{"SaltWithStrayBits", ours("IQ$", "IR$")},
        FormCase{"ShortHash", ours("cWJE", "")}, FormCase{"HashWithStrayBits", ours("WJE", "WJF")},
        FormCase{"UrlSafeAlphabet", ours("/", "_")}, FormCase{"NotBase64", ours("RTR9", "RT*9")},
        FormCase{"NonAscii", ours("M5He", "M5H\u00e9")}, FormCase{"TrailingNewline", kOurs + u'\n'},
        FormCase{"TrailingField", kOurs + QStringLiteral("$x")}, FormCase{"LeadingBlank", ours("$$", "$ $")},
        FormCase{"MarkTwice", QStringLiteral("$lullmeter$") + kOurs},
        FormCase{"MarkOnly", QStringLiteral("$lullmeter$")}),
    [](const testing::TestParamInfo<FormCase>& info) { return std::string(info.param.name); });
