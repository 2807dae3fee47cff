#include "runtime/DesignedForm.h"

#include <QDynamicPropertyChangeEvent>
#include <QMetaEnum>

namespace rt {

namespace {

constexpr const char* kWindowFlagsProperty = "windowFlags";
constexpr const char* kPointSizeProperty = "pointSizeF";

void applyWindowFlags(Form& form) {
    const QVariant written = form.property(kWindowFlagsProperty);
    if (!written.isValid()) return;
    const QByteArray names = written.toString().toLatin1();
    bool ok = false;
    const int flags = QMetaEnum::fromType<Qt::WindowFlags>().keysToValue(names.constData(), &ok);
    // A misspelt flag would silently give the window another border: the design is broken.
    if (!ok) qFatal("form %s: unknown window flags \"%s\"", qPrintable(form.formName()), names.constData());
    form.setWindowFlags(Qt::WindowFlags(flags));
}

void applyPointSize(QWidget* widget) {
    const QVariant points = widget->property(kPointSizeProperty);
    if (!points.isValid()) return;
    QFont font = widget->font();
    font.setPointSizeF(points.toDouble());
    widget->setFont(font);
}

}  // namespace

void finishDesign(Form& form) {
    applyWindowFlags(form);
    applyPointSize(&form);
    for (QWidget* control : form.findChildren<QWidget*>()) applyPointSize(control);
    form.resizeTw(pixelsToTwips(form.width()), pixelsToTwips(form.height()));
}

void takeDesignProperty(Form& form, QEvent* event) {
    // A control with a style sheet keeps the size it first copied from the form, so the form's
    // size must be right before its controls are made.
    if (event->type() != QEvent::DynamicPropertyChange) return;
    if (static_cast<QDynamicPropertyChangeEvent*>(event)->propertyName() == kPointSizeProperty) applyPointSize(&form);
}

}  // namespace rt
