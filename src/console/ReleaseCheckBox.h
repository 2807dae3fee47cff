#pragma once
// The console's check box: its handler runs when the user toggles it, as the mouse button is
// released over it or a key toggles it (the space bar), after the box has toggled. A value set by
// code runs no handler.

#include <QCheckBox>

namespace console {

class ReleaseCheckBox : public QCheckBox {
    Q_OBJECT
public:
    explicit ReleaseCheckBox(QWidget* parent = nullptr);

Q_SIGNALS:
    void toggledByUser();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    // Runs the box's own handling of a release; a click that comes of it is the user's.
    template <typename Release>
    void release(Release handle);
    bool m_releasing = false;
};

}  // namespace console
