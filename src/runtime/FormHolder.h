#pragma once
// A window that is created on first use: get() creates and loads it when it is not loaded, loaded()
// tells without loading, unload() runs its unload and destroys it. The form is reachable by its
// name in rt::Registry while the holder exists.

#include "runtime/Form.h"
#include "runtime/Registry.h"

#include <memory>

namespace rt {

class FormHolderBase {
public:
    FormHolderBase();
    virtual ~FormHolderBase();
    FormHolderBase(const FormHolderBase&) = delete;
    FormHolderBase& operator=(const FormHolderBase&) = delete;
    virtual bool loaded() const = 0;
    virtual void unload() = 0;

private:
    friend void unloadAllForms();
    // Every holder of the process, linked through the holders themselves (newest first): the list
    // has no destructor of its own, so a holder may go at any moment, even while the process ends.
    static FormHolderBase* s_newest;
    FormHolderBase* m_older = nullptr;
    FormHolderBase* m_newer = nullptr;
};

// Unloads every loaded form, the newest first (the service stop closes every window).
void unloadAllForms();

template <typename T>
class FormHolder : public FormHolderBase {
public:
    explicit FormHolder(const QString& name) : m_name(name) {
        Registry::instance().addForm(m_name,
                                     FormSlot{
                                         [this] { return loaded(); },
                                         [this]() -> Form* { return m_form.get(); },
                                     },
                                     this);
    }
    ~FormHolder() override {
        Registry::instance().removeForm(m_name, this);
        m_form.reset();
    }

    bool loaded() const override { return m_form != nullptr; }

    // Using a form that is not loaded loads it.
    T& get() {
        if (!m_form) {
            m_form = std::make_unique<T>();
            m_form->Form_Load();
        }
        return *m_form;
    }
    T* ifLoaded() { return m_form.get(); }

    void unload() override {
        if (!m_form) return;
        // Released before the unload runs, so that code inside the unload sees the form as
        // unloaded; deleted later because the unload may come from one of the form's own handlers.
        T* form = m_form.release();
        form->Form_Unload();
        form->hide();
        form->deleteLater();
    }

private:
    QString m_name;
    std::unique_ptr<T> m_form;
};

}  // namespace rt
