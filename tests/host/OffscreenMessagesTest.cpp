// The headless program's Qt platform has no window system and says so at each raise: those lines
// stay out of the service's journal, and nothing else does.
#include "LogCapture.h"
#include "platform/linux/OffscreenMessages.h"

#include <gtest/gtest.h>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QWidget>

namespace {

Q_LOGGING_CATEGORY(lcProgramsOwn, "lullmeter.offscreentest")

TEST(OffscreenMessages, QtsExcusesForTheMissingWindowSystemGoAndEveryOtherMessageStays) {
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("offscreen"));
    LogCapture capture(QStringLiteral("lullmeter.offscreentest.debug=true"));
    linuxbackend::quietOffscreenPlatform();
    linuxbackend::quietOffscreenPlatform();  // twice is once

    QWidget window;
    window.show();
    window.raise();
    window.setWindowOpacity(0.5);
    qCWarning(lcProgramsOwn, "the program's own warning");
    qCDebug(lcProgramsOwn, "a debug line switched on");
    qWarning("QSqlDatabase: QSQLITE driver not loaded");

    const QStringList messages = capture.messages();
    EXPECT_TRUE(messages.filter(QStringLiteral("does not support")).isEmpty()) << messages.join(u'\n').toStdString();
    EXPECT_EQ(messages, (QStringList{QStringLiteral("lullmeter.offscreentest: the program's own warning"),
                                     QStringLiteral("lullmeter.offscreentest: a debug line switched on"),
                                     QStringLiteral("default: QSqlDatabase: QSQLITE driver not loaded")}));
}

}  // namespace
