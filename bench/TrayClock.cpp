// The peer a Linux user would otherwise run: a bare Qt program with a notification-area icon and a
// one-second timer that does nothing. Prints "ready" on the event loop's first turn.

#include "BenchOptions.h"

#include <QApplication>
#include <QPainter>
#include <QPixmap>
#include <QSystemTrayIcon>
#include <QTimer>
#include <cstdio>

namespace {
constexpr int kIcon_px = 32;
constexpr int kTick_ms = 1000;
}  // namespace

int main(int argc, char** argv) {
    const bench::Options commandLine(argc, argv, "usage: bench_trayclock", {});
    QApplication app(argc, argv);
    QPixmap pixmap(kIcon_px, kIcon_px);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setBrush(QColor(0x2e, 0xa0, 0x43));
    painter.drawEllipse(2, 2, kIcon_px - 4, kIcon_px - 4);
    painter.end();
    QSystemTrayIcon icon{QIcon(pixmap)};
    icon.setToolTip(QStringLiteral("Tray clock"));
    icon.show();
    quint64 ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&ticks] { ++ticks; });
    timer.start(kTick_ms);
    QTimer::singleShot(0, [] {
        std::printf("ready\n");
        std::fflush(stdout);
    });
    return app.exec();
}
