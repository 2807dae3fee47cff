#pragma once
// A window designed in Qt Designer: X.ui beside the class X, listed with X's sources and compiled by
// CMake's AUTOUIC (the library exports its <target>_autogen/include, as src/core does). The class
// holds behaviour only:
//
//   #include "ui_ENERGYDISPLAY.h"
//   class ENERGYDISPLAY : public rt::DesignedForm<Ui::ENERGYDISPLAY> { ... };
//   ENERGYDISPLAY::ENERGYDISPLAY() : DesignedForm(QStringLiteral("ENERGYDISPLAY")) { connect(...); }
//
// Each control is a member named as the control (bar.Text1) and has that objectName, by which the
// scenario runner finds it. How a design table is written in the .ui:
// - Place and size: geometry in pixels = twips / 15, rounded down. The root widget's size is the
//   form's design size; the form keeps it in twips (width and height x 15).
// - Caption: windowTitle. Texts and captions exactly as the program shows them.
// - Border and window kind: the root's dynamic string property "windowFlags", names of
//   Qt::WindowType joined by '|' (e.g. "FramelessWindowHint|Tool|WindowStaysOnTopHint"); a form
//   without a parent is a window in any case. A fixed border: minimumSize = maximumSize = the size.
// - Fonts: the font property (family, whole points, bold). Designer keeps whole points only, so a
//   size such as 8.25 or 6.75 also goes into the dynamic double property "pointSizeF" of the same
//   widget. Controls inherit the form's font; give a control only what differs.
// - Colours, and a border in another colour than the text: the control's styleSheet; a colour
//   &H00BBGGRR& is written #RRGGBB. A single border around a picture: frameShape Box.
// - Pictures are our own drawings, referenced by name through the pixmap function of the .ui
//   (<pixmapfunction>core::picture</pixmapfunction>, <include>core/Icons.h</include>).
// - Tab order: the .ui's tab stops. Timers and other invisible controls stay members of the class.
// - Handlers are connected in the constructor: setupUi runs before the subclass exists, so
//   on_<control>_<signal> slots would not be connected.
// - Every designed form has its table in a design test (as tests/unit/core/FormDesignTest.cpp).

#include "runtime/Form.h"

namespace rt {

// Takes what Designer cannot express directly from the dynamic properties above, and the form's
// size in twips from its root widget.
void finishDesign(Form& form);
// Takes the form's own font size as soon as setupUi sets it, before any control copies the form's font.
void takeDesignProperty(Form& form, QEvent* event);

template <typename Design>
class DesignedForm : public Form, public Design {
protected:
    explicit DesignedForm(const QString& formName, QWidget* parent = nullptr) : Form(formName, parent) {
        Design::setupUi(this);
        finishDesign(*this);
    }

    bool event(QEvent* event) override {
        takeDesignProperty(*this, event);
        return Form::event(event);
    }
};

}  // namespace rt
