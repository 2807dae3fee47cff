#pragma once
// The maintenance progress window: one row per step (a box that only shows state and a label that
// is struck through when the step is off), a turning picture, a processor meter and a status line.
// It stands at the top-left corner of the screen from the start of the maintenance to its end.

#include "runtime/DesignedForm.h"
#include "runtime/Timer.h"
#include "ui_Maint.h"

#include <array>

class QLabel;

namespace maintenance {

class Maint : public rt::DesignedForm<Ui::Maint> {
    Q_OBJECT
public:
    Maint();
    ~Maint() override;

    void Form_Load();
    void Form_Unload();

    // Keeps the window visible, turns the picture, and reads the processor meter, once a second.
    RT_FORM_TIMER(Timer1);

protected:
    // The window has no close box; a request to close it from elsewhere is refused.
    void closeEvent(QCloseEvent* event) override;

private:
    void Timer1_Timer();
    // The three frames in the order they show.
    std::array<QLabel*, 3> frames() const { return {Image2, Image3, Image4}; }

    size_t m_frame = 0;  // the frame Image1 shows
    qint64 CpuQuery = 0;
    qint64 CpuCounter = 0;
};

}  // namespace maintenance
