#include "runtime/Form.h"

namespace rt {

Form::Form(const QString& formName, QWidget* parent) : QWidget(parent), m_formName(formName) {
    setObjectName(formName);
}

QWidget* Form::control(const QString& name) {
    if (QWidget* made = findChild<QWidget*>(name)) return made;
    const auto lazy = m_lazyControls.constFind(name);
    return lazy == m_lazyControls.constEnd() ? nullptr : (*lazy)();
}

void Form::addLazyControl(const QString& name, std::function<QWidget*()> make) {
    m_lazyControls.insert(name, std::move(make));
}

void Form::setLeftTw(int twips) {
    m_leftTw = twips;
    applyGeometry();
}

void Form::setTopTw(int twips) {
    m_topTw = twips;
    applyGeometry();
}

void Form::setWidthTw(int twips) {
    m_widthTw = twips;
    applyGeometry();
}

void Form::setHeightTw(int twips) {
    m_heightTw = twips;
    applyGeometry();
}

void Form::moveTw(int left, int top) {
    m_leftTw = left;
    m_topTw = top;
    applyGeometry();
}

void Form::resizeTw(int width, int height) {
    m_widthTw = width;
    m_heightTw = height;
    applyGeometry();
}

void Form::setOpacity(int alpha) {
    m_opacity = qBound(0, alpha, 255);
    setWindowOpacity(m_opacity / 255.0);
}

void Form::placeTw(QWidget* control, int left, int top, int width, int height) {
    control->setGeometry(twipsToPixels(left), twipsToPixels(top), twipsToPixels(width), twipsToPixels(height));
}

void Form::applyGeometry() {
    // A window's place is that of its frame, as the program places its windows (a window moved to
    // the corner of the screen shows its title bar there); its size is that of its client area.
    resize(twipsToPixels(m_widthTw), twipsToPixels(m_heightTw));
    move(twipsToPixels(m_leftTw), twipsToPixels(m_topTw));
}

}  // namespace rt
