#pragma once
// Every process-wide variable, form field, timer, tray menu item and form reachable by its own name,
// so that the scenario runner can look at them. Registration is by the owner; the owner removes
// its entries when it goes away (a timer itself, a form holder, a form's rt::Registrations).

#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace rt {

class Timer;
struct MenuItem;
class Form;

// A form slot: whether the form is loaded, and the form object when it exists.
struct FormSlot {
    std::function<bool()> isLoaded;
    std::function<Form*()> form;  // nullptr when it does not exist; never loads it
};

class Registry {
public:
    static Registry& instance();

    // name -> text form of the value (integers in decimal, arrays joined by commas). owner tells
    // whose entry it is, for removeVar.
    void addVar(const QString& name, std::function<QString()> get, const void* owner = nullptr);
    void addTimer(Timer* timer);
    void addMenuItem(MenuItem* item);
    // owner tells whose entry it is, for removeForm (a form holder).
    void addForm(const QString& name, FormSlot slot, const void* owner = nullptr);

    // Only the entry of this owner: a second instance of a form may have taken the name since.
    void removeVar(const QString& name, const void* owner);
    void removeTimer(Timer* timer);
    // Only the entry that is this item; the item itself is not read (it may be gone already).
    void removeMenuItem(const QString& name, const MenuItem* item);
    // Only the entry of this owner: a holder of the next program may have taken the name since.
    void removeForm(const QString& name, const void* owner);

    std::optional<QString> var(const QString& name) const;
    Timer* timer(const QString& name) const;
    MenuItem* menuItem(const QString& name) const;
    const FormSlot* form(const QString& name) const;

    QStringList varNames() const;
    void clear();

private:
    struct Var {
        std::function<QString()> get;
        const void* owner;
    };
    std::map<QString, Var> m_vars;
    std::map<QString, Timer*> m_timers;
    std::map<QString, MenuItem*> m_menuItems;
    struct FormEntry {
        FormSlot slot;
        const void* owner;
    };
    std::map<QString, FormEntry> m_forms;
};

// Text forms used by registered variables.
QString varText(int value);
QString varText(const QString& value);
QString varText(const QStringList& values);
template <typename T, size_t N>
QString varText(const T (&values)[N]) {
    QStringList parts;
    for (const auto& v : values) parts << varText(v);
    return parts.join(QLatin1Char(','));
}

}  // namespace rt
