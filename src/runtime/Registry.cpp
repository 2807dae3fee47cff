/*
 * Keeps four maps from name to variable, timer, menu item and form. Adding a name already present
 * replaces its entry. Each remove erases only when the stored owner or pointer matches the caller,
 * so a newer registrant under the same name survives an older one's removal.
 */
#include "runtime/Registry.h"

#include "runtime/Menu.h"
#include "runtime/Timer.h"

namespace rt {

Registry& Registry::instance() {
    // Never destroyed: widgets and timers that Qt deletes at exit still unregister themselves.
    static auto* registry = new Registry;
    return *registry;
}

void Registry::addVar(const QString& name, std::function<QString()> get, const void* owner) {
    m_vars[name] = Var{std::move(get), owner};
}

void Registry::addTimer(Timer* timer) { m_timers[timer->name()] = timer; }

void Registry::addMenuItem(MenuItem* item) { m_menuItems[item->name] = item; }

void Registry::addForm(const QString& name, FormSlot slot, const void* owner) {
    m_forms[name] = FormEntry{std::move(slot), owner};
}

void Registry::removeVar(const QString& name, const void* owner) {
    const auto it = m_vars.find(name);
    if (it != m_vars.end() && it->second.owner == owner) m_vars.erase(it);
}

void Registry::removeTimer(Timer* timer) {
    // Only the entry that is this timer: a second instance of a form may have taken the name since.
    const auto it = m_timers.find(timer->name());
    if (it != m_timers.end() && it->second == timer) m_timers.erase(it);
}

void Registry::removeMenuItem(const QString& name, const MenuItem* item) {
    const auto it = m_menuItems.find(name);
    if (it != m_menuItems.end() && it->second == item) m_menuItems.erase(it);
}

void Registry::removeForm(const QString& name, const void* owner) {
    const auto it = m_forms.find(name);
    if (it != m_forms.end() && it->second.owner == owner) m_forms.erase(it);
}

std::optional<QString> Registry::var(const QString& name) const {
    const auto it = m_vars.find(name);
    if (it == m_vars.end()) return std::nullopt;
    // The getter runs on each lookup, so the text is the value at the moment of the call.
    return it->second.get();
}

Timer* Registry::timer(const QString& name) const {
    const auto it = m_timers.find(name);
    return it == m_timers.end() ? nullptr : it->second;
}

MenuItem* Registry::menuItem(const QString& name) const {
    const auto it = m_menuItems.find(name);
    return it == m_menuItems.end() ? nullptr : it->second;
}

const FormSlot* Registry::form(const QString& name) const {
    const auto it = m_forms.find(name);
    // Points into the map entry; it stays valid until that entry is erased or clear runs.
    return it == m_forms.end() ? nullptr : &it->second.slot;
}

QStringList Registry::varNames() const {
    QStringList names;
    // std::map keeps its keys sorted, so the names come out in QString order.
    for (const auto& [name, var] : m_vars) names << name;
    return names;
}

// Drops every entry without telling any owner; their later removes find nothing and do nothing.
void Registry::clear() {
    m_vars.clear();
    m_timers.clear();
    m_menuItems.clear();
    m_forms.clear();
}

QString varText(int value) { return QString::number(value); }

QString varText(const QString& value) { return value; }

// An empty list gives an empty string; a list of "a" and "b" gives "a,b".
QString varText(const QStringList& values) { return values.join(QLatin1Char(',')); }

}  // namespace rt
