#pragma once
// A control that is made on its first use. A window that only keeps values in hidden controls (the
// main window's text boxes, buttons and lists), or that is mostly loaded and unloaded unseen (the
// infection report's grid), loads no fonts or styles for them until one is used. Found by name like
// any other control (Form::control).

#include "runtime/Form.h"

#include <functional>

namespace rt {

// Whether the control stays hidden, or shows with its form as a control made with the form does.
enum class LazyShown { Never, WithForm };

template <class Control>
class LazyControl {
public:
    // make builds the control as a child of the form; it is named here.
    LazyControl(Form& form, const char* name, std::function<Control*(Form&)> make = {},
                LazyShown shown = LazyShown::Never)
        : m_form(form), m_name(QLatin1String(name)), m_make(std::move(make)), m_shown(shown) {
        form.addLazyControl(m_name, [this] { return get(); });
    }
    LazyControl(const LazyControl&) = delete;
    LazyControl& operator=(const LazyControl&) = delete;

    Control* get() {
        if (!m_control) {
            m_control = m_make ? m_make(m_form) : new Control(&m_form);
            m_control->setObjectName(m_name);
            // A child made while its form is hidden shows when the form shows.
            if (m_shown == LazyShown::Never)
                m_control->hide();
            else if (m_form.isVisible())
                m_control->show();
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
    LazyShown m_shown;
    Control* m_control = nullptr;
};

}  // namespace rt
