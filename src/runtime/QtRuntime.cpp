#include "runtime/QtRuntime.h"

#include "runtime/RuntimeLog.h"
#include "runtime/Timer.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMessageBox>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <QtGlobal>
#include <cstdio>
#include <cstdlib>

namespace rt {

namespace {

// From a second on, a tick may come up to 5 % early or late, so that the system can bundle its
// wake-ups; the period stays the same. Shorter timers (the watchers) keep their exact time.
constexpr int kCoarseFrom_ms = 1000;
constexpr int kDoEventsAtMost_ms = 50;
constexpr qint64 kMinute_ms = 60000;
// The display shows a new window within milliseconds, a window manager's frame included; one that
// keeps it hidden must not hold the program long.
constexpr qint64 kShowWaitAtMost_ms = 1000;
constexpr unsigned long kShowPoll_ms = 5;
// The window system's own events alone: what shows and paints a window, nothing of the program's.
constexpr QEventLoop::ProcessEventsFlags kWindowSystemOnly =
    QEventLoop::ExcludeUserInputEvents | QEventLoop::ExcludeSocketNotifiers | QEventLoop::X11ExcludeTimers;

// Qt's platform without a window system: the windows are drawn on no screen.
constexpr QLatin1String kNoScreenPlatform{"offscreen"};

QTimer* backendOf(Timer* timer) { return static_cast<QTimer*>(timer->backendData); }

QMessageBox::Icon messageBoxIcon(Icon icon) {
    switch (icon) {
        case Icon::Critical:
            return QMessageBox::Critical;
        case Icon::Question:
            return QMessageBox::Question;
        case Icon::Exclamation:
            return QMessageBox::Warning;
        case Icon::Information:
            return QMessageBox::Information;
        case Icon::None:
            break;
    }
    return QMessageBox::NoIcon;
}

}  // namespace

QtRuntime::QtRuntime() { m_clock.start(); }

QtRuntime::~QtRuntime() {
    if (hasRuntime() && &runtime() == this) setRuntime(nullptr);
}

QDateTime QtRuntime::now() {
    // The clock is read each time, the zone's offset once in each minute of universal time: the C
    // library looks at the zone file on every local-time lookup, which cost more than the whole
    // one-second schedule check. Zones change their offset on a whole minute, so a change of
    // daylight-saving time shows at once and a new zone within a minute.
    const qint64 utc_ms = QDateTime::currentMSecsSinceEpoch();
    const qint64 minute = utc_ms / kMinute_ms;
    if (minute != m_offsetMinute) {
        m_offset_s = QDateTime::fromMSecsSinceEpoch(utc_ms, Qt::LocalTime).offsetFromUtc();
        m_offsetMinute = minute;
    }
    return QDateTime::fromMSecsSinceEpoch(utc_ms, Qt::OffsetFromUTC, m_offset_s);
}

qint64 QtRuntime::tickMs() { return m_clock.elapsed(); }

void QtRuntime::doEvents() {
    // What is pending and what handling it posts in turn (a list lays its new items out, then asks
    // to be painted), as the system's DoEvents empties the queue; a stream of events cannot hold it.
    if (QCoreApplication::instance()) QCoreApplication::processEvents(QEventLoop::AllEvents, kDoEventsAtMost_ms);
}

void QtRuntime::runEventsUntil(const std::function<bool()>& done) {
    if (!QCoreApplication::instance()) {
        qCWarning(lcRuntime, "no event loop to wait in: the wait ends at once");
        return;
    }
    while (!done()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

void QtRuntime::sleep(int ms) {
    if (ms > 0) QThread::msleep(static_cast<unsigned long>(ms));
}

void QtRuntime::paintNow(QWidget& window) {
    if (!QCoreApplication::instance() || !window.isVisible()) return;
    // X shows a window some time after the request, and Qt paints nothing before it is shown: a
    // window shown just before one DoEvents may still be waiting for the display then.
    QElapsedTimer waited;
    waited.start();
    QCoreApplication::processEvents(kWindowSystemOnly);
    while (!window.testAttribute(Qt::WA_Mapped) && window.isVisible() && waited.elapsed() < kShowWaitAtMost_ms) {
        QThread::msleep(kShowPoll_ms);
        QCoreApplication::processEvents(kWindowSystemOnly);
    }
    window.repaint();
    // The painted picture reaches the display when the connection is next flushed.
    QCoreApplication::processEvents(kWindowSystemOnly);
}

void QtRuntime::end(int exitStatus) {
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(exitStatus);
}

Answer QtRuntime::messageBox(const MessageBoxRequest& request) {
    if (!hasScreen()) {
        // A box nobody can see would wait for ever. Its words go where whoever started the program
        // reads them; a question nobody answered changes nothing.
        std::fprintf(stderr, "%s: %s\n", qUtf8Printable(QFileInfo(QCoreApplication::applicationFilePath()).fileName()),
                     qUtf8Printable(request.text));
        std::fflush(stderr);
        return request.buttons == Buttons::YesNo ? Answer::No : Answer::Ok;
    }
    const QString title = request.title.isEmpty() ? QCoreApplication::applicationName() : request.title;
    const QMessageBox::StandardButtons buttons =
        request.buttons == Buttons::YesNo ? (QMessageBox::Yes | QMessageBox::No) : QMessageBox::Ok;
    QMessageBox box(messageBoxIcon(request.icon), title, request.text, buttons);
    const int result = box.exec();
    if (request.buttons == Buttons::Ok) return Answer::Ok;
    return result == QMessageBox::Yes ? Answer::Yes : Answer::No;
}

bool QtRuntime::hasScreen() { return QGuiApplication::platformName() != kNoScreenPlatform; }

void QtRuntime::timerArmed(Timer* timer) {
    QTimer* q = backendOf(timer);
    if (!q) {
        q = new QTimer;
        QObject::connect(q, &QTimer::timeout, q, [timer, q] {
            // The first tick of a woken timer came at once; the next ones keep its interval.
            if (q->interval() != timer->interval()) q->setInterval(timer->interval());
            // processEvents inside its own handler may deliver this timer again: it waits its turn.
            if (!timer->mayFire()) return;
            // Qt never delivers a timer again inside its own activation; registered afresh, it can
            // tick inside another handler's event pump while this one waits (Timer::mayFire). Its
            // period runs from the start of this tick.
            q->start();
            try {
                timer->fire();
            } catch (const Error& e) {
                // Must not unwind through the event loop; the fault is reported, the program goes on.
                qCCritical(lcRuntime, "unhandled error %d in timer handler: %s", e.number,
                           qUtf8Printable(e.description));
            }
        });
        timer->backendData = q;
    }
    q->setTimerType(timer->interval() >= kCoarseFrom_ms ? Qt::CoarseTimer : Qt::PreciseTimer);
    q->start(timer->interval());  // start() on an active QTimer restarts its period
}

void QtRuntime::timerWoken(Timer* timer) {
    timerArmed(timer);
    backendOf(timer)->start(0);
}

void QtRuntime::timerStopped(Timer* timer) {
    if (QTimer* q = backendOf(timer)) q->stop();
}

void QtRuntime::timerDestroyed(Timer* timer) {
    QTimer* q = backendOf(timer);
    if (!q) return;
    timer->backendData = nullptr;
    q->stop();
    q->disconnect();
    // Destroyed from inside its own handler: the QTimer is still emitting timeout.
    if (timer->running())
        q->deleteLater();
    else
        delete q;
}

}  // namespace rt
