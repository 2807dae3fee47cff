#include "store/PasswordForm.h"

#include <gtest/gtest.h>

using namespace store;

TEST(PasswordForm, HashMatchesItsPasswordOnlyAndSaltsEveryWrite) {
    const QString password = QStringLiteral("Geheim-\u00e4\u00df1");
    const QString first = makePasswordHash(password);
    const QString second = makePasswordHash(password);

    EXPECT_TRUE(first.startsWith(QStringLiteral("$lullmeter$$argon2id$"))) << first.toStdString();
    EXPECT_TRUE(isPasswordHash(first));
    EXPECT_NE(first, second);
    EXPECT_TRUE(passwordMatches(first, password));
    EXPECT_TRUE(passwordMatches(second, password));
    EXPECT_FALSE(passwordMatches(first, password.toUpper()));
    EXPECT_FALSE(passwordMatches(first, QString()));
    // The stored text itself is no password.
    EXPECT_FALSE(passwordMatches(first, first));
}

struct PlainCase {
    const char* stored;
    const char* typed;
    bool matches;
};

class PlainStoredPassword : public testing::TestWithParam<PlainCase> {};

TEST_P(PlainStoredPassword, ComparesExactly) {
    const QString stored = QString::fromUtf8(GetParam().stored);
    EXPECT_FALSE(isPasswordHash(stored));
    EXPECT_EQ(passwordMatches(stored, QString::fromUtf8(GetParam().typed)), GetParam().matches);
}

// A sodium string without our mark is an older plain password that happens to look like a hash.
constexpr const char* kUnmarkedSodium = "$argon2id$v=19$m=65536,t=2,p=1$c29tZXNhbHQ$RdescudvJCsgt3ub+b+dWRWJTmaaJObG";

INSTANTIATE_TEST_SUITE_P(Cases, PlainStoredPassword,
                         testing::Values(PlainCase{"QUOBIX", "QUOBIX", true}, PlainCase{"QUOBIX", "quobix", false},
                                         PlainCase{"QUOBIX", "QUOBIX ", false}, PlainCase{"QUOBIX", "", false},
                                         PlainCase{"", "", false}, PlainCase{"", "QUOBIX", false},
                                         PlainCase{kUnmarkedSodium, kUnmarkedSodium, true},
                                         PlainCase{kUnmarkedSodium, "QUOBIX", false}));
