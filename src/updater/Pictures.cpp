/*
 * Paints the update programs' pictures into pixmaps at run time. picture maps each name a .ui file
 * uses to a drawing: a banner or the window icon. Each banner is a left-to-right gradient with a
 * translucent disc holding one white emblem, the program name and a subtitle. The icon is a filled
 * circle with a white down arrow on a transparent background.
 */
#include "updater/Pictures.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace updater {

namespace {

// The banners' design size in pixels (Image1 is stretched over its own size).
constexpr int kBannerWidth_px = 505;
// Icon edge length in pixels; the icon is square.
constexpr int kBannerHeight_px = 52;
constexpr int kIcon_px = 32;

const QColor kDeep(24, 52, 110);
const QColor kLight(38, 140, 128);
const QColor kInk(255, 255, 255);

enum class Emblem { Shield, Box, Chip };

// A white emblem in a circle of `size` pixels at (x, y).
void drawEmblem(QPainter& p, Emblem emblem, qreal x, qreal y, qreal size) {
    // The emblem's disc is white at alpha 60 of 255, so the gradient shows through it.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 60));
    p.drawEllipse(QRectF(x, y, size, size));
    // Shapes are laid out on an 8 × 8 grid of cells u wide; in a banner size is 40, so u is 5
    // pixels.
    const qreal u = size / 8;
    p.setBrush(kInk);
    switch (emblem) {
        // The outline runs from the top centre to the right shoulder, curves down to the point at
        // 6.8u and back up to the left shoulder, then closes.
        case Emblem::Shield: {
            QPainterPath shield;
            shield.moveTo(x + 4 * u, y + 1.5 * u);
            shield.lineTo(x + 6.5 * u, y + 2.5 * u);
            shield.cubicTo(x + 6.5 * u, y + 5 * u, x + 5.5 * u, y + 6 * u, x + 4 * u, y + 6.8 * u);
            shield.cubicTo(x + 2.5 * u, y + 6 * u, x + 1.5 * u, y + 5 * u, x + 1.5 * u, y + 2.5 * u);
            shield.closeSubpath();
            p.drawPath(shield);
            break;
        }
        // The lid is 4.8u wide against the body's 4u and ends 0.2u above it, which leaves a thin
        // gap.
        case Emblem::Box:
            p.drawRect(QRectF(x + 2 * u, y + 3 * u, 4 * u, 3.2 * u));
            p.drawRect(QRectF(x + 1.6 * u, y + 2 * u, 4.8 * u, 0.8 * u));
            break;
        // A 3u square body with three pins per side at 2.8u, 3.8u and 4.8u; each pin is 0.9u long
        // and meets the body edge at 2.5u or 5.5u.
        case Emblem::Chip:
            p.drawRect(QRectF(x + 2.5 * u, y + 2.5 * u, 3 * u, 3 * u));
            for (int i = 0; i < 3; ++i) {
                const qreal at = 2.8 * u + i * u;
                p.drawRect(QRectF(x + at, y + 1.6 * u, 0.4 * u, 0.9 * u));
                p.drawRect(QRectF(x + at, y + 5.5 * u, 0.4 * u, 0.9 * u));
                p.drawRect(QRectF(x + 1.6 * u, y + at, 0.9 * u, 0.4 * u));
                p.drawRect(QRectF(x + 5.5 * u, y + at, 0.9 * u, 0.4 * u));
            }
            break;
    }
}

// The fill covers the whole pixmap, so it needs no clearing beforehand.
QPixmap banner(Emblem emblem, const QString& subtitle) {
    QPixmap pixmap(kBannerWidth_px, kBannerHeight_px);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, kBannerWidth_px, 0);
    sky.setColorAt(0, kDeep);
    sky.setColorAt(1, kLight);
    p.fillRect(pixmap.rect(), sky);
    // Leaves 6 pixels above and below: 52 - 12 = 40, drawn from y 6.
    const qreal emblemSize = kBannerHeight_px - 12;
    drawEmblem(p, emblem, 10, 6, emblemSize);

    QFont name(QStringLiteral("Verdana"));
    name.setPixelSize(20);
    name.setBold(true);
    p.setFont(name);
    p.setPen(kInk);
    // 10 + 40 + 12 = 62, so both lines of text start 12 pixels right of the disc.
    const int textLeft = 10 + int(emblemSize) + 12;
    p.drawText(QRect(textLeft, 4, kBannerWidth_px - textLeft, 26), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Lullmeter"));
    QFont small(QStringLiteral("Verdana"));
    small.setPixelSize(12);
    p.setFont(small);
    p.drawText(QRect(textLeft, 28, kBannerWidth_px - textLeft, 18), Qt::AlignLeft | Qt::AlignVCenter, subtitle);
    return pixmap;
}

// The disc takes up 30 of the 32 pixels, with a 1-pixel margin.
QPixmap windowIcon() {
    QPixmap pixmap(kIcon_px, kIcon_px);
    // Cleared first so the corners outside the disc stay transparent.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(kDeep);
    p.drawEllipse(1, 1, kIcon_px - 2, kIcon_px - 2);
    // An arrow pointing down: updates coming in.
    QPainterPath arrow;
    // A shaft 6 pixels wide from y 7 to 16, then a head 16 pixels wide narrowing to its point at
    // (16, 25).
    arrow.moveTo(13, 7);
    arrow.lineTo(19, 7);
    arrow.lineTo(19, 16);
    arrow.lineTo(24, 16);
    arrow.lineTo(16, 25);
    arrow.lineTo(8, 16);
    arrow.lineTo(13, 16);
    arrow.closeSubpath();
    p.setBrush(kInk);
    p.drawPath(arrow);
    return pixmap;
}

}  // namespace

// Names are matched exactly and are case-sensitive.
QPixmap picture(std::string_view name) {
    if (name == "securityBanner") return banner(Emblem::Shield, QStringLiteral("Security updates"));
    if (name == "softwareBanner") return banner(Emblem::Box, QStringLiteral("Software updates"));
    if (name == "driversBanner") return banner(Emblem::Chip, QStringLiteral("Driver updates"));
    if (name == "windowIcon") return windowIcon();
    // Only a .ui file names pictures: an unknown name is a broken design.
    qFatal("no picture named \"%.*s\"", int(name.size()), name.data());
}

}  // namespace updater
