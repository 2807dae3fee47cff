/*
 * Draws the program's two icons in code, each a filled circle with a vertical bar. It also
 * resolves picture names from .ui files to these icons or to the menu pictures, stopping the
 * program on a name that neither knows.
 */
#include "core/Icons.h"

#include "core/MenuPictures.h"

#include <QPainter>

namespace core {

namespace {
constexpr int kIconPx = 32;

QPixmap drawIcon(const QColor& fill, const QColor& mark) {
    QPixmap pixmap(kIconPx, kIconPx);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(fill);
    p.setPen(Qt::NoPen);
    // A 2-pixel margin on each side: the 28-pixel circle spans 2 to 30.
    p.drawEllipse(2, 2, kIconPx - 4, kIconPx - 4);
    p.setBrush(mark);
    // The bar is centred across the 32 pixels: x 14 to 18, y 7 to 25.
    p.drawRect(14, 7, 4, 18);  // a power stroke
    return pixmap;
}
}  // namespace

QPixmap normalIcon() { return drawIcon(QColor(0, 128, 0), QColor(255, 255, 255)); }
QPixmap energySaveIcon() { return drawIcon(QColor(255, 160, 0), QColor(64, 64, 64)); }

QPixmap picture(std::string_view name) {
    if (name == "normal") return normalIcon();
    if (name == "energySave") return energySaveIcon();
    // A null pixmap from the menu pictures means the name is unknown there as well.
    if (QPixmap drawn = menuPicture(name); !drawn.isNull()) return drawn;
    // Only a .ui file names pictures: an unknown name is a broken design.
    qFatal("no picture named \"%.*s\"", int(name.size()), name.data());
}

}  // namespace core
