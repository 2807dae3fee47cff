#include "console/ScanPlanEditor.h"

#include "console/ConsoleForms.h"
#include "console/ConsoleMessages.h"
#include "console/ReleaseCheckBox.h"
#include "core/Lullmeter.h"
#include "platform/Platform.h"
#include "runtime/Form.h"
#include "store/ACCDATA.h"

#include <QPushButton>
#include <array>

namespace console {

namespace {

constexpr int kUnloadAfter_ms = 10;

// The columns of a day's row from left to right, with the code each stands for.
constexpr std::array<store::ScanTypeCode, 3> kColumns = {store::ScanTypeCode::NoScan, store::ScanTypeCode::Quick,
                                                         store::ScanTypeCode::Full};

// The box of day d (Monday 0) and column c: numbered 3d+1 .. 3d+3 from left to right.
ReleaseCheckBox* box(rt::Form& window, int day, int column) {
    return window.findChild<ReleaseCheckBox*>(QStringLiteral("Check%1").arg(3 * day + column + 1));
}

}  // namespace

ScanPlanEditor::ScanPlanEditor(rt::Form& window, const ScanPlanKind& kind) : m_window(window), m_kind(kind) {
    for (int day = 0; day < store::kDaysInWeek; ++day) {
        for (int column = 0; column < int(kColumns.size()); ++column) {
            const store::ScanTypeCode code = kColumns[column];
            QObject::connect(box(window, day, column), &ReleaseCheckBox::toggledByUser, &window,
                             [this, day, code] { boxReleased(day, code); });
        }
    }
    QObject::connect(window.findChild<QPushButton*>(QStringLiteral("Command1")), &QPushButton::clicked, &window,
                     [this] { Command1_Click(); });
    QObject::connect(window.findChild<QPushButton*>(QStringLiteral("Command2")), &QPushButton::clicked, &window,
                     [this] { Command2_Click(); });
}

void ScanPlanEditor::load() {
    m_kind.read();
    SETconfig();
    auto* desktop = platform::get().desktop;
    m_window.moveTw((rt::pixelsToTwips(desktop->screenWidthPx()) - m_window.widthTw()) / 2,
                    (rt::pixelsToTwips(desktop->screenHeightPx()) - m_window.heightTw()) / 2);
    m_window.show();
    m_window.activateWindow();
}

void ScanPlanEditor::SETconfig() {
    const store::ScanPlan& plan = store::settings().*m_kind.plan;
    for (int day = 0; day < store::kDaysInWeek; ++day) {
        // A code that is none of the three leaves the row as it is.
        const auto column = std::find(kColumns.begin(), kColumns.end(), plan[day]);
        if (column == kColumns.end()) continue;
        for (int c = 0; c < int(kColumns.size()); ++c)
            box(m_window, day, c)->setChecked(kColumns.begin() + c == column);
    }
}

void ScanPlanEditor::boxReleased(int day, store::ScanTypeCode code) {
    // The released box keeps its tick even when the click took it away: a row is never left empty.
    for (int c = 0; c < int(kColumns.size()); ++c) box(m_window, day, c)->setChecked(kColumns[c] == code);
    (store::settings().*m_kind.plan)[day] = code;
}

void ScanPlanEditor::Command1_Click() {
    m_kind.save();
    // The plan stays in memory as clicked and is in force for this run, whether stored or not.
    if (!store::ACCDATA::saved()) reportFailedSave(&m_window, m_kind.notSaved, m_kind.notSavedLog);
    backToConsole();
}

void ScanPlanEditor::closedWithoutSave() {
    // Nothing is stored: the plan in memory goes back to what the store holds.
    m_kind.read();
    backToConsole();
}

void ScanPlanEditor::backToConsole() {
    m_window.hide();
    // The administration window opened this one and stays loaded, hidden, until it comes back.
    Admin* console = forms().Admin.ifLoaded();
    if (!console) return;
    console->show();
    (console->*m_kind.unloadTimer).setInterval(kUnloadAfter_ms);
}

void ScanPlanEditor::Command2_Click() { messageOver(&m_window, m_kind.settingsMessage, rt::Icon::None); }

}  // namespace console
