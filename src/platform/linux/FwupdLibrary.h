#pragma once
// fwupd's client library, loaded when the first firmware search runs. Linked into the programs it
// would bring some thirty libraries (its download, signature and TLS stack, GIO) into every start
// of the main program, which never uses it: about 7 MiB of resident memory and their loading time.

#include <fwupd.h>

namespace linuxbackend {

struct FwupdLibrary {
    // The library's functions, each named as the library names it (GLib's object references, whose
    // names are macros, as objectRef and objectUnref).
    decltype(&::g_object_ref) objectRef;
    decltype(&::g_object_unref) objectUnref;
    decltype(&::g_cancellable_new) g_cancellable_new;
    decltype(&::g_cancellable_cancel) g_cancellable_cancel;
    decltype(&::fwupd_error_quark) fwupd_error_quark;
    decltype(&::fwupd_client_new) fwupd_client_new;
    decltype(&::fwupd_client_set_user_agent_for_package) fwupd_client_set_user_agent_for_package;
    decltype(&::fwupd_client_connect_async) fwupd_client_connect_async;
    decltype(&::fwupd_client_connect_finish) fwupd_client_connect_finish;
    decltype(&::fwupd_client_get_remotes_async) fwupd_client_get_remotes_async;
    decltype(&::fwupd_client_get_remotes_finish) fwupd_client_get_remotes_finish;
    decltype(&::fwupd_client_refresh_remote_async) fwupd_client_refresh_remote_async;
    decltype(&::fwupd_client_refresh_remote_finish) fwupd_client_refresh_remote_finish;
    decltype(&::fwupd_client_get_devices_async) fwupd_client_get_devices_async;
    decltype(&::fwupd_client_get_devices_finish) fwupd_client_get_devices_finish;
    decltype(&::fwupd_client_get_upgrades_async) fwupd_client_get_upgrades_async;
    decltype(&::fwupd_client_get_upgrades_finish) fwupd_client_get_upgrades_finish;
    decltype(&::fwupd_client_install_release_async) fwupd_client_install_release_async;
    decltype(&::fwupd_client_install_release_finish) fwupd_client_install_release_finish;
    decltype(&::fwupd_remote_has_flag) fwupd_remote_has_flag;
    decltype(&::fwupd_remote_get_kind) fwupd_remote_get_kind;
    decltype(&::fwupd_device_has_flag) fwupd_device_has_flag;
    decltype(&::fwupd_device_get_id) fwupd_device_get_id;
    decltype(&::fwupd_device_id_is_valid) fwupd_device_id_is_valid;
    decltype(&::fwupd_device_get_name) fwupd_device_get_name;
    decltype(&::fwupd_release_get_version) fwupd_release_get_version;

    // Loaded once for the process; null (with a line in the debug log) when the library or one of
    // its functions is missing.
    static const FwupdLibrary* get();
};

}  // namespace linuxbackend
