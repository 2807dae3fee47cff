#include "maintenance/Maint.h"

#include "platform/Platform.h"
#include "runtime/ErrorScope.h"

#include <QCloseEvent>
#include <QPointer>

#include <cmath>
#include <limits>

namespace maintenance {

namespace {
const QString kProcessorCounter = QStringLiteral("\\Processor(0)\\% Processor Time");
constexpr int kTimer1_ms = 1000;
constexpr int kMeterMaximum = 1000;
constexpr int kMeterPerPercent = 10;

// The nearest whole percent, a value exactly halfway going to the even neighbour.
int roundPercent(double value) {
    const double rounded = std::nearbyint(value);
    if (!(rounded >= std::numeric_limits<qint16>::min() && rounded <= std::numeric_limits<qint16>::max()))
        throw rt::Error{rt::kErrorOverflow, QStringLiteral("Overflow")};
    return int(rounded);
}
}  // namespace

Maint::Maint() : DesignedForm(QStringLiteral("Maint")) {}

Maint::~Maint() = default;

void Maint::Form_Load() {
    auto* cpu = platform::get().cpu;
    m_frame = 0;
    Image1->setPixmap(Image2->pixmap());
    moveTw(0, 0);
    show();
    Timer1.setInterval(kTimer1_ms);
    CpuQuery = cpu->openQuery();
    CpuCounter = cpu->addCounter(CpuQuery, kProcessorCounter);
    cpu->collect(CpuQuery);
    (void)cpu->value(CpuCounter);
}

void Maint::Form_Unload() {
    // The window is deleted only at the next event pump: its timer must not show it again before.
    Timer1.setInterval(0);
}

void Maint::closeEvent(QCloseEvent* event) { event->ignore(); }

void Maint::Timer1_Timer() {
    auto* cpu = platform::get().cpu;
    show();
    m_frame = (m_frame + 1) % frames().size();
    Image1->setPixmap(frames()[m_frame]->pixmap());
    int percent = 0;
    cpu->collect(CpuQuery);
    const double value = cpu->value(CpuCounter);
    // A reading beyond the 16-bit percentage leaves it 0; the meter is set all the same.
    rt::ignoreErrors([&] { percent = roundPercent(value); });
    PB->setMaximum(kMeterMaximum);
    PB->setValue(percent * kMeterPerPercent);
    // The events pumped here may unload the window (the service's stop unloads every window).
    const QPointer<Maint> alive(this);
    rt::DoEvents();
    if (!alive) return;
    Label12->setText(QString::number(percent) + QLatin1Char('%'));
    rt::DoEvents();
}

}  // namespace maintenance
