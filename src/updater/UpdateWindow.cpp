/*
 * Runs one update pass in the window's load, step by step with status texts: check the launch
 * argument, centre and show the window, then search, download and install through the platform's
 * update agent. The lists and label are repainted between steps through DoEvents. Every step that
 * fails stores a reason and returns, and failurePath then clears List1, writes the kind's failure
 * entry to the event log and logs the reason. A pass that finds nothing, and one that installs,
 * each writes its own success entry, waits five seconds and calls End.
 */
#include "updater/UpdateWindow.h"

#include "common/LogEvent.h"
#include "platform/LaunchWord.h"
#include "platform/Platform.h"
#include "runtime/Form.h"
#include "runtime/Runtime.h"
#include "updater/UpdaterLog.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <memory>
#include <vector>

namespace updater {

namespace {

// Timer period while the download and install run, and the pause before End.
constexpr int kTickInterval_ms = 1000;
constexpr int kFinalWait_ms = 5000;

const QString kNoUpdates = QStringLiteral("No Updates Required");
const QString kPreparing = QStringLiteral("Preparing to Download Updates");
// The same text for all three kinds.
const QString kDownloading = QStringLiteral("Downloading Windows Security Updates ... Please Wait");
const QString kListing = QStringLiteral("List Downloaded ... Please Wait");
const QString kProcessing = QStringLiteral("Processing Updates to Install:");
const QString kInstalling = QStringLiteral("Installing updates ... Please Wait");
const QString kCriticalError = QStringLiteral("CRITICAL ERROR, FAILED TO UPDATE");

}  // namespace

// The timer is named after the form, as "<form>.Timer1", and calls Timer1_Timer on each tick.
UpdateWindow::UpdateWindow(UpdateKind kind, const UpdateControls& controls)
    : Timer1(controls.form.formName() + QStringLiteral(".Timer1"), [this] { Timer1_Timer(); }),
      m_texts(kindTexts(kind)),
      m_controls(controls) {}

// update comes back here only through its early returns, each of which sets m_failureReason, or
// through a thrown rt::Error, whose number and description become the reason.
void UpdateWindow::Form_Load() {
    checkLaunchArgument();
    try {
        update();
    } catch (const rt::Error& error) {
        m_failureReason = QStringLiteral("error %1: %2").arg(error.number).arg(error.description);
    }
    failurePath();
}

// The arguments must equal the platform's launch argument exactly; anything else logs the kind's
// wrong-argument entry and ends.
void UpdateWindow::checkLaunchArgument() {
    if (platform::get().system->commandLineArguments() == platform::launchArgument()) return;
    common::LogEvent(platform::EventError, common::EventIdGeneral, m_texts.wrongArgument);
    rt::End();
}

void UpdateWindow::update() {
    auto& desktop = *platform::get().desktop;
    rt::Form& form = m_controls.form;
    // Centres the window in twips; on a 28800-twip screen a 7200-twip form goes to left 10800.
    form.moveTw((rt::pixelsToTwips(desktop.screenWidthPx()) - form.widthTw()) / 2,
                (rt::pixelsToTwips(desktop.screenHeightPx()) - form.heightTw()) / 2);
    showRequest();
    rt::DoEvents();

    platform::UpdateAgent& agent = *platform::get().updates;
    const std::unique_ptr<platform::UpdateSession> session = agent.createSession();
    // Without a session the reason is "no update agent", plus the agent's explanation when it
    // gives one.
    if (!session) {
        const QString why = agent.whyMissing();
        m_failureReason = why.isEmpty() ? QStringLiteral("no update agent") : QStringLiteral("no update agent: ") + why;
        return;
    }
    setStatus(m_texts.searching);

    // The download collection holds the search result's own updates, so a download shows in
    // the result.
    std::vector<platform::Update> result;
    // The search fills result; an empty result is not a failure.
    if (!session->search(m_texts.criteria, result)) {
        failedStep(QStringLiteral("the search"), *session);
        return;
    }
    for (const platform::Update& update : result) {
        m_controls.List1.addItem(update.title);
        rt::DoEvents();
    }
    // When the result is empty, noUpdate writes the kind's no-update entry and ends.
    if (result.empty()) noUpdate();

    setStatus(kPreparing);
    setStatus(kDownloading);
    // Timer1 has a one-second interval only while the download runs and is set back to 0 after it.
    Timer1.setInterval(kTickInterval_ms);
    const bool downloaded = session->download(result);
    Timer1.setInterval(0);
    if (!downloaded) {
        failedStep(QStringLiteral("the download"), *session);
        return;
    }

    setStatus(kListing);
    // The isDownloaded flags read here are those on result after download.
    for (const platform::Update& update : result) {
        if (update.isDownloaded) m_controls.List2.addItem(update.title);
        rt::DoEvents();
    }

    std::vector<platform::Update> toInstall;
    setStatus(kProcessing);
    m_controls.Text1.setText(kProcessing);
    // List2 is cleared and filled again with the same titles while the install list is built; only
    // downloaded updates go into toInstall.
    m_controls.List2.clear();
    rt::DoEvents();
    for (const platform::Update& update : result) {
        if (update.isDownloaded) {
            m_controls.List2.addItem(update.title);
            toInstall.push_back(update);
        }
        rt::DoEvents();
    }

    setStatus(kInstalling);
    Timer1.setInterval(kTickInterval_ms);
    const bool installed = session->install(toInstall);
    Timer1.setInterval(0);
    if (!installed) {
        failedStep(QStringLiteral("the install"), *session);
        return;
    }

    common::LogEvent(platform::EventSuccess, common::EventIdGeneral, m_texts.done);
    waitFiveSeconds();
    rt::End();
}

// Adds "No Updates Required" as the only line of List1, since the search result was empty.
void UpdateWindow::noUpdate() {
    setStatus(kNoUpdates);
    m_controls.List1.addItem(kNoUpdates);
    // The driver kind waits five seconds before its log entry; the other two log first and then
    // wait.
    if (m_texts.pauseBeforeNoUpdateEntry) waitFiveSeconds();
    common::LogEvent(platform::EventSuccess, common::EventIdGeneral, m_texts.noUpdate);
    if (!m_texts.pauseBeforeNoUpdateEntry) waitFiveSeconds();
    rt::End();
}

// For example "the download failed: <agent text>", or just "the download failed" when the session
// gives no text.
void UpdateWindow::failedStep(const QString& step, const platform::UpdateSession& session) {
    const QString why = session.lastError();
    m_failureReason = why.isEmpty() ? step + QStringLiteral(" failed") : step + QStringLiteral(" failed: ") + why;
}

void UpdateWindow::failurePath() {
    m_controls.List1.clear();
    m_controls.List1.addItem(kCriticalError);
    common::LogEvent(platform::EventError, common::EventIdGeneral, m_texts.failure);
    // The entry's text is fixed; whoever reads the entries where they are printed (the demo's
    // terminal, the service's own log) learns the cause from the line beside it.
    if (!m_failureReason.isEmpty()) qCWarning(lcUpdater).noquote() << "reason:" << m_failureReason;
    rt::End();
}

void UpdateWindow::Timer1_Timer() {
    rt::DoEvents();
    showRequest();
    rt::DoEvents();
}

// Only the first call applies the start-up window style: hidden shows nothing and minimized-focus
// minimizes.
void UpdateWindow::showRequest() {
    rt::Form& form = m_controls.form;
    if (!m_showRequested) {
        m_showRequested = true;
        switch (platform::get().system->startupWindowStyle()) {
            case platform::StyleHidden:
                return;
            case platform::StyleMinimizedFocus:
                form.showMinimized();
                return;
            default:
                break;
        }
    }
    // Every later call, such as one from a timer tick, shows the window normally, whatever the
    // start-up style.
    form.show();
}

// DoEvents right after the change lets the label repaint before the next step.
void UpdateWindow::setStatus(const QString& text) {
    m_controls.Label1.setText(text);
    rt::DoEvents();
}

// Events are handled before and after the sleep so the window is up to date during the pause.
void UpdateWindow::waitFiveSeconds() {
    rt::DoEvents();
    rt::Sleep(kFinalWait_ms);
    rt::DoEvents();
}

}  // namespace updater
