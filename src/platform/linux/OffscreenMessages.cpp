#include "platform/linux/OffscreenMessages.h"

#include <QGuiApplication>
#include <QString>
#include <cstring>

namespace linuxbackend {

namespace {

// Qt's platform window and integration say this, without a logging category of their own, for
// every request their platform cannot carry out.
constexpr QLatin1String kPlatformExcuse{"This plugin does not support"};
constexpr char kUncategorized[] = "default";

QtMessageHandler g_previous = nullptr;

void dropPlatformExcuses(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    const bool uncategorized = context.category && std::strcmp(context.category, kUncategorized) == 0;
    if (type == QtWarningMsg && uncategorized && message.startsWith(kPlatformExcuse)) return;
    g_previous(type, context, message);
}

}  // namespace

void quietOffscreenPlatform() {
    if (QGuiApplication::platformName() != u"offscreen") return;
    const QtMessageHandler previous = qInstallMessageHandler(dropPlatformExcuses);
    if (previous != dropPlatformExcuses) g_previous = previous;
}

}  // namespace linuxbackend
