#include "MainWindowFixture.h"

namespace {

// Started from a terminal or a script, or on a display nobody watches, the box alone would tell
// nobody: the same words go to standard error before it, and the program ends failing after it.
TEST(InvalidSwitchTest, IsSaidOnStandardErrorBeforeTheBoxAndTheProgramEndsWithAFailingStatus) {
    ensureTestApplication();
    QTemporaryDir drive;
    PumpHookRuntime runtime;
    rt::setRuntime(&runtime);
    sim::Machine machine(runtime, drive.path());
    platform::install(&machine.platform());
    declareQuietPowercfg(machine);
    machine.setCommandLineArguments(QStringLiteral("-INSTALL"));
    std::string beforeTheBox;
    runtime.setMessageBoxHandler([&](const rt::MessageBoxRequest& request) {
        EXPECT_EQ(request.text, QStringLiteral("Invalid command option"));
        beforeTheBox = ::testing::internal::GetCapturedStderr();
        return rt::Answer::Ok;
    });
    int status = -1;
    runtime.setEndHandler([&](int exitStatus) { status = exitStatus; });
    QStringList calls;
    ::testing::internal::CaptureStderr();
    EXPECT_THROW(core::startMainProgram(std::make_unique<RecordingMaintenance>(calls),
                                        std::make_unique<RecordingConsole>(calls)),
                 rt::ProgramEnded);
    EXPECT_EQ(beforeTheBox, "lullmeter: Invalid command option\n");
    EXPECT_EQ(status, 2);
    core::stopMainProgram();
    platform::install(nullptr);
}

}  // namespace
