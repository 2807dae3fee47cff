/*
 * Keeps the installed Platform; install() must precede get(), which dereferences it.
 */
#include "platform/Platform.h"

namespace platform {

namespace {
Platform* g_platform = nullptr;
}

Platform& get() { return *g_platform; }
void install(Platform* platform) { g_platform = platform; }

}  // namespace platform
