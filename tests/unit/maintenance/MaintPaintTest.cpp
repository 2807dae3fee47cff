// The progress window through the pause at the end of the maintenance: nothing paints during it,
// so "Maintenance Complete" must be painted before it, also when no step ran to give the window
// time to be painted while it waited (every option off, as delivered).

#include "../core/MainWindowFixture.h"

#include "maintenance/Runner.h"
#include "store/Settings.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <vector>

namespace {

// Each paint of the status line: when (virtual time) and with which text.
class PaintRecorder : public QObject {
public:
    PaintRecorder(QLabel& label, rt::VirtualRuntime& runtime) : m_label(label), m_runtime(runtime) {
        label.installEventFilter(this);
    }
    struct Paint {
        qint64 at_ms;
        QString text;
    };
    std::vector<Paint> paints;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &m_label && event->type() == QEvent::Paint)
            paints.push_back({m_runtime.tickMs(), m_label.text()});
        return false;
    }

private:
    QLabel& m_label;
    rt::VirtualRuntime& m_runtime;
};

QWidget* topLevel(const QString& name) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == name) return w;
    return nullptr;
}

class MaintPaintTest : public MainWindowFixture {
protected:
    std::unique_ptr<core::MaintenanceRunner> makeMaintenance() override {
        return std::make_unique<maintenance::Runner>();
    }
};

TEST_F(MaintPaintTest, EveryOptionOffTheWindowShowsMaintenanceCompleteThroughThePause) {
    core::maintenanceRunner().MAINT_RUN();
    QWidget* window = topLevel(QStringLiteral("Maint"));
    ASSERT_NE(window, nullptr);
    auto* status = window->findChild<QLabel*>(QStringLiteral("Label1"));
    ASSERT_NE(status, nullptr);
    PaintRecorder recorder(*status, m_runtime);
    const qint64 start = m_runtime.tickMs();
    core::maintenanceRunner().MAINT_UPDATES();
    core::maintenanceRunner().MAINT_AV();
    core::maintenanceRunner().MAINT_WIN();
    constexpr qint64 kPause_ms = 5000;
    EXPECT_GE(m_runtime.tickMs() - start, kPause_ms);
    ASSERT_EQ(recorder.paints.size(), 1u);
    EXPECT_EQ(recorder.paints[0].text, QStringLiteral("Maintenance Complete"));
    EXPECT_LT(recorder.paints[0].at_ms - start, kPause_ms) << "painted before the pause, not after it";
    EXPECT_EQ(trace(), QStringList()) << "nothing ran for the paint";
}

}  // namespace
