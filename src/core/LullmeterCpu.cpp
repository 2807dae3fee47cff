// The processor-load counter of the main window and the watch that waits for a quiet processor
// before the energy-save sequence.

#include "common/LogEvent.h"
#include "core/CoreForms.h"
#include "core/Lullmeter.h"
#include "core/MainProgram.h"
#include "core/SharedState.h"
#include "platform/Platform.h"
#include "runtime/ErrorScope.h"

#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>

#include <cmath>
#include <limits>

namespace core {

namespace {
// Only processor instance 0 is read, as a percentage of busy time; FIRST_initCPU registers it once
// and processorSample reads it on each call.
const QString kProcessorCounter = QStringLiteral("\\Processor(0)\\% Processor Time");
// A rounded reading at or below this counts as quiet, both in CHECKCPU and in each Timer11 tick.
constexpr int kQuietPercent = 5;
// Timer11 ticks in a row that must be quiet; a single busy tick sets the run back to zero.
constexpr int kQuietSamplesToEnd = 60;
// Ticks of the whole watch before the shutdown is forced: 1800 ticks of kWatchTick_ms (1000) are
// the thirty minutes named in the log entry.
constexpr int kLongestWatch = 1800;
constexpr int kPauseBeforeWatch_ms = 10000;
constexpr int kPauseBeforeShutdown_ms = 5000;
constexpr int kWatchTick_ms = 1000;
constexpr int kMeterMaximum = 100;

const QString kDelayedText = QStringLiteral("Shutdown Delayed - CPU Usage");
const QString kStartedText = QStringLiteral("Shutdown Process Started");

// The nearest whole percent, a value exactly halfway going to the even neighbour.
qint16 roundPercent(double value) {
    const double rounded = std::nearbyint(value);
    // The negated test also catches NaN, whose comparisons are all false, so a missing reading
    // throws like an overflow. Example with kQuietPercent 5: 4.5 gives 4 and counts as quiet, 5.5
    // gives 6 and counts as busy.
    if (!(rounded >= std::numeric_limits<qint16>::min() && rounded <= std::numeric_limits<qint16>::max()))
        throw rt::Error{rt::kErrorOverflow, QStringLiteral("Overflow")};
    return static_cast<qint16>(rounded);
}
}  // namespace

void Lullmeter::FIRST_initCPU() {
    auto* cpu = platform::get().cpu;
    CpuQuery = cpu->openQuery();
    CpuCounter = cpu->addCounter(CpuQuery, kProcessorCounter);
    // One collect whose value is discarded, so the query has already been collected once when
    // processorSample first reads it.
    cpu->collect(CpuQuery);
    (void)cpu->value(CpuCounter);
}

void Lullmeter::processorSample() {
    auto* cpu = platform::get().cpu;
    auto& s = state();
    cpu->collect(CpuQuery);
    double value = 0;
    value = cpu->value(CpuCounter);
    // A reading that cannot be rounded is dropped: CpuPercent keeps its previous value, and the
    // meter and label show that value.
    rt::ignoreErrors([&] { s.CpuPercent = roundPercent(value); });
    auto& bar = forms().ENERGYDISPLAY.get();
    bar.PB->setMaximum(kMeterMaximum);
    bar.PB->setValue(s.CpuPercent);
    rt::DoEvents();
    forms().ENERGYDISPLAY.get().Label12->setText(QString::number(s.CpuPercent) + QLatin1Char('%'));
    rt::DoEvents();
}

void Lullmeter::initCPU() {
    auto& bar = forms().ENERGYDISPLAY.get();
    bar.Label1->show();
    bar.Label12->show();
    bar.PB->show();
}

void Lullmeter::CHECKCPU() {
    auto& s = state();
    // The schedule check, activity poll and countdown are stopped first, so that none of them
    // ticks during the DoEvents calls and pauses below.
    Timer3.setInterval(0);
    Timer2.setInterval(0);
    Timer1.setInterval(0);
    // A quiet processor skips the watch and goes straight to the energy-save sequence.
    if (s.CpuPercent <= kQuietPercent) {
        forms().ENERGYDISPLAY.get().Text1->setText(kDelayedText);
        SHUT1();
        return;
    }
    common::LogEvent(platform::EventWarning, common::EventIdGeneral,
                     QStringLiteral("Lullmeter, CPU higher than normal - Lullmeter is waiting for system to return to "
                                    "normal before SHUTDOWN"));
    ENERGYTOP();
    forms().ENERGYDISPLAY.get().Text1->setText(kDelayedText);
    rt::DoEvents();
    // ENERGYTOP has moved the bar to the top and cleared the countdown; after this pause both
    // watch counters start from zero and Timer11 takes one sample per tick.
    rt::Sleep(kPauseBeforeWatch_ms);
    LowCpuSeconds = 0;
    CpuWatchSeconds = 0;
    Timer11.setInterval(kWatchTick_ms);
}

void Lullmeter::Timer11_Timer() {
    // A tick that arrives after the watch was stopped does nothing.
    if (Timer11.interval() == 0) return;
    auto& s = state();
    processorSample();
    if (s.CpuPercent <= kQuietPercent) {
        LowCpuSeconds += 1;
        // The seconds still needed: after the first quiet tick, 60 - 1 shows 59.
        forms().ENERGYDISPLAY.get().Text1->setText(QStringLiteral("CPU Normal - Shutdown in ") +
                                                   QString::number(kQuietSamplesToEnd - LowCpuSeconds) +
                                                   QStringLiteral(" Secs"));
        rt::DoEvents();
    } else {
        forms().ENERGYDISPLAY.get().Text1->setText(kDelayedText);
        LowCpuSeconds = 0;
    }
    // Reached only after kQuietSamplesToEnd quiet ticks in a row; the timer is stopped before the
    // pause, so no tick adds to the counts while the sequence starts.
    if (LowCpuSeconds >= kQuietSamplesToEnd) {
        forms().ENERGYDISPLAY.get().Text1->setText(kStartedText);
        common::LogEvent(platform::EventSuccess, common::EventIdGeneral,
                         QStringLiteral("Lullmeter, CPU has returned to Normal - SHUTDOWN is starting"));
        LowCpuSeconds = 0;
        Timer11.setInterval(0);
        rt::Sleep(kPauseBeforeShutdown_ms);
        SHUT1();
        return;
    }
    // Every tick that did not end the watch counts here, quiet or busy, so a processor that keeps
    // turning busy again still ends the watch after kLongestWatch ticks.
    CpuWatchSeconds += 1;
    if (CpuWatchSeconds >= kLongestWatch) {
        forms().ENERGYDISPLAY.get().Text1->setText(kStartedText);
        common::LogEvent(platform::EventError, common::EventIdGeneral,
                         QStringLiteral("Lullmeter, CPU still HIGH after 30 Minutes - FORCED SHUTDOWN is starting"));
        LowCpuSeconds = 0;
        Timer11.setInterval(0);
        rt::Sleep(kPauseBeforeShutdown_ms);
        CpuWatchSeconds = 0;
        SHUT1();
    }
}

}  // namespace core
