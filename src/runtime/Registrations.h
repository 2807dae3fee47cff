#pragma once
// The variables and menu items that one owner (a form) makes reachable by name in rt::Registry.
// The owner keeps this as a member: whatever it added is removed by the same object when the owner
// goes, so there is no second list of names to keep in step with the first.

#include <QString>
#include <functional>
#include <utility>
#include <vector>

namespace rt {

struct Menu;
struct MenuItem;

class Registrations {
public:
    Registrations() = default;
    ~Registrations();
    Registrations(const Registrations&) = delete;
    Registrations& operator=(const Registrations&) = delete;

    // name -> text form of the value (rt::varText)
    void addVar(const QString& name, std::function<QString()> get);
    // Every named item of the menu (separators have no name).
    void addMenu(const Menu& menu);

private:
    std::vector<QString> m_vars;
    std::vector<std::pair<QString, const MenuItem*>> m_menuItems;
};

}  // namespace rt
