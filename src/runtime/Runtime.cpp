/*
 * Keeps the process's one Runtime in a file-local pointer that setRuntime replaces and runtime()
 * hands out, and turns MsgBox's arguments into a request for it.
 */
#include "runtime/Runtime.h"

#include <QtGlobal>

namespace rt {

namespace {
Runtime* g_runtime = nullptr;
}

Runtime& runtime() {
    if (!g_runtime) qFatal("rt::runtime() used before setRuntime()");
    return *g_runtime;
}

void setRuntime(Runtime* runtime) { g_runtime = runtime; }

bool hasRuntime() { return g_runtime != nullptr; }

Answer MsgBox(const QString& text, Buttons buttons, Icon icon, const QString& title) {
    MessageBoxRequest request;
    request.text = text;
    request.buttons = buttons;
    request.icon = icon;
    request.title = title;
    return runtime().messageBox(request);
}

}  // namespace rt
