// The store says why a table was not read, and only when its logging category is switched on.

#include "LogCapture.h"
#include "StoreFixture.h"

#include <QFile>

namespace {

using store::ACCDATA;

// Dropping winmain makes READOPTIONS fail. The quiet check runs only when QT_LOGGING_RULES is
// unset, because rules from the environment could turn debug output on.
TEST_F(StoreFixture, FailuresAreLoggedWhenSwitchedOn) {
    exec(QStringLiteral("DROP TABLE winmain"));
    if (!qEnvironmentVariableIsSet("QT_LOGGING_RULES")) {
        LogCapture quiet{QString()};
        ACCDATA::READOPTIONS();
        EXPECT_TRUE(quiet.messages().isEmpty()) << "debug messages are off unless switched on";
    }

    // With debug switched on, three failures are expected in order: the missing table, then for
    // READUSER the missing database file, then userdata being unreadable because nothing is open.
    LogCapture log(QStringLiteral("lullmeter.store.debug=true"));
    ACCDATA::READOPTIONS();
    // The fixture's own connection is closed first, so it no longer holds the file that is about
    // to be deleted.
    m_db.close();
    ASSERT_TRUE(QFile::remove(m_databasePath));
    ACCDATA::READUSER();
    EXPECT_EQ(log.messages().join(u'\n').toStdString(),
              (QStringList{QStringLiteral("lullmeter.store: cannot read table winmain: no such table: winmain "
                                          "Unable to execute statement"),
                           QStringLiteral("lullmeter.store: no settings database at ") + m_databasePath,
                           QStringLiteral("lullmeter.store: cannot read table userdata: the settings database is not "
                                          "open")})
                  .join(u'\n')
                  .toStdString());
}

}  // namespace
