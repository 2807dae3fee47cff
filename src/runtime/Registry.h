#pragma once
// Every process-wide variable, form field, timer, tray menu item and form reachable by its own name,
// so that the scenario runner can look at them. Registration is by the owner; the owner removes
// its entries when it goes away.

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

    // name -> text form of the value (integers in decimal, arrays joined by commas)
    void addVar(const QString& name, std::function<QString()> get);
    void addTimer(Timer* timer);
    void addMenuItem(MenuItem* item);
    void addForm(const QString& name, FormSlot slot);

    void removeVar(const QString& name);
    void removeTimer(Timer* timer);
    void removeMenuItem(MenuItem* item);
    void removeForm(const QString& name);

    std::optional<QString> var(const QString& name) const;
    Timer* timer(const QString& name) const;
    MenuItem* menuItem(const QString& name) const;
    const FormSlot* form(const QString& name) const;

    QStringList varNames() const;
    void clear();

private:
    std::map<QString, std::function<QString()>> m_vars;
    std::map<QString, Timer*> m_timers;
    std::map<QString, MenuItem*> m_menuItems;
    std::map<QString, FormSlot> m_forms;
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
