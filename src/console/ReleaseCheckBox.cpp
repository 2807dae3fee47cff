#include "console/ReleaseCheckBox.h"

#include <QPointer>

namespace console {

ReleaseCheckBox::ReleaseCheckBox(QWidget* parent) : QCheckBox(parent) {
    // clicked also comes from the space bar; only the one inside a mouse release counts.
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (m_releasing) Q_EMIT releasedByMouse();
    });
}

void ReleaseCheckBox::mouseReleaseEvent(QMouseEvent* event) {
    // The handler may unload the window that holds this box.
    const QPointer<ReleaseCheckBox> self(this);
    m_releasing = true;
    QCheckBox::mouseReleaseEvent(event);
    if (self) m_releasing = false;
}

}  // namespace console
