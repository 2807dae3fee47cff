#include "maintenance/Pictures.h"

#include <QPainter>

namespace maintenance {

namespace {

// Frames are drawn at the size their picture box shows them (inside its one-pixel border), so
// that showing one costs no scaling.
constexpr QSize kMaintFrame(116, 205);
constexpr QSize kWarnFrame(148, 110);
constexpr int kIconPx = 32;
constexpr int kFrames = 3;
constexpr int kGearTeeth = 8;
const QColor kSteel(70, 110, 150);
const QColor kSteelDark(40, 70, 100);
const QColor kRunGreen(0, 128, 0);
const QColor kWarnRed(200, 0, 0);

void drawGear(QPainter& p, QPointF centre, qreal radius, qreal turnDegrees) {
    p.save();
    p.translate(centre);
    p.rotate(turnDegrees);
    const qreal tooth = radius * 0.22;
    // The teeth as rotated rectangles, then the body and its hole.
    p.setPen(Qt::NoPen);
    p.setBrush(kSteel);
    for (int i = 0; i < kGearTeeth; ++i) {
        p.save();
        p.rotate(i * 360.0 / kGearTeeth);
        p.drawRect(QRectF(-tooth / 2, -radius - tooth * 0.8, tooth, tooth * 1.6));
        p.restore();
    }
    p.setBrush(kSteel);
    p.drawEllipse(QPointF(0, 0), radius, radius);
    p.setBrush(kSteelDark);
    p.drawEllipse(QPointF(0, 0), radius * 0.55, radius * 0.55);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(0, 0), radius * 0.25, radius * 0.25);
    p.restore();
}

// A large gear and a small one turning against it, and a row of three lights of which one is lit.
QPixmap maintFrame(int frame) {
    QPixmap pixmap(kMaintFrame);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, kMaintFrame.height());
    sky.setColorAt(0, QColor(235, 242, 250));
    sky.setColorAt(1, QColor(200, 215, 235));
    p.fillRect(pixmap.rect(), sky);
    const qreal step = 360.0 / kGearTeeth / kFrames;
    drawGear(p, QPointF(52, 70), 30, frame * step);
    drawGear(p, QPointF(86, 118), 17, -frame * step * 30 / 17 + 11);
    const qreal lightY = kMaintFrame.height() - 36;
    for (int i = 0; i < kFrames; ++i) {
        p.setPen(QPen(kSteelDark, 1));
        p.setBrush(i == frame ? kRunGreen : QColor(180, 190, 200));
        p.drawEllipse(QPointF(kMaintFrame.width() / 2.0 + (i - 1) * 26, lightY), 8, 8);
    }
    return pixmap;
}

QPixmap maintIcon() {
    QPixmap pixmap(kIconPx, kIconPx);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    drawGear(p, QPointF(kIconPx / 2.0, kIconPx / 2.0), 10, 0);
    return pixmap;
}

void drawWarningSign(QPainter& p, QPointF centre, qreal size, const QColor& colour) {
    QPolygonF triangle;
    triangle << centre + QPointF(0, -size * 0.55) << centre + QPointF(size * 0.6, size * 0.45)
             << centre + QPointF(-size * 0.6, size * 0.45);
    p.setPen(QPen(colour, size * 0.08, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(QColor(255, 220, 40));
    p.drawPolygon(triangle);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    p.drawRoundedRect(QRectF(centre.x() - size * 0.05, centre.y() - size * 0.25, size * 0.1, size * 0.42), 2, 2);
    p.drawEllipse(centre + QPointF(0, size * 0.3), size * 0.06, size * 0.06);
}

// A warning sign with rings that spread from it, one more in each frame.
QPixmap warnFrame(int frame) {
    QPixmap pixmap(kWarnFrame);
    pixmap.fill(Qt::white);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF centre(kWarnFrame.width() / 2.0, kWarnFrame.height() / 2.0 + 4);
    p.setBrush(Qt::NoBrush);
    for (int ring = 0; ring <= frame; ++ring) {
        QColor colour = kWarnRed;
        colour.setAlpha(200 - ring * 60);
        p.setPen(QPen(colour, 3));
        p.drawEllipse(centre + QPointF(0, -4), 44.0 + ring * 6, 44.0 + ring * 6);
    }
    drawWarningSign(p, centre, 70, kWarnRed);
    return pixmap;
}

QPixmap warnIcon() {
    QPixmap pixmap(kIconPx, kIconPx);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    drawWarningSign(p, QPointF(kIconPx / 2.0, kIconPx / 2.0 + 1), 28, kWarnRed);
    return pixmap;
}

}  // namespace

QPixmap picture(std::string_view name) {
    for (int frame = 0; frame < kFrames; ++frame) {
        const std::string number = std::to_string(frame + 1);
        if (name == "maintFrame" + number) return maintFrame(frame);
        if (name == "warnFrame" + number) return warnFrame(frame);
    }
    if (name == "maintIcon") return maintIcon();
    if (name == "warnIcon") return warnIcon();
    // Only a .ui file names pictures: an unknown name is a broken design.
    qFatal("no picture named \"%.*s\"", int(name.size()), name.data());
}

}  // namespace maintenance
