// What the core calls in the libraries built on it: the maintenance runner and the console.

#include "MainWindowFixture.h"

#include "runtime/Menu.h"
#include "runtime/Registry.h"

namespace {

using UpperLibrariesTest = MainWindowFixture;

// Looks the item up by its registered name and runs its click handler, as choosing it from the
// tray menu would.
void choose(const char* item) { rt::Registry::instance().menuItem(QLatin1String(item))->onClick(); }

// Every message box is answered Yes, so RPCM runs the whole maintenance sequence, in this order,
// before loading the virus warning.
TEST_F(UpperLibrariesTest, TrayCommandsHandOverToTheMaintenanceAndTheConsole) {
    m_runtime.setMessageBoxHandler([](const rt::MessageBoxRequest&) { return rt::Answer::Yes; });
    choose("RPCM");
    EXPECT_EQ(m_upperCalls,
              (QStringList{QStringLiteral("MAINT_RUN"), QStringLiteral("MAINT_UPDATES"), QStringLiteral("MAINT_AV"),
                           QStringLiteral("MAINT_WIN"), QStringLiteral("loadVirusWarn")}));
    m_upperCalls.clear();
    choose("CONFIG1");
    EXPECT_EQ(m_upperCalls, QStringList{QStringLiteral("loadLogin")});
}

// The fixture is not used because the program must not start. startMainProgram dies when either
// library is null, and each message is matched as a regular expression.
TEST(MainProgramDeathTest, DoesNotStartWithoutTheLibrariesAboveTheCore) {
    QStringList calls;
    EXPECT_DEATH(core::startMainProgram(nullptr, std::make_unique<RecordingConsole>(calls)),
                 "cannot start without its maintenance runner");
    EXPECT_DEATH(core::startMainProgram(std::make_unique<RecordingMaintenance>(calls), nullptr),
                 "cannot start without its maintenance runner and console");
}

}  // namespace
