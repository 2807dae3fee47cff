#include "console/SchedulePage.h"

#include "console/ConsoleMessages.h"
#include "console/ReleaseCheckBox.h"
#include "store/ACCDATA.h"
#include "store/Settings.h"

#include <QRegularExpression>
#include <QScrollBar>
#include <optional>

namespace console {

namespace {

constexpr int kHourBase = 24;
constexpr int kMinuteBase = 60;
constexpr int kDayColumnWidthTw = 2500;
constexpr int kTwipsPerPixel = 15;
constexpr qint16 kNobodyLoggedIn = 1;
constexpr qint16 kOutOfHours = 2;

const QStringList kDayNames{QStringLiteral("Monday"),   QStringLiteral("Tuesday"), QStringLiteral("Wednesday"),
                            QStringLiteral("Thursday"), QStringLiteral("Friday"),  QStringLiteral("Saturday"),
                            QStringLiteral("Sunday")};
const QString kStartCaption = QStringLiteral("Start Schedule - ");
const QString kFinishCaption = QStringLiteral("Finish Schedule - ");
const QString kNotEdited = QStringLiteral("--");
const QString kFactoryStart = QStringLiteral("19:00");
const QString kFactoryFinish = QStringLiteral("05:00");

const QString kScheduleNotSaved = QStringLiteral("The schedule could not be saved in the settings database");
const QString kScheduleNotSavedLog = QStringLiteral("Lullmeter, Console, Schedule Not Saved");
const QString kSwitchNotSaved = QStringLiteral("The scheduler setting could not be saved in the settings database");
const QString kSwitchNotSavedLog = QStringLiteral("Lullmeter, Console, Scheduler Setting Not Saved");

// A stored time that the spinners can show: two-digit hour 00 to 23, colon, two-digit minute 00 to 59.
bool isShowableTime(const QString& time) {
    static const QRegularExpression pattern(QStringLiteral("^([01][0-9]|2[0-3]):[0-5][0-9]$"));
    return pattern.match(time).hasMatch();
}

// The time the editor shows for a stored time. One that the spinners cannot show (not "HH:MM", as
// after a start at which the schedule could not be read) starts them at the factory time; it is
// replaced only when the administrator moves a spinner of that time.
QString shownTime(const QString& stored, const QString& factory) { return isShowableTime(stored) ? stored : factory; }

// A security code read as a number; none for a text that is not one.
std::optional<double> codeNumber(const QString& code) {
    bool ok = false;
    const double value = code.trimmed().toDouble(&ok);
    return ok ? std::optional<double>(value) : std::nullopt;
}

QString twoDigits(int number) { return QStringLiteral("%1").arg(number, 2, 10, QLatin1Char('0')); }

}  // namespace

SchedulePage::SchedulePage(QWidget* parent) : QGroupBox(parent) {
    setupUi(this);
    connect(GRID1, &QTableWidget::cellClicked, this, [this] { GRID1_Click(); });
    for (const Spinner& spinner : spinners()) {
        connect(spinner.bar, &QScrollBar::valueChanged, this, [this, spinner] { spinnerChanged(spinner); });
    }
    connect(Check8, &ReleaseCheckBox::toggledByUser, this, [this] { Check8_Click(); });
    connect(Check9, &ReleaseCheckBox::toggledByUser, this, [this] { Check9_Click(); });
    connect(Check1, &ReleaseCheckBox::toggledByUser, this, [this] { Check1_Click(); });
    connect(Check2, &ReleaseCheckBox::toggledByUser, this, [this] { Check2_Click(); });
    connect(Check19, &ReleaseCheckBox::toggledByUser, this, [this] { Check19_Click(); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
}

QList<SchedulePage::Spinner> SchedulePage::spinners() const {
    return {{VScroll1, Text1, kHourBase},
            {VScroll2, Text3, kMinuteBase},
            {VScroll3, Text5, kHourBase},
            {VScroll4, Text7, kMinuteBase}};
}

void SchedulePage::prepare() {
    GRID1->setRowCount(int(kDayNames.size()));
    GRID1->setColumnCount(1);
    GRID1->setColumnWidth(0, kDayColumnWidthTw / kTwipsPerPixel);
    for (int row = 0; row < kDayNames.size(); ++row) GRID1->setItem(row, 0, new QTableWidgetItem(kDayNames[row]));
    for (const Spinner& spinner : spinners()) spinner.bar->setRange(0, spinner.N + 1);
    Check1->setChecked(false);
    Check2->setChecked(false);
    for (QLineEdit* box : {Text10, Text1, Text3, Text5, Text7}) box->clear();
    Check8->setChecked(false);
    Check9->setChecked(false);
    const bool weekendOff = store::settings().WeekendOff == 1;
    Check1->setChecked(weekendOff);
    Check2->setChecked(!weekendOff);
}

void SchedulePage::GRID1_Click() {
    SAVEDATA();
    for (const Spinner& spinner : spinners()) spinner.bar->setEnabled(true);
    const QTableWidgetItem* cell = GRID1->currentItem();
    const int day = cell ? int(kDayNames.indexOf(cell->text())) : -1;
    if (day < 0) return;
    const QString& name = kDayNames[day];
    const store::DaySchedule& stored = store::settings().WeekSchedule.day(store::Weekday(day));

    Text4->setText(kStartCaption + name);
    Text8->setText(kFinishCaption + kDayNames[(day + 1) % kDayNames.size()]);
    Text10->setText(name);
    const QString start = shownTime(stored.Start, kFactoryStart);
    const QString finish = shownTime(stored.Finish, kFactoryFinish);
    Text1->setText(start.left(2));
    Text3->setText(start.right(2));
    Text5->setText(finish.left(2));
    Text7->setText(finish.right(2));
    // A code that is not a number ticks neither box: it is kept until the administrator picks one.
    const std::optional<double> code = codeNumber(stored.Security);
    Check8->setChecked(code && *code == kNobodyLoggedIn);
    Check9->setChecked(code && *code != kNobodyLoggedIn);

    if (store::settings().WeekendOff == 1) {
        const bool startInWeekend = day == store::Saturday || day == store::Sunday;
        const bool finishInWeekend = day == store::Friday || day == store::Saturday;
        for (const Spinner& spinner : spinners()) {
            if (isStartSpinner(spinner) ? startInWeekend : finishInWeekend) {
                spinner.box->setText(kNotEdited);
                spinner.bar->setEnabled(false);
            }
        }
    }
    for (const Spinner& spinner : spinners()) {
        if (spinner.box->text() != kNotEdited) spinner.bar->setValue(spinner.N - spinner.box->text().toInt());
    }
    // Setting the spinners to the stored times is no edit.
    m_startEdited = false;
    m_finishEdited = false;
}

void SchedulePage::spinnerChanged(const Spinner& spinner) {
    // The range ends one past each end, so that both arrows and both ends of the thumb wrap.
    if (spinner.bar->value() == spinner.N + 1) spinner.bar->setValue(1);
    if (spinner.bar->value() == 0) spinner.bar->setValue(spinner.N);
    spinner.box->setText(twoDigits(spinner.N - spinner.bar->value()));
    (isStartSpinner(spinner) ? m_startEdited : m_finishEdited) = true;
}

bool SchedulePage::isStartSpinner(const Spinner& spinner) const { return spinner.box == Text1 || spinner.box == Text3; }

void SchedulePage::SAVEDATA() {
    auto& week = store::settings().WeekSchedule;
    for (int day = 0; day < kDayNames.size(); ++day) {
        if (Text10->text() != kDayNames[day]) continue;
        store::DaySchedule& stored = week.day(store::Weekday(day));
        // A time whose spinners were not moved is committed as stored: one the spinners cannot show
        // is shown as the factory time, which must not replace it unseen.
        const QString start = m_startEdited ? Text1->text() + Text2->text() + Text3->text() : stored.Start;
        const QString finish = m_finishEdited ? Text5->text() + Text6->text() + Text7->text() : stored.Finish;
        const std::optional<double> code = codeNumber(stored.Security);
        if (start == stored.Start && finish == stored.Finish && code && *code == DaySecurity) continue;
        // A time of which either box shows "--" belongs to the weekend rule and is never changed.
        if (!start.contains(kNotEdited)) stored.Start = start;
        if (!finish.contains(kNotEdited)) stored.Finish = finish;
        if (DaySecurity != 0) stored.Security = QString::number(DaySecurity);
        storeSchedule();
    }
    DaySecurity = 0;
    for (QLineEdit* box : {Text10, Text1, Text3, Text5, Text7}) box->clear();
    Check8->setChecked(false);
    Check9->setChecked(false);
}

void SchedulePage::storeSchedule() {
    store::ACCDATA::SAVESCHEDULE();
    if (!store::ACCDATA::saved()) reportFailedSave(window(), kScheduleNotSaved, kScheduleNotSavedLog);
}

void SchedulePage::Check8_Click() {
    Check8->setChecked(true);
    Check9->setChecked(false);
    DaySecurity = kNobodyLoggedIn;
}

void SchedulePage::Check9_Click() {
    Check8->setChecked(false);
    Check9->setChecked(true);
    DaySecurity = kOutOfHours;
}

void SchedulePage::Check1_Click() {
    store::settings().WeekendOff = 1;
    Check1->setChecked(true);
    Check2->setChecked(false);
    storeSchedule();
    emptyEditor();
    window()->unsetCursor();
}

void SchedulePage::Check2_Click() {
    store::settings().WeekendOff = 0;
    Check1->setChecked(false);
    Check2->setChecked(true);
    storeSchedule();
    emptyEditor();
    window()->unsetCursor();
}

void SchedulePage::emptyEditor() {
    for (QLineEdit* box : {Text10, Text1, Text3, Text5, Text7}) box->clear();
    Check8->setChecked(false);
    Check9->setChecked(false);
}

void SchedulePage::Check19_Click() {
    store::settings().SchedulerOff = Check19->isChecked() ? 0 : 1;
    store::ACCDATA::SAVEENERGYSCHEDULE();
    if (!store::ACCDATA::saved()) reportFailedSave(window(), kSwitchNotSaved, kSwitchNotSavedLog);
    SetScheduleEditorEnabled();
}

void SchedulePage::SetScheduleEditorEnabled() {
    const bool enabled = store::settings().SchedulerOff != 1;
    GRID1->setEnabled(enabled);
    for (QLineEdit* box : {Text1, Text2, Text3, Text4, Text5, Text6, Text7, Text8, Text9, Text10})
        box->setEnabled(enabled);
    for (QCheckBox* box : {Check1, Check2, Check8, Check9}) box->setEnabled(enabled);
    // A spinner of a time under the weekend rule stays disabled: "--" is never edited.
    for (const Spinner& spinner : spinners()) spinner.bar->setEnabled(enabled && spinner.box->text() != kNotEdited);
}

void SchedulePage::Command1_Click() {
    window()->setCursor(Qt::WaitCursor);
    Text4->setText(kStartCaption);
    Text8->setText(kFinishCaption);
    auto& s = store::settings();
    s.WeekSchedule = store::WeeklySchedule::factory();
    s.WeekendOff = 0;
    Check2->setChecked(true);
    Check1->setChecked(false);
    store::ACCDATA::SAVESCHEDULE();
    const bool saved = store::ACCDATA::saved();
    emptyEditor();
    window()->unsetCursor();
    Command1->setEnabled(false);
    if (!saved) reportFailedSave(window(), kScheduleNotSaved, kScheduleNotSavedLog);
}

void SchedulePage::watchFactorySchedule() {
    Command1->setEnabled(store::settings().WeekSchedule != store::WeeklySchedule::factory());
}

}  // namespace console
