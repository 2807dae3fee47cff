/*
 * Opens fwupd's shared library on first request and fills one FwupdLibrary with a pointer to each
 * function the client uses, looked up by name. The result is cached for the whole process: a
 * missing library or any missing function makes get return null every time, with no retry.
 */
#include "platform/linux/FwupdLibrary.h"

#include "platform/linux/LinuxLog.h"

#include <dlfcn.h>

namespace linuxbackend {

namespace {

const char kLibraryFile[] = "libfwupd.so.3";

template <typename Function>
bool resolve(void* library, const char* name, Function& function) {
    // dlsym gives a plain pointer. Casting it to the member's decltype type lets calls through the
    // struct be checked against fwupd.h's prototypes.
    function = reinterpret_cast<Function>(dlsym(library, name));
    if (!function) qCDebug(lcLinux, "fwupd: the library has no function %s", name);
    return function != nullptr;
}

const FwupdLibrary* load() {
    // Never closed: the library's threads and callbacks may outlive any one client.
    void* library = dlopen(kLibraryFile, RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        qCDebug(lcLinux, "fwupd: the library cannot be loaded: %s", dlerror());
        return nullptr;
    }
    // Filled in place. && stops at the first missing name and leaves the later pointers null, but
    // the struct is then never handed out.
    static FwupdLibrary f;
// The macro turns the member's name into the symbol's name, so each member must be named as the
// library names it. objectRef and objectUnref are looked up by hand.
#define LULLMETER_RESOLVE(name) resolve(library, #name, f.name)
    const bool all =
        resolve(library, "g_object_ref", f.objectRef) && resolve(library, "g_object_unref", f.objectUnref) &&
        LULLMETER_RESOLVE(g_cancellable_new) && LULLMETER_RESOLVE(g_cancellable_cancel) &&
        LULLMETER_RESOLVE(fwupd_error_quark) && LULLMETER_RESOLVE(fwupd_client_new) &&
        LULLMETER_RESOLVE(fwupd_client_set_user_agent_for_package) && LULLMETER_RESOLVE(fwupd_client_connect_async) &&
        LULLMETER_RESOLVE(fwupd_client_connect_finish) && LULLMETER_RESOLVE(fwupd_client_get_remotes_async) &&
        LULLMETER_RESOLVE(fwupd_client_get_remotes_finish) && LULLMETER_RESOLVE(fwupd_client_refresh_remote_async) &&
        LULLMETER_RESOLVE(fwupd_client_refresh_remote_finish) && LULLMETER_RESOLVE(fwupd_client_get_devices_async) &&
        LULLMETER_RESOLVE(fwupd_client_get_devices_finish) && LULLMETER_RESOLVE(fwupd_client_get_upgrades_async) &&
        LULLMETER_RESOLVE(fwupd_client_get_upgrades_finish) && LULLMETER_RESOLVE(fwupd_client_install_release_async) &&
        LULLMETER_RESOLVE(fwupd_client_install_release_finish) && LULLMETER_RESOLVE(fwupd_remote_has_flag) &&
        LULLMETER_RESOLVE(fwupd_remote_get_kind) && LULLMETER_RESOLVE(fwupd_device_has_flag) &&
        LULLMETER_RESOLVE(fwupd_device_get_id) && LULLMETER_RESOLVE(fwupd_device_id_is_valid) &&
        LULLMETER_RESOLVE(fwupd_device_get_name) && LULLMETER_RESOLVE(fwupd_release_get_version);
#undef LULLMETER_RESOLVE
    return all ? &f : nullptr;
}

}  // namespace

const FwupdLibrary* FwupdLibrary::get() {
    // load runs only once, on the first call, even when it fails.
    static const FwupdLibrary* const loaded = load();
    return loaded;
}

}  // namespace linuxbackend
