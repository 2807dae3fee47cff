#pragma once
// The console's check box: its handler runs when the mouse button is released over it, after the
// box has toggled. A value set by code, or a toggle with the keyboard, runs no handler.

#include <QCheckBox>

namespace console {

class ReleaseCheckBox : public QCheckBox {
    Q_OBJECT
public:
    explicit ReleaseCheckBox(QWidget* parent = nullptr);

Q_SIGNALS:
    void releasedByMouse();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool m_releasing = false;
};

}  // namespace console
