/*
 * Remembers each name it registers so the destructor removes exactly those entries, keyed by this
 * object or by the item, leaving a newer owner's entry under the same name in place.
 */
#include "runtime/Registrations.h"

#include "runtime/Menu.h"
#include "runtime/Registry.h"

namespace rt {

Registrations::~Registrations() {
    auto& registry = Registry::instance();
    for (const QString& name : m_vars) registry.removeVar(name, this);
    for (const auto& [name, item] : m_menuItems) registry.removeMenuItem(name, item);
}

void Registrations::addVar(const QString& name, std::function<QString()> get) {
    Registry::instance().addVar(name, std::move(get), this);
    m_vars.push_back(name);
}

void Registrations::addMenu(const Menu& menu) {
    for (const auto& item : menu.items) {
        // Separators have no name and are not registered.
        if (item->name.isEmpty()) continue;
        Registry::instance().addMenuItem(item.get());
        // The name is kept beside the pointer, so removal never reads an item that may be gone.
        m_menuItems.emplace_back(item->name, item.get());
    }
}

}  // namespace rt
