// The CA sweep's watchdog: it counts only while the console runner pumps events between blocks of
// output, and when it fires the run still goes on until the scanner's output closes; only the
// finished entry is left out. A scenario cannot declare the thousands of blocks this takes.

#include "../core/MainWindowFixture.h"

#include "maintenance/Runner.h"
#include "store/Settings.h"

namespace {

constexpr qint64 kSecond_ms = 1000;
const QString kCaScanner =
    QStringLiteral("C:\\Program Files\\CA\\CA Internet Security Suite\\ca anti-virus\\caavcmdscan.exe");
const QString kFinished = QStringLiteral("log 0 110 \"Lullmeter, CA AV 8 Sweep Finished\"");

class CaSweepWatchdogTest : public MainWindowFixture {
protected:
    std::unique_ptr<core::MaintenanceRunner> makeMaintenance() override {
        return std::make_unique<maintenance::Runner>();
    }

    void SetUp() override {
        MainWindowFixture::SetUp();
        store::settings().SweepCa = 1;
    }

    // A scanner that writes one line every `every_ms` for `runs_ms`.
    void declareScanner(qint64 runs_ms, qint64 every_ms) {
        sim::DeclaredProgram scanner;
        scanner.path = kCaScanner;
        scanner.runs_ms = runs_ms;
        for (qint64 at = every_ms; at <= runs_ms; at += every_ms)
            scanner.timedOutput.push_back({QStringLiteral("scanning"), at});
        m_machine->declareProgram(scanner);
    }

    // The sweep alone, in the progress window; returns how long it took.
    qint64 sweep() {
        core::maintenanceRunner().MAINT_RUN();
        const qint64 start = m_runtime.tickMs();
        core::maintenanceRunner().MAINT_AV();
        return m_runtime.tickMs() - start;
    }
};

TEST_F(CaSweepWatchdogTest, ScannerTalkingPastTheLimitLosesOnlyItsFinishedEntry) {
    constexpr qint64 kRuns_ms = 7400 * kSecond_ms;
    declareScanner(kRuns_ms, kSecond_ms);
    EXPECT_GE(sweep(), kRuns_ms);
    EXPECT_EQ(state().StepTimedOut, 1);
    EXPECT_FALSE(trace().contains(kFinished));
    EXPECT_TRUE(trace().filter(QStringLiteral("Timed out")).isEmpty());
    EXPECT_EQ(main().Timer22.interval(), 0);
}

// A silent pipe holds the thread: the watchdog's tick comes once after each block, however long
// the wait for it was.
TEST_F(CaSweepWatchdogTest, SilentScannerNeverReachesTheLimit) {
    constexpr qint64 kRuns_ms = 3 * 3600 * kSecond_ms;
    declareScanner(kRuns_ms, kRuns_ms / 2);
    EXPECT_GE(sweep(), kRuns_ms);
    EXPECT_EQ(state().StepTimedOut, 0);
    EXPECT_TRUE(trace().contains(kFinished));
}

}  // namespace
