/*
 * Tests that platform::quoteArgument wraps text so that splitArguments reads it back as exactly
 * one unchanged argument. The cases include embedded quotes, text that tries to inject another
 * switch, a trailing backslash, backslashes before a quote and the empty string.
 */
#include "platform/CommandLine.h"

#include "QStringPrinting.h"

#include <gtest/gtest.h>

namespace {

// Whatever a device name holds, quoting it yields exactly one argument that reads back unchanged.
TEST(QuoteArgument, OutsideTextStaysOneArgument) {
    const QStringList names = {
        QStringLiteral("HID Keyboard Device"),
        QStringLiteral("Intel(R) Ethernet \"Connection\""),
        QStringLiteral("x\" /devicedisablewake \"other"),
        QStringLiteral("ends with a backslash\\"),
        QStringLiteral("back\\\\\"slashes"),
        QString(),
    };
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        // The round trip, rather than the quoted text itself, is what is checked.
        const QStringList args = platform::splitArguments(platform::quoteArgument(name));
        ASSERT_EQ(args.size(), 1);
        EXPECT_EQ(args.first(), name);
    }
}

TEST(QuoteArgument, PlainNameIsJustQuoted) {
    EXPECT_EQ(platform::quoteArgument(QStringLiteral("USB Root Hub")), QStringLiteral("\"USB Root Hub\""));
}

}  // namespace
