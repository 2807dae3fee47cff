#include "console/ReleaseCheckBox.h"

#include <QPointer>

namespace console {

ReleaseCheckBox::ReleaseCheckBox(QWidget* parent) : QCheckBox(parent) {
    // clicked also comes from click() in code; only one inside the user's release of the mouse
    // button or of a key counts. What the box shows and what is stored must not part.
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (m_releasing) Q_EMIT toggledByUser();
    });
}

template <typename Release>
void ReleaseCheckBox::release(Release handle) {
    // The handler may unload the window that holds this box.
    const QPointer<ReleaseCheckBox> self(this);
    m_releasing = true;
    handle();
    if (self) m_releasing = false;
}

void ReleaseCheckBox::mouseReleaseEvent(QMouseEvent* event) {
    release([&] { QCheckBox::mouseReleaseEvent(event); });
}

void ReleaseCheckBox::keyReleaseEvent(QKeyEvent* event) {
    release([&] { QCheckBox::keyReleaseEvent(event); });
}

}  // namespace console
