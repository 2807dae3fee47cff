/*
 * Draws the menu's pictures with QPainter on demand: menuPicture maps a name to one drawing
 * function and returns a new pixmap on each call. Every choice picture starts from tile, a
 * vertical gradient from its tint lightened to near white, then draws its symbol around
 * kSymbolCentre with the round-capped pen from stroke. The banner has its own wider size and a
 * diagonal gradient.
 */
#include "core/MenuPictures.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace core {

namespace {

constexpr int kBannerWidthPx = 409;
constexpr int kBannerHeightPx = 78;
constexpr int kChoiceWidthPx = 64;
// kSymbolCentre's x of 32 is half of the 64 px width, so symbols drawn around it sit centred
// across the tile.
constexpr int kChoiceHeightPx = 79;
// The symbol sits in the upper part; the caption covers the rest.
constexpr QPointF kSymbolCentre(32, 27);
constexpr qreal kSymbolRadius = 16;

// The halo, the sun and the disc in the background colour all sit near the right edge; the title's
// rectangle stops 80 px short of that edge, at 329 px wide, so the text stays clear of them.
QPixmap banner() {
    QPixmap pixmap(kBannerWidthPx, kBannerHeightPx);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, kBannerWidthPx, kBannerHeightPx);
    sky.setColorAt(0, QColor(16, 40, 96));
    sky.setColorAt(1, QColor(40, 120, 160));
    p.fillRect(pixmap.rect(), sky);
    // A band of dusk along the top: the hours when nobody works.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 40));
    p.drawEllipse(QPointF(kBannerWidthPx - 40, 14), 60, 60);
    p.setBrush(QColor(255, 230, 150));
    p.drawEllipse(QPointF(kBannerWidthPx - 28, 14), 9, 9);
    p.setBrush(QColor(16, 40, 96));
    // This disc lies 4 px right of and 3 px above the yellow one and covers most of it, leaving a
    // crescent.
    p.drawEllipse(QPointF(kBannerWidthPx - 24, 11), 8, 8);
    QFont font(QStringLiteral("Verdana"));
    font.setPixelSize(18);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRectF(12, 2, kBannerWidthPx - 80, 26), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Lullmeter"));
    return pixmap;
}

// A tile with a soft background; the caller draws its symbol around kSymbolCentre.
QPixmap tile(const QColor& tint) {
    QPixmap pixmap(kChoiceWidthPx, kChoiceHeightPx);
    QPainter p(&pixmap);
    QLinearGradient light(0, 0, 0, kChoiceHeightPx);
    light.setColorAt(0, tint.lighter(185));
    light.setColorAt(1, QColor(250, 250, 250));
    p.fillRect(pixmap.rect(), light);
    return pixmap;
}

QPen stroke(const QColor& colour, qreal width = 4) { return QPen(colour, width, Qt::SolidLine, Qt::RoundCap); }

// The power sign: an open ring with a stroke through its gap.
void drawPowerSign(QPainter& p, const QColor& colour, const QPointF& centre = kSymbolCentre,
                   qreal radius = kSymbolRadius) {
    p.setPen(stroke(colour));
    p.setBrush(Qt::NoBrush);
    const QRectF ring(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
    // Angles are in sixteenths of a degree: the arc starts at 120° and runs 300° anticlockwise to
    // 60°, so the 60° gap is centred on the top, where the line runs from 2 px above the ring to 2
    // px above the centre.
    p.drawArc(ring, 120 * 16, 300 * 16);
    p.drawLine(QPointF(centre.x(), centre.y() - radius - 2), QPointF(centre.x(), centre.y() - 2));
}

QPixmap shutdownPicture() {
    const QColor red(200, 30, 30);
    QPixmap pixmap = tile(red);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    drawPowerSign(p, red);
    return pixmap;
}

QPixmap maintenanceShutdownPicture() {
    const QColor red(200, 30, 30);
    QPixmap pixmap = tile(QColor(230, 150, 20));
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // The smaller sign, radius 12 at (38, 31), moves down and right so the upper left stays free
    // for the spanner.
    drawPowerSign(p, red, QPointF(38, 31), 12);
    // A spanner across the upper left: the maintenance before the power-off.
    p.setPen(stroke(QColor(90, 90, 90), 5));
    p.drawLine(QPointF(12, 34), QPointF(26, 20));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(90, 90, 90));
    p.drawEllipse(QPointF(27, 19), 7, 7);
    p.setBrush(QColor(250, 235, 200));
    p.drawEllipse(QPointF(30, 16), 3.5, 3.5);
    return pixmap;
}

QPixmap restartPicture() {
    const QColor green(20, 140, 60);
    QPixmap pixmap = tile(green);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF ring(kSymbolCentre.x() - kSymbolRadius, kSymbolCentre.y() - kSymbolRadius, 2 * kSymbolRadius,
                      2 * kSymbolRadius);
    p.setPen(stroke(green));
    // The arc runs from 100° round to 30°; its start at 100° lies near (29.2, 11.2), where the
    // head's base at x 29 spans y 3 to 19 and its tip at (40, 11) reaches into the gap.
    p.drawArc(ring, 100 * 16, 290 * 16);
    // The arrow head at the arc's open end points on round the circle.
    QPainterPath head;
    head.moveTo(kSymbolCentre.x() - 3, kSymbolCentre.y() - kSymbolRadius - 8);
    head.lineTo(kSymbolCentre.x() + 8, kSymbolCentre.y() - kSymbolRadius);
    head.lineTo(kSymbolCentre.x() - 3, kSymbolCentre.y() - kSymbolRadius + 8);
    head.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(green);
    p.drawPath(head);
    return pixmap;
}

QPixmap hibernatePicture() {
    const QColor blue(40, 70, 170);
    QPixmap pixmap = tile(blue);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // A crescent moon with two small stars.
    QPainterPath moon;
    moon.addEllipse(kSymbolCentre, kSymbolRadius, kSymbolRadius);
    QPainterPath bite;
    // The bite is 2 px smaller and shifted 8 right and 6 up; cutting it away leaves the crescent
    // on the lower left.
    bite.addEllipse(kSymbolCentre + QPointF(8, -6), kSymbolRadius - 2, kSymbolRadius - 2);
    p.setPen(Qt::NoPen);
    p.setBrush(blue);
    p.drawPath(moon.subtracted(bite));
    p.setBrush(QColor(230, 180, 30));
    p.drawEllipse(QPointF(46, 12), 2.5, 2.5);
    p.drawEllipse(QPointF(52, 24), 2, 2);
    return pixmap;
}

QPixmap logoffPicture() {
    const QColor grey(80, 80, 100);
    QPixmap pixmap = tile(QColor(120, 120, 160));
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // An open door with an arrow leaving through it.
    p.setPen(stroke(grey, 3));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(14, 10, 20, 34));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(150, 110, 60));
    // The door hangs from the frame's left edge at x 14, and its free edge at x 26 reaches 4 px
    // below the frame, so it looks swung open.
    QPolygonF door{QPointF(14, 10), QPointF(26, 14), QPointF(26, 48), QPointF(14, 44)};
    p.drawPolygon(door);
    p.setPen(stroke(QColor(200, 30, 30), 4));
    p.drawLine(QPointF(32, 27), QPointF(52, 27));
    p.drawLine(QPointF(52, 27), QPointF(45, 20));
    p.drawLine(QPointF(52, 27), QPointF(45, 34));
    return pixmap;
}

}  // namespace

// Names match exactly, case included; an unknown or empty name gives a null QPixmap.
QPixmap menuPicture(std::string_view name) {
    if (name == "banner") return banner();
    if (name == "maintenanceShutdown") return maintenanceShutdownPicture();
    if (name == "shutdown") return shutdownPicture();
    if (name == "hibernate") return hibernatePicture();
    if (name == "logoff") return logoffPicture();
    if (name == "restart") return restartPicture();
    return {};
}

}  // namespace core
