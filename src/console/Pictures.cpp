/*
 * Paints the console's pictures in code, on request by name. picture() maps each name used by a
 * .ui file to a painting routine, and an unknown name stops the program. The padlock and the key
 * are fixed-size drawings on a flat ground. The banners are green gradients with a centred title
 * and subtitle, laid out for 323 by 68 pixels and scaled to the size asked for. The glyphs are
 * 32-pixel line drawings in dark green on a transparent ground.
 */
#include "console/Pictures.h"

#include "core/Icons.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <functional>

namespace console {

namespace {

const QColor kProductGreen(0, 128, 0);
const QColor kDeepGreen(0, 72, 0);
const QColor kSteel(96, 96, 104);

constexpr int kPadlockWidth = 147;
constexpr int kPadlockHeight = 118;
constexpr int kBannerWidth = 323;
constexpr int kBannerHeight = 68;
constexpr int kKeyWidth = 232;
constexpr int kGlyphSize = 32;
// The banners are drawn at the size their .ui shows them at (pixels).
constexpr QSize kShutdownBannerSize(553, 73);
constexpr QSize kAntiVirusBannerSize(278, 57);
constexpr QSize kDefenderBannerSize(275, 57);
constexpr int kKeyHeight = 314;

// Runs from top to bottom over the given height, so the fill covers the whole picture when that
// height is the picture's own.
QLinearGradient verticalGradient(int height, const QColor& top, const QColor& bottom) {
    QLinearGradient gradient(0, 0, 0, height);
    gradient.setColorAt(0, top);
    gradient.setColorAt(1, bottom);
    return gradient;
}

QPixmap padlock() {
    QPixmap pixmap(kPadlockWidth, kPadlockHeight);
    pixmap.fill(Qt::white);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(kSteel, 9, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    // The shackle is a half arc from 0 to 180 degrees (Qt counts angles in sixteenths), with short
    // straight legs down into the body.
    p.drawArc(QRectF(46, 14, 55, 62), 0, 180 * 16);
    p.drawLine(QPointF(46, 45), QPointF(46, 56));
    p.drawLine(QPointF(101, 45), QPointF(101, 56));
    p.setPen(Qt::NoPen);
    p.setBrush(verticalGradient(kPadlockHeight, kProductGreen.lighter(140), kDeepGreen));
    p.drawRoundedRect(QRectF(30, 54, 87, 56), 8, 8);
    p.setBrush(Qt::white);
    // The keyhole is a white circle with a slot below it, drawn over the body.
    p.drawEllipse(QPointF(73.5, 76), 7, 7);
    p.drawRect(QRectF(70.5, 78, 6, 18));
    return pixmap;
}

// Drawn at the size it is shown at, so that its letters are not stretched.
QPixmap banner(const QString& subtitle, QSize size = QSize(kBannerWidth, kBannerHeight)) {
    const int width = size.width();
    const int height = size.height();
    QPixmap pixmap(size);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(pixmap.rect(), verticalGradient(height, kProductGreen, kDeepGreen));
    // Laid out for the full size and scaled down with a narrower banner.
    const double scale = std::min(1.0, double(width) / kBannerWidth);
    // The title and subtitle rows keep their share of the height. At 57 high, titleTop is 57*6/68
    // = 5 and lineTop is 57*40/68 = 33, in integer division.
    const int titleTop = height * 6 / kBannerHeight;
    const int lineTop = height * 40 / kBannerHeight;
    QFont title(QStringLiteral("Verdana"));
    // The title is 22 pixels at full width and int(22*0.86) = 18 on the anti-virus banner.
    title.setPixelSize(int(22 * scale));
    title.setBold(true);
    p.setFont(title);
    p.setPen(Qt::white);
    p.drawText(QRect(0, titleTop, width, lineTop - titleTop), Qt::AlignCenter, QStringLiteral("Lullmeter Enterprise"));
    QFont line(QStringLiteral("Verdana"));
    // The subtitle never shrinks below 0.9: 11*0.9 = 9.9, cut to 9 pixels on either narrower
    // banner.
    line.setPixelSize(int(11 * std::max(scale, 0.9)));
    p.setFont(line);
    p.drawText(QRect(0, lineTop, width, height - lineTop), Qt::AlignHCenter | Qt::AlignTop, subtitle);
    return pixmap;
}

// A dark glyph on a clear ground, for the shutdown page's buttons.
QPixmap glyph(const std::function<void(QPainter&)>& draw) {
    QPixmap pixmap(kGlyphSize, kGlyphSize);
    // The ground is transparent so the button's face shows around the lines.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(kDeepGreen, 3, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    draw(p);
    return pixmap;
}

void powerSymbol(QPainter& p) {
    // A circle open at the top, 300 degrees starting at 120, with the switch stroke drawn through
    // the gap.
    p.drawArc(QRectF(6, 7, 20, 20), 120 * 16, 300 * 16);
    p.drawLine(QPointF(16, 4), QPointF(16, 16));
}

QPixmap maintenance() {
    return glyph([](QPainter& p) {
        powerSymbol(p);
        p.drawEllipse(QPointF(24, 24), 3, 3);  // a spanner beside the switch
        p.drawLine(QPointF(26, 26), QPointF(30, 30));
    });
}

QPixmap hibernate() {
    return glyph([](QPainter& p) {
        QPainterPath moon;
        moon.addEllipse(QRectF(5, 5, 22, 22));
        QPainterPath bite;
        bite.addEllipse(QRectF(12, 2, 20, 20));
        p.setBrush(kDeepGreen);
        // Subtracting the offset circle leaves a crescent, which is both filled and outlined.
        p.drawPath(moon.subtracted(bite));
    });
}

QPixmap logoff() {
    return glyph([](QPainter& p) {
        // A door, with an arrow leading out of it.
        p.drawRect(QRectF(5, 5, 14, 22));
        p.drawLine(QPointF(14, 16), QPointF(29, 16));
        p.drawLine(QPointF(24, 11), QPointF(29, 16));
        p.drawLine(QPointF(24, 21), QPointF(29, 16));
    });
}

QPixmap key() {
    QPixmap pixmap(kKeyWidth, kKeyHeight);
    pixmap.fill(QColor(244, 248, 244));
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(verticalGradient(kKeyHeight, QColor(230, 190, 60), QColor(170, 120, 20)));
    // The bow, the shaft and two bits.
    QPainterPath shape;
    shape.addEllipse(QPointF(116, 80), 52, 52);
    shape.addRect(QRectF(104, 124, 24, 160));
    shape.addRect(QRectF(128, 230, 34, 18));
    shape.addRect(QRectF(128, 262, 26, 18));
    QPainterPath hole;
    hole.addEllipse(QPointF(116, 70), 20, 20);
    // The hole is cut from the bow by path subtraction, so the background shows through it.
    p.drawPath(shape.subtracted(hole));
    return pixmap;
}

}  // namespace

QPixmap picture(std::string_view name) {
    if (name == "padlock") return padlock();
    if (name == "banner") return banner(QStringLiteral("Administrator account"));
    if (name == "shutdownBanner") return banner(QStringLiteral("Shutdown and Desktop Shortcuts"), kShutdownBannerSize);
    if (name == "antiVirusBanner") return banner(QStringLiteral("Anti-Virus Daily Scan Type"), kAntiVirusBannerSize);
    if (name == "defenderBanner") return banner(QStringLiteral("MS Defender Daily Scan Type"), kDefenderBannerSize);
    // Taken from core's icons rather than drawn here.
    if (name == "power") return core::normalIcon();
    // The plain power symbol, without the spanner that the maintenance glyph adds.
    if (name == "shutdown") return glyph(powerSymbol);
    if (name == "maintenance") return maintenance();
    if (name == "hibernate") return hibernate();
    if (name == "logoff") return logoff();
    if (name == "key") return key();
    // Only a .ui file names pictures: an unknown name is a broken design.
    qFatal("no picture named \"%.*s\"", int(name.size()), name.data());
}

}  // namespace console
