/*
 * Builds a menu's item list and finds items in it by name, returning the first match.
 */
#include "runtime/Menu.h"

namespace rt {

MenuItem* Menu::add(const QString& name, const QString& caption, bool enabled) {
    auto item = std::make_unique<MenuItem>();
    item->name = name;
    item->caption = caption;
    item->enabled = enabled;
    // Each item sits on the heap, so the returned pointer stays valid as the vector grows.
    items.push_back(std::move(item));
    return items.back().get();
}

MenuItem* Menu::find(const QString& name) const {
    for (const auto& item : items)
        if (item->name == name) return item.get();
    return nullptr;
}

}  // namespace rt
