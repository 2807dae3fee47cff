// The service state texts as the installation and the removal show them.

#include "MainWindowFixture.h"

#include "core/SERVICE.h"

namespace {

// The table covers states 1 to 7 and the values on either side of them. States 0, 8 and -1 must
// all give the empty text, so a state out of range shows nothing instead of failing.
TEST(ServiceStatus, StateTextsAsTheRemovalShowsThem) {
    const struct {
        int state;
        const char* text;
    } cases[] = {
        {0, ""},
        {1, "Stopped"},
        {2, "Start Pending"},
        {3, "Stop Pending"},
        {4, "Running"},
        {5, "Coninue Pending"},
        {6, "Pause Pending"},
        {7, "Paused"},
        {8, ""},
        {-1, ""},
    };
    // Streaming c.state names the failing case.
    for (const auto& c : cases) EXPECT_EQ(core::serviceStateText(c.state), QLatin1String(c.text)) << c.state;
}

using InstallTest = MainWindowFixture;

// The machine name is an empty QString. An absent service gives an empty status. After the same
// service is set to StopPending, the same call returns the new state's text.
TEST_F(InstallTest, ServiceStatusOfAnAbsentServiceIsEmpty) {
    m_machine->setService(QStringLiteral("Lullmeter"), sim::ServiceSetup::Absent);
    EXPECT_EQ(core::ServiceStatus(QString(), QStringLiteral("Lullmeter")), QString());
    m_machine->setService(QStringLiteral("Lullmeter"), sim::ServiceSetup::StopPending);
    EXPECT_EQ(core::ServiceStatus(QString(), QStringLiteral("Lullmeter")), QStringLiteral("Stop Pending"));
}

}  // namespace
