// The scheduler's main loop: the one-second schedule check, the ten-minute countdown, the activity
// poll and the thirty-minute delay.

#include "common/DateText.h"
#include "common/LogEvent.h"
#include "core/CoreForms.h"
#include "core/Intervals.h"
#include "core/Lullmeter.h"
#include "core/MOUSEKEY.h"
#include "core/MainProgram.h"
#include "core/Schedule.h"
#include "core/SharedState.h"
#include "platform/Platform.h"
#include "runtime/ErrorScope.h"
#include "store/Settings.h"

#include <QLabel>
#include <QLineEdit>

namespace core {

namespace {
// The 600 countdown ticks make up the ten-minute countdown that ends in CHECKCPU.
constexpr int kCountdownLength = 600;
// At tick 570, thirty ticks before the end, the notice bar is moved to the centre of the screen.
constexpr int kCentreAt = kCountdownLength - 30;
// Tested before the count is raised, so the start entry is logged on the tick that takes the count
// from 599 to 600.
constexpr int kStartEntryFrom = kCountdownLength - 1;
// ClockSeconds runs from 1 to 60: when a tick raises it to 61 it becomes 1 and ClockMinutes goes
// up by one, so after 61 ticks the clock reads 1 minute 1 second.
constexpr int kClockWrap = 61;
// Timer12 ticks in one user delay, the thirty minutes of the delay.
constexpr int kDelayLength = 1800;
}  // namespace

void Lullmeter::Timer1_Timer() {
    auto& s = state();
    auto& settings = store::settings();
    // The shutdown watch is rearmed on every tick, even when the scheduler is off or this timer is
    // stopped.
    rearmShutdownWatch();
    if (Timer1.interval() == 0 || settings.SchedulerOff == 1) return;
    // Restores the normal interval where another one was set, such as kAfterPowerOffRequest_ms
    // after a power-off request.
    Timer1.setInterval(kScheduleCheck_ms);
    CreateIcon();
    ONIcon();
    s.ClockSeconds = 0;
    s.ClockMinutes = 0;
    s.CountdownSeconds = 0;
    bool inside = false;
    // Outside the scheduled period nothing more happens until the next check; inside it the bar
    // and meter appear, and the schedule check hands over to the activity poll and the countdown.
    inside = insidePeriod(rt::Now(), settings.WeekSchedule, settings.WeekendOff);
    if (!inside) return;
    s.CountdownSeconds = 0;
    forms().ENERGYDISPLAY.get();
    initCPU();
    OFFIcon();
    Timer1.setInterval(0);
    Timer2.setInterval(kActivityPoll_ms);
    Timer3.setInterval(kCountdownTick_ms);
}

void Lullmeter::Timer3_Timer() {
    auto& s = state();
    auto& settings = store::settings();
    if (settings.SchedulerOff == 1) return;
    if (Timer3.interval() == 0) {
        Timer2.setInterval(0);
        return;
    }
    processorSample();
    CreateIcon();
    auto& bar = forms().ENERGYDISPLAY.get();
    // The two images and the tray icon alternate on each tick, so the bar blinks once per tick.
    if (!bar.Image1->isHidden()) {
        bar.Image2->show();
        bar.Image1->hide();
        OFFIcon();
    } else {
        bar.Image2->hide();
        bar.Image1->show();
        ONIcon();
    }
    if (s.CountdownSeconds >= kStartEntryFrom)
        common::LogEvent(
            platform::EventSuccess, common::EventIdGeneral,
            QStringLiteral("Scheduled Maintenance and Energy Saving Starting - ") + common::nowDateTimeText());

    try {
        s.ClockSeconds += 1;
        if (s.ClockSeconds == kClockWrap) {
            s.ClockSeconds = 1;
            s.ClockMinutes += 1;
        }
        s.CountdownText = countdownText(s.ClockMinutes, s.ClockSeconds);
        const QDateTime now = rt::Now();
        if (insidePeriod(now, settings.WeekSchedule, settings.WeekendOff)) {
            // The delay button is usable only while the countdown runs inside the period.
            DS->enabled = true;
            rt::DoEvents();
            s.CountdownSeconds += 1;
            forms().ENERGYDISPLAY.get().Text1->setText(QStringLiteral("Energy Save in - ") + s.CountdownText +
                                                       QStringLiteral(" minutes"));
            // When securityCountsAsOne holds, the sequence starts on this tick without waiting for
            // the countdown; otherwise the bar centres at tick 570 and the processor check starts
            // at 600.
            if (securityCountsAsOne(rt::Now(), settings.WeekSchedule, settings.WeekendOff)) {
                SHUT1();
            } else if (s.CountdownSeconds == kCentreAt) {
                ENERGYCENTRE();
            } else if (s.CountdownSeconds >= kCountdownLength) {
                CHECKCPU();
            }
            return;
        }
        // Having left the period, the countdown is abandoned and the one-second schedule check
        // takes over again.
        if (s.EnergyBarLoaded == 1) forms().ENERGYDISPLAY.unload();
        CreateIcon();
        ONIcon();
        Timer3.setInterval(0);
        Timer2.setInterval(0);
        Timer1.setInterval(kScheduleCheck_ms);
        DS->enabled = false;
    } catch (const rt::Error& error) {
        // A run-time error ends the countdown the same way as leaving the period, after an entry
        // with its description.
        common::LogEvent(
            platform::EventSuccess, common::EventIdGeneral,
            QStringLiteral("TIMER 3 ERROR ") + common::nowDateTimeText() + QLatin1Char(' ') + error.description);
        Timer3.setInterval(0);
        Timer2.setInterval(0);
        Timer1.setInterval(kScheduleCheck_ms);
        DS->enabled = false;
        if (s.EnergyBarLoaded == 1) forms().ENERGYDISPLAY.unload();
    }
}

void Lullmeter::Timer2_Timer() {
    // The activity poll is skipped while the console is open.
    if (store::settings().SchedulerOff == 1 || Timer2.interval() == 0 || state().ConsoleOpen == 1) return;
    CHECKACTIVITY();
}

void Lullmeter::DS_Click() {
    bool refused = false;
    // A Sunday code that is not a number cannot be read as a refusal, so the delay is offered.
    rt::ignoreErrors([&] { refused = codeIsOne(store::settings().WeekSchedule.security(store::Sunday)); });
    // A refusal shows the message and leaves the countdown running untouched.
    if (refused) {
        rt::MsgBox(QStringLiteral("Out of Hours working is not allowed, please see your administrator"),
                   rt::Buttons::YesNo, rt::Icon::None, programTitle());
        return;
    }
    // The tray menu is taken away while the question is open and given back whatever the answer.
    MENOFF();
    const auto answer = rt::MsgBox(QStringLiteral("Are you sure you wish to  Delay the Countdown for 30 Minutes"),
                                   rt::Buttons::YesNo, rt::Icon::None, programTitle());
    if (answer != rt::Answer::Yes) {
        MENON();
        return;
    }
    // The processor watch is stopped too, so a delay chosen during the watch also holds back the
    // shutdown.
    Timer3.setInterval(0);
    Timer2.setInterval(0);
    Timer1.setInterval(0);
    Timer11.setInterval(0);
    if (state().EnergyBarLoaded == 1) forms().ENERGYDISPLAY.unload();
    MENON();
    state().UserDelayed = 1;
    DS->enabled = false;
    common::LogEvent(platform::EventWarning, common::EventIdGeneral,
                     QStringLiteral("Lullmeter, User Delayed Lullmeter, 30 Mins"));
    Timer12.setInterval(kDelayTick_ms);
}

void Lullmeter::Timer12_Timer() {
    if (Timer12.interval() == 0) return;
    auto& s = state();
    // The delay flag and the disabled button are set again on each tick, so they stay set for the
    // whole delay.
    DS->enabled = false;
    s.UserDelayed = 1;
    UserDelaySeconds += 1;
    // After 1800 ticks the counter is zeroed, so a later delay waits the full length again.
    if (UserDelaySeconds < kDelayLength) return;
    s.UserDelayed = 0;
    UserDelaySeconds = 0;
    Timer12.setInterval(0);
    common::LogEvent(platform::EventWarning, common::EventIdGeneral,
                     QStringLiteral("Lullmeter, User Delayed Lullmeter, Countdown Restarted"));
    // The countdown goes on from the counts it had; its first tick checks the period again.
    Timer2.setInterval(kActivityPoll_ms);
    Timer3.setInterval(kCountdownTick_ms);
}

void Lullmeter::ENERGYTOP() {
    auto& s = state();
    s.CountdownSeconds = 0;
    s.ClockSeconds = 0;
    s.ClockMinutes = 0;
    auto& bar = forms().ENERGYDISPLAY.get();
    bar.setHeightTw(NoticeBarForm::kTopHeightTw);
    // Centred across the screen: for a screen 28800 twips wide and a bar 9000 wide, the left edge
    // is 14400 - 4500 = 9900.
    bar.setLeftTw(rt::pixelsToTwips(platform::get().desktop->screenWidthPx()) / 2 - bar.widthTw() / 2);
    bar.setTopTw(0);
    // EnergyBarCentred marks which of the two layouts the bar has; ENERGYCENTRE sets it to 1.
    s.EnergyBarCentred = 0;
}

void Lullmeter::ENERGYCENTRE() {
    auto& bar = forms().ENERGYDISPLAY.get();
    auto* desktop = platform::get().desktop;
    // The bar is hidden before it is resized and moved to the middle of the screen.
    bar.hide();
    bar.setHeightTw(NoticeBarForm::kCentreHeightTw);
    bar.setLeftTw(rt::pixelsToTwips(desktop->screenWidthPx()) / 2 - bar.widthTw() / 2);
    bar.setTopTw(rt::pixelsToTwips(desktop->screenHeightPx()) / 2 - bar.heightTw() / 2);
    state().EnergyBarCentred = 1;
}

}  // namespace core
