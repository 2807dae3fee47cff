#pragma once
// A pop-up menu as the program defines it: named items with a caption, an enabled flag and a click
// handler. The tray facility shows it; the scenario runner chooses items by caption.

#include <QString>
#include <functional>
#include <memory>
#include <vector>

namespace rt {

struct MenuItem {
    QString name;     // the item's own name, e.g. "CONFIG1"; empty for a separator
    QString caption;  // as the program sets it; "-" is a separator
    bool enabled = true;
    bool visible = true;
    std::function<void()> onClick;

    bool isSeparator() const { return caption == QStringLiteral("-"); }
};

struct Menu {
    QString name;
    QString caption;
    std::vector<std::unique_ptr<MenuItem>> items;

    MenuItem* add(const QString& name, const QString& caption, bool enabled = true);
    MenuItem* find(const QString& name) const;
};

}  // namespace rt
