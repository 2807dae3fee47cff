#include "platform/linux/DisplayLoss.h"

#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>
#include <QGuiApplication>
#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace linuxbackend {

namespace {

constexpr int kNormalEndStatus = 0;

// Qt's connection to the display while the application lives. Qt calls exit() with it still open.
std::atomic<xcb_connection_t*> g_display{nullptr};

void endNormallyWhenTheDisplayWent() {
    xcb_connection_t* display = g_display.load();
    // XCB_CONN_ERROR is a failed read or write on the display's socket: the server has gone, or has
    // closed this client.
    if (display == nullptr || xcb_connection_has_error(display) != XCB_CONN_ERROR) return;
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(kNormalEndStatus);
}

}  // namespace

NormalEndAtDisplayLoss::NormalEndAtDisplayLoss() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (x11 == nullptr) return;
    // Registered after the application and everything before it, so exit() runs it before any of
    // those is destroyed.
    static const bool registered = std::atexit(endNormallyWhenTheDisplayWent) == 0;
    if (registered) g_display = x11->connection();
}

NormalEndAtDisplayLoss::~NormalEndAtDisplayLoss() { g_display = nullptr; }

}  // namespace linuxbackend
