#include "console/Pictures.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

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
constexpr int kKeyHeight = 314;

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
    p.drawArc(QRectF(46, 14, 55, 62), 0, 180 * 16);
    p.drawLine(QPointF(46, 45), QPointF(46, 56));
    p.drawLine(QPointF(101, 45), QPointF(101, 56));
    p.setPen(Qt::NoPen);
    p.setBrush(verticalGradient(kPadlockHeight, kProductGreen.lighter(140), kDeepGreen));
    p.drawRoundedRect(QRectF(30, 54, 87, 56), 8, 8);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(73.5, 76), 7, 7);
    p.drawRect(QRectF(70.5, 78, 6, 18));
    return pixmap;
}

QPixmap banner() {
    QPixmap pixmap(kBannerWidth, kBannerHeight);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(pixmap.rect(), verticalGradient(kBannerHeight, kProductGreen, kDeepGreen));
    QFont title(QStringLiteral("Verdana"));
    title.setPixelSize(22);
    title.setBold(true);
    p.setFont(title);
    p.setPen(Qt::white);
    p.drawText(QRect(0, 6, kBannerWidth, 34), Qt::AlignCenter, QStringLiteral("Lullmeter Enterprise"));
    QFont line(QStringLiteral("Verdana"));
    line.setPixelSize(11);
    p.setFont(line);
    p.drawText(QRect(0, 40, kBannerWidth, 20), Qt::AlignCenter, QStringLiteral("Administrator account"));
    return pixmap;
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
    p.drawPath(shape.subtracted(hole));
    return pixmap;
}

}  // namespace

QPixmap picture(std::string_view name) {
    if (name == "padlock") return padlock();
    if (name == "banner") return banner();
    if (name == "key") return key();
    // Only a .ui file names pictures: an unknown name is a broken design.
    qFatal("no picture named \"%.*s\"", int(name.size()), name.data());
}

}  // namespace console
