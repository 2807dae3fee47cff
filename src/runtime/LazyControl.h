#pragma once
// A hidden control that is made on its first use. A window that only keeps values in hidden
// controls (the main window's text boxes, buttons and lists) loads no fonts or styles for them
// until one is used. Found by name like any other control (Form::control).

#include "runtime/Form.h"

#include <functional>

namespace rt {

template <class Control>
class LazyControl {
public:
    // make builds the control as a child of the form; it is named and hidden here.
    LazyControl(Form& form, const char* name, std::function<Control*(Form&)> make = {})
        : m_form(form), m_name(QLatin1String(name)), m_make(std::move(make)) {
        form.addLazyControl(m_name, [this] { return get(); });
    }
    LazyControl(const LazyControl&) = delete;
    LazyControl& operator=(const LazyControl&) = delete;

    Control* get() {
        if (!m_control) {
            m_control = m_make ? m_make(m_form) : new Control(&m_form);
            m_control->setObjectName(m_name);
            m_control->hide();
        }
        return m_control;
    }
    // Whether it was used; a control not made yet holds its initial, empty state.
    bool made() const { return m_control != nullptr; }

    Control* operator->() { return get(); }
    operator Control*() { return get(); }

private:
    Form& m_form;
    QString m_name;
    std::function<Control*(Form&)> m_make;
    Control* m_control = nullptr;
};

}  // namespace rt
