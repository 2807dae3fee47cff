/*
 * Searches fwupd for firmware upgrades and installs one, driving each asynchronous library call to
 * its end through GAsyncWait, so every public method blocks while Qt's events keep running.
 * findUpgrades connects, refreshes the enabled download remotes, lists the updatable devices and
 * stores a referenced device and release under an id for the newest release of each. install looks
 * that id up, so it works only after a search that found it. Every call resets the nothing-to-do
 * flag, and lastError keeps the reason of the latest failure.
 */
#include "platform/linux/FwupdClient.h"

#include "platform/linux/FwupdLibrary.h"
#include "platform/linux/GAsyncWait.h"
#include "platform/linux/LinuxLog.h"

#include <QHash>

namespace linuxbackend {

namespace {

const char kUserAgentPackage[] = "lullmeter";
const char kUserAgentVersion[] = "1.00";

// One reference to a GLib object.
template <typename T>
struct GRef {
    T* p = nullptr;
    GRef() = default;
    explicit GRef(T* taken) : p(taken) {}
    // Copying takes a new reference, so copy and original each release their own in the
    // destructor. A null pointer stays null.
    GRef(const GRef& o) : p(o.p ? static_cast<T*>(FwupdLibrary::get()->objectRef(o.p)) : nullptr) {}
    // Copy and swap: the copy references o's object and, on leaving, releases what this held,
    // which also makes self-assignment harmless.
    GRef& operator=(const GRef& o) {
        GRef copy(o);
        std::swap(p, copy.p);
        return *this;
    }
    ~GRef() {
        if (p) FwupdLibrary::get()->objectUnref(p);
    }
};

struct Target {
    GRef<FwupdDevice> device;
    GRef<FwupdRelease> release;
};

}  // namespace

struct FwupdClient::Private {
    explicit Private(std::chrono::milliseconds l) : limit(l) {}
    std::chrono::milliseconds limit;
    const FwupdLibrary* lib = nullptr;
    ::FwupdClient* client = nullptr;
    bool connected = false;
    QHash<QString, Target> targets;  // the upgrades of the last search, by id
    bool lastErrorWasNothingToDo = false;
    QString lastError;

    // Runs one asynchronous call of the library and hands its result to `finish`, which returns
    // false with `error` set on failure.
    template <typename Start, typename Finish>
    bool call(const char* what, Start start, Finish finish) {
        // A fresh wait for each call. Its shared state outlives it until the callback has fired,
        // even when the wait gives up first.
        GAsyncWait wait(*lib);
        start(wait.cancellable(), &GAsyncWait::ready, wait.data());
        GAsyncResult* result = wait.wait(limit);
        GError* error = nullptr;
        // finish runs only when a result came. The timeout text wins over fwupd's message, so a
        // connect cancelled after the limit reads "connect failed: no answer in time, cancelled"
        // even though fwupd's cancellation error is present.
        const bool ok = result && finish(result, &error);
        if (!ok) {
            lastError = QStringLiteral("%1 failed: %2")
                            .arg(QLatin1String(what), wait.timedOut() ? QStringLiteral("no answer in time, cancelled")
                                                      : error         ? QString::fromUtf8(error->message)
                                                                      : QStringLiteral("no answer"));
            qCDebug(lcLinux).noquote() << "fwupd:" << lastError;
        }
        // Recomputed on every call, successful ones included, so it must be read right after the
        // call that failed.
        lastErrorWasNothingToDo = error && g_error_matches(error, lib->fwupd_error_quark(), FWUPD_ERROR_NOTHING_TO_DO);
        if (error) g_error_free(error);
        return ok;
    }

    // One client for the whole process, never released: the library hands progress from its
    // download threads to the main context in idle callbacks that hold the client and release it
    // under the client's own lock, and a client that ends that way aborts the process.
    static ::FwupdClient* processClient(const FwupdLibrary& lib) {
        // Initialised once, from the first caller's library; later arguments are ignored, which
        // holds because FwupdLibrary::get returns the same pointer each time.
        static ::FwupdClient* const shared = [&lib] {
            ::FwupdClient* c = lib.fwupd_client_new();
            lib.fwupd_client_set_user_agent_for_package(c, kUserAgentPackage, kUserAgentVersion);
            return c;
        }();
        return shared;
    }

    bool connect() {
        // connected turns true only on success, so a failed connect is tried again by the next
        // search or install.
        if (connected) return true;
        lib = FwupdLibrary::get();
        if (!lib) {
            lastError = QStringLiteral("fwupd's library cannot be loaded");
            return false;
        }
        client = processClient(*lib);
        connected = call(
            "connect",
            [&](GCancellable* c, GAsyncReadyCallback cb, gpointer data) {
                lib->fwupd_client_connect_async(client, c, cb, data);
            },
            [&](GAsyncResult* r, GError** e) { return lib->fwupd_client_connect_finish(client, r, e) != FALSE; });
        return connected;
    }

    bool refreshRemotes() {
        GPtrArray* remotes = nullptr;
        if (!call(
                "GetRemotes",
                [&](GCancellable* c, GAsyncReadyCallback cb, gpointer data) {
                    lib->fwupd_client_get_remotes_async(client, c, cb, data);
                },
                [&](GAsyncResult* r, GError** e) {
                    remotes = lib->fwupd_client_get_remotes_finish(client, r, e);
                    return remotes != nullptr;
                }))
            return false;
        bool ok = true;
        // The loop stops at the first refresh that fails. Remotes that are disabled or are not of
        // the download kind are skipped without a call.
        for (guint i = 0; ok && i < remotes->len; i++) {
            auto* remote = static_cast<FwupdRemote*>(g_ptr_array_index(remotes, i));
            if (!lib->fwupd_remote_has_flag(remote, FWUPD_REMOTE_FLAG_ENABLED) ||
                lib->fwupd_remote_get_kind(remote) != FWUPD_REMOTE_KIND_DOWNLOAD)
                continue;
            ok = call(
                "RefreshRemote",
                [&](GCancellable* c, GAsyncReadyCallback cb, gpointer data) {
                    lib->fwupd_client_refresh_remote_async(client, remote, FWUPD_CLIENT_DOWNLOAD_FLAG_NONE, c, cb,
                                                           data);
                },
                [&](GAsyncResult* r, GError** e) {
                    return lib->fwupd_client_refresh_remote_finish(client, r, e) != FALSE;
                });
        }
        // The array is released whether or not every refresh succeeded.
        g_ptr_array_unref(remotes);
        return ok;
    }
};

FwupdClient::FwupdClient(std::chrono::milliseconds limit) : d(std::make_unique<Private>(limit)) {}

FwupdClient::~FwupdClient() = default;

bool FwupdClient::findUpgrades(std::vector<Upgrade>& found) {
    found.clear();
    d->targets.clear();
    // The old targets are dropped before anything can fail, so after a failed search install finds
    // nothing.
    if (!d->connect() || !d->refreshRemotes()) return false;

    GPtrArray* devices = nullptr;
    if (!d->call(
            "GetDevices",
            [&](GCancellable* c, GAsyncReadyCallback cb, gpointer data) {
                d->lib->fwupd_client_get_devices_async(d->client, c, cb, data);
            },
            [&](GAsyncResult* r, GError** e) {
                devices = d->lib->fwupd_client_get_devices_finish(d->client, r, e);
                return devices != nullptr;
            }))
        return d->lastErrorWasNothingToDo;

    bool ok = true;
    std::vector<Upgrade> upgrades;
    for (guint i = 0; ok && i < devices->len; i++) {
        auto* device = static_cast<FwupdDevice*>(g_ptr_array_index(devices, i));
        if (!d->lib->fwupd_device_has_flag(device, FWUPD_DEVICE_FLAG_UPDATABLE)) continue;
        const char* deviceId = d->lib->fwupd_device_get_id(device);
        // An invalid id sets ok false. The loop condition then ends the search after this device;
        // no release array has been taken yet.
        if (!d->lib->fwupd_device_id_is_valid(deviceId)) {
            // The library would refuse the call without ever answering it.
            d->lastError = QStringLiteral("a device has no valid id: %1").arg(QString::fromUtf8(deviceId));
            qCDebug(lcLinux).noquote() << "fwupd:" << d->lastError;
            ok = false;
            continue;
        }
        GPtrArray* releases = nullptr;
        if (!d->call(
                "GetUpgrades",
                [&](GCancellable* c, GAsyncReadyCallback cb, gpointer data) {
                    d->lib->fwupd_client_get_upgrades_async(d->client, deviceId, c, cb, data);
                },
                [&](GAsyncResult* r, GError** e) {
                    releases = d->lib->fwupd_client_get_upgrades_finish(d->client, r, e);
                    return releases != nullptr;
                })) {
            // A device with nothing to do is skipped and the search goes on; any other failure
            // ends the loop with ok false.
            ok = d->lastErrorWasNothingToDo;
            continue;
        }
        // The daemon lists a device's releases newest first; only the newest is installed.
        if (releases->len > 0) {
            auto* release = static_cast<FwupdRelease*>(g_ptr_array_index(releases, 0));
            const QString version = QString::fromUtf8(d->lib->fwupd_release_get_version(release));
            // For example, device id "abc" with version "1.2.3" gives "fwupd;abc;1.2.3", so two
            // releases of the same device get different ids.
            const QString id = QStringLiteral("fwupd;%1;%2").arg(QString::fromUtf8(deviceId), version);
            // Own references are taken because both arrays are released below. GRef releases them
            // when targets is cleared or the client is destroyed.
            d->targets.insert(id, Target{GRef<FwupdDevice>(static_cast<FwupdDevice*>(d->lib->objectRef(device))),
                                         GRef<FwupdRelease>(static_cast<FwupdRelease*>(d->lib->objectRef(release)))});
            upgrades.push_back(Upgrade{id, QString::fromUtf8(d->lib->fwupd_device_get_name(device)) + u' ' + version});
        }
        g_ptr_array_unref(releases);
    }
    g_ptr_array_unref(devices);
    // found is filled only when every device succeeded. After a failure it stays empty, while
    // targets may still hold the devices handled before it.
    if (ok) found = std::move(upgrades);
    return ok;
}

QString FwupdClient::lastError() const { return d->lastError; }

bool FwupdClient::install(const QString& id) {
    // The iterator stays valid through the call, since neither connect nor the install call
    // changes targets.
    const auto target = d->targets.constFind(id);
    if (target == d->targets.constEnd()) {
        d->lastError = QStringLiteral("no firmware of the last search is %1").arg(id);
        return false;
    }
    // Normally already connected by the search; this then returns at once.
    if (!d->connect()) return false;
    return d->call(
        "Install",
        [&](GCancellable* c, GAsyncReadyCallback cb, gpointer data) {
            d->lib->fwupd_client_install_release_async(d->client, target->device.p, target->release.p,
                                                       FWUPD_INSTALL_FLAG_NONE, FWUPD_CLIENT_DOWNLOAD_FLAG_NONE, c, cb,
                                                       data);
        },
        [&](GAsyncResult* r, GError** e) {
            return d->lib->fwupd_client_install_release_finish(d->client, r, e) != FALSE;
        });
}

}  // namespace linuxbackend
