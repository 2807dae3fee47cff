#include <gio/gio.h>
#include <gio/gunixfdlist.h>

#include "FakeFwupd.h"

#include "FirmwareSignature.h"
#include "PrivateBus.h"

#include <unistd.h>
#include <QCryptographicHash>
#include <future>
#include <thread>
#include <vector>

namespace hosttest {

namespace {

const char kName[] = "org.freedesktop.fwupd";
const char kInterface[] = "org.freedesktop.fwupd";
const char kNothingToDo[] = "org.freedesktop.fwupd.NothingToDo";
// The object registered at "/" takes its interface from this XML. call() answers the five methods
// and property() the five properties.
const char kIntrospection[] = R"(
<node>
  <interface name='org.freedesktop.fwupd'>
    <property name='DaemonVersion' type='s' access='read'/>
    <property name='Status' type='u' access='read'/>
    <property name='Percentage' type='u' access='read'/>
    <property name='Tainted' type='b' access='read'/>
    <property name='Interactive' type='b' access='read'/>
    <method name='GetRemotes'><arg type='aa{sv}' direction='out'/></method>
    <method name='UpdateMetadata'>
      <arg type='s' direction='in'/><arg type='h' direction='in'/><arg type='h' direction='in'/>
    </method>
    <method name='GetDevices'><arg type='aa{sv}' direction='out'/></method>
    <method name='GetUpgrades'><arg type='s' direction='in'/><arg type='aa{sv}' direction='out'/></method>
    <method name='Install'>
      <arg type='s' direction='in'/><arg type='h' direction='in'/><arg type='a{sv}' direction='in'/>
    </method>
  </interface>
</node>)";
// Values for the "Type" entry of a remote, as GetRemotes sends them.
constexpr guint32 kRemoteDownload = 1;
constexpr guint32 kRemoteDirectory = 3;
constexpr guint64 kRemoteEnabled = 1;
// The D-Bus RequestName flag DO_NOT_QUEUE and the PRIMARY_OWNER reply code, checked in run().
constexpr guint32 kRequestNameDoNotQueue = 4;
constexpr guint32 kPrimaryOwner = 1;

// Returns a new floating GVariant, which the builder in dict() or g_variant_new in dicts() takes
// over.
GVariant* text(const QString& s) { return g_variant_new_string(s.toUtf8().constData()); }

// Builds one a{sv} dictionary, each value wrapped as a variant under its key.
GVariant* dict(std::initializer_list<std::pair<const char*, GVariant*>> entries) {
    GVariantBuilder builder;
    g_variant_builder_init(&builder, G_VARIANT_TYPE_VARDICT);
    for (const auto& [key, value] : entries) g_variant_builder_add(&builder, "{sv}", key, value);
    return g_variant_builder_end(&builder);
}

GVariant* dicts(const std::vector<GVariant*>& items) {
    // Method results are tuples, so the array of dictionaries is wrapped as the single member of
    // "(aa{sv})".
    return g_variant_new("(@aa{sv})", g_variant_new_array(G_VARIANT_TYPE_VARDICT, items.data(), items.size()));
}

// Lowercase hex SHA-256. The same form goes into the metadata, the GetUpgrades "Checksum" and the
// Install check, so all three compare equal.
QByteArray checksumOf(const QByteArray& data) {
    return QCryptographicHash::hash(data, QCryptographicHash::Sha256).toHex();
}

// For example, label "dock" and version "2.1" give "/dock-2.1.cab", the path the constructor
// publishes and GetUpgrades points to.
QString cabinetPath(const FakeDevice& device, const FakeFirmware& f) {
    return QStringLiteral("/%1-%2.cab").arg(device.label, f.version);
}

// The daemon takes the message's descriptors in order and reads each file from its start.
QByteArray readDescriptor(GDBusMethodInvocation* invocation, int index) {
    // An index past the end of the list, or no list at all, yields an empty array, which then
    // matches nothing.
    GUnixFDList* list = g_dbus_message_get_unix_fd_list(g_dbus_method_invocation_get_message(invocation));
    if (!list || index >= g_unix_fd_list_get_length(list)) return {};
    // g_unix_fd_list_get hands out a duplicate descriptor, so this function closes it.
    const int fd = g_unix_fd_list_get(list, index, nullptr);
    if (fd < 0) return {};
    QByteArray content;
    char buffer[4096];
    for (off_t offset = 0;;) {
        // pread from offset 0 ignores the descriptor's current position. The loop stops at end of
        // file or on an error, keeping whatever it read before.
        const ssize_t n = ::pread(fd, buffer, sizeof buffer, offset);
        if (n <= 0) break;
        content.append(buffer, n);
        offset += n;
    }
    ::close(fd);
    return content;
}

}  // namespace

struct FakeFwupd::Daemon {
    Daemon(CallLog& l, FakeWebServer& s, const QList<FakeDevice>& d) : log(l), site(s), devices(d) {}

    CallLog& log;
    FakeWebServer& site;
    QList<FakeDevice> devices;
    QByteArray metadata;
    QByteArray signature;
    // Set by a successful UpdateMetadata and never cleared, not even by a later refused one.
    bool metadataLoaded = false;  // touched only on the daemon's thread

    // Created here and owned by Daemon. FakeFwupd's destructor unrefs both only after the thread
    // has joined.
    GMainContext* context = g_main_context_new();
    GMainLoop* loop = g_main_loop_new(context, FALSE);
    GDBusConnection* connection = nullptr;
    guint registration = 0;
    // Written on the daemon's thread before the promise is fulfilled, which makes it visible to
    // the constructor's thread.
    bool ready = false;
    std::thread thread;

    // Looks devices up by the hashed id from deviceId(). With duplicate labels, the first device
    // wins.
    const FakeDevice* find(const QString& id) const {
        for (const FakeDevice& device : devices)
            if (deviceId(device.label) == id) return &device;
        return nullptr;
    }

    void call(const char* method, GVariant* parameters, GDBusMethodInvocation* invocation) {
        const QString name = QString::fromLatin1(method);
        if (name == u"GetRemotes") {
            log.add(name);
            // Two enabled remotes: a download remote whose Uri is the site's firmware.xml, and a
            // directory remote with no Uri.
            g_dbus_method_invocation_return_value(
                invocation, dicts({dict({{"RemoteId", text(QStringLiteral("lvfs"))},
                                         {"Type", g_variant_new_uint32(kRemoteDownload)},
                                         {"Flags", g_variant_new_uint64(kRemoteEnabled)},
                                         {"Enabled", g_variant_new_boolean(TRUE)},
                                         {"Uri", text(site.url(QStringLiteral("/firmware.xml")))}}),
                                   // A folder on the disk: nothing to fetch.
                                   dict({{"RemoteId", text(QStringLiteral("vendor-directory"))},
                                         {"Type", g_variant_new_uint32(kRemoteDirectory)},
                                         {"Flags", g_variant_new_uint64(kRemoteEnabled)},
                                         {"Enabled", g_variant_new_boolean(TRUE)}})}));
        } else if (name == u"UpdateMetadata") {
            const char* remote = nullptr;
            // The two "h" arguments are not read from the body. Their descriptors are taken from
            // the message's fd list as indexes 0 and 1.
            g_variant_get(parameters, "(&shh)", &remote, nullptr, nullptr);
            // Both files must equal the published metadata and signature byte for byte. Anything
            // else is logged as "refused" and answered with SignatureInvalid.
            const bool signedRight =
                readDescriptor(invocation, 0) == metadata && readDescriptor(invocation, 1) == signature;
            log.add(QStringLiteral("UpdateMetadata %1 %2")
                        .arg(QString::fromUtf8(remote),
                             signedRight ? QStringLiteral("signed") : QStringLiteral("refused")));
            if (!signedRight) {
                g_dbus_method_invocation_return_dbus_error(invocation, "org.freedesktop.fwupd.SignatureInvalid",
                                                           "bad signature");
                return;
            }
            metadataLoaded = true;
            g_dbus_method_invocation_return_value(invocation, nullptr);
        } else if (name == u"GetDevices") {
            log.add(name);
            std::vector<GVariant*> items;
            for (const FakeDevice& device : devices)
                items.push_back(dict({{"DeviceId", text(deviceId(device.label))},
                                      {"Name", text(device.name)},
                                      {"Flags", g_variant_new_uint64(device.flags)},
                                      {"Version", text(QStringLiteral("1.0.0"))}}));
            // With no devices, the reply is a NothingToDo error, never an empty array.
            if (items.empty())
                g_dbus_method_invocation_return_dbus_error(invocation, kNothingToDo, "No detected devices");
            else
                g_dbus_method_invocation_return_value(invocation, dicts(items));
        } else if (name == u"GetUpgrades") {
            const char* id = nullptr;
            g_variant_get(parameters, "(&s)", &id);
            const FakeDevice* device = find(QString::fromUtf8(id));
            // The log shows the label when the id is known, otherwise the raw id.
            log.add(QStringLiteral("GetUpgrades ") + (device ? device->label : QString::fromUtf8(id)));
            // A device's upgradesError is returned as the D-Bus error name, whether or not
            // metadata has been loaded.
            if (device && !device->upgradesError.isEmpty()) {
                g_dbus_method_invocation_return_dbus_error(invocation, device->upgradesError.toUtf8().constData(),
                                                           "cannot tell");
                return;
            }
            std::vector<GVariant*> items;
            // An unknown id, or any call before the metadata is loaded, leaves items empty, so the
            // caller gets NothingToDo.
            if (device && metadataLoaded)
                for (const FakeFirmware& f : device->releases) {
                    const char* location = nullptr;
                    // url lives through the loop body, so location stays valid until
                    // g_variant_new_strv copies it.
                    const QByteArray url = site.url(cabinetPath(*device, f)).toUtf8();
                    location = url.constData();
                    items.push_back(dict({{"Version", text(f.version)},
                                          {"RemoteId", text(QStringLiteral("lvfs"))},
                                          {"Name", text(device->name)},
                                          {"Summary", text(QStringLiteral("Firmware"))},
                                          {"Checksum", g_variant_new_string(checksumOf(f.cabinet).constData())},
                                          {"Locations", g_variant_new_strv(&location, 1)}}));
                }
            if (items.empty())
                g_dbus_method_invocation_return_dbus_error(invocation, kNothingToDo, "No upgrades");
            else
                g_dbus_method_invocation_return_value(invocation, dicts(items));
        } else if (name == u"Install") {
            const char* id = nullptr;
            g_variant_get(parameters, "(&sh@a{sv})", &id, nullptr, nullptr);
            // The cabinet is accepted only when its checksum matches one of the device's releases.
            // A cabinet changed through tamper() is refused and logged as such. An accepted one is
            // logged by its content.
            const QByteArray cabinet = readDescriptor(invocation, 0);
            bool listed = false;
            const FakeDevice* device = find(QString::fromUtf8(id));
            if (device && metadataLoaded)
                for (const FakeFirmware& f : device->releases)
                    listed = listed || checksumOf(f.cabinet) == checksumOf(cabinet);
            log.add(QStringLiteral("Install %1 %2")
                        .arg(device ? device->label : QString::fromUtf8(id),
                             listed ? QString::fromUtf8(cabinet) : QStringLiteral("refused")));
            if (listed)
                g_dbus_method_invocation_return_value(invocation, nullptr);
            else
                g_dbus_method_invocation_return_dbus_error(invocation, "org.freedesktop.fwupd.InvalidFile",
                                                           "not in the metadata");
        }
    }

    GVariant* property(const char* name) const {
        const QString p = QString::fromLatin1(name);
        if (p == u"DaemonVersion") return text(QStringLiteral("2.0.20"));
        // 1 is the idle status.
        if (p == u"Status") return g_variant_new_uint32(1);  // idle
        if (p == u"Percentage") return g_variant_new_uint32(0);
        // Every other name, Tainted and Interactive included, reads as false.
        return g_variant_new_boolean(FALSE);
    }

    // On the daemon's thread: connect, register, own the name, then serve until the loop quits.
    void run(std::promise<bool>& started) {
        // Made the thread's default context, so the connection built next dispatches its calls to
        // this thread's loop.
        g_main_context_push_thread_default(context);
        connection =
            g_dbus_connection_new_for_address_sync(PrivateBus::instance().address().toUtf8().constData(),
                                                   GDBusConnectionFlags(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                                                        G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
                                                   nullptr, nullptr, nullptr);
        // If the connection fails, ready stays false, but the loop still runs so that the
        // destructor's quit and join finish.
        if (connection) {
            // Static so it outlives the registration. The Daemon comes back as the user-data
            // pointer.
            static const GDBusInterfaceVTable vtable = {
                [](GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* method,
                   GVariant* parameters, GDBusMethodInvocation* invocation,
                   gpointer self) { static_cast<Daemon*>(self)->call(method, parameters, invocation); },
                [](GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* name, GError**,
                   gpointer self) { return static_cast<Daemon*>(self)->property(name); },
                nullptr,
                {}};
            GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(kIntrospection, nullptr);
            registration = g_dbus_connection_register_object(connection, "/", node->interfaces[0], &vtable, this,
                                                             nullptr, nullptr);
            g_dbus_node_info_unref(node);
            // With DO_NOT_QUEUE, a name already owned elsewhere is not waited for. owner then
            // differs from kPrimaryOwner and ready is false.
            GVariant* reply = g_dbus_connection_call_sync(
                connection, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "RequestName",
                g_variant_new("(su)", kName, kRequestNameDoNotQueue), G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, -1,
                nullptr, nullptr);
            guint32 owner = 0;
            if (reply) {
                g_variant_get(reply, "(u)", &owner);
                g_variant_unref(reply);
            }
            ready = registration != 0 && owner == kPrimaryOwner;
        }
        // Fulfilled before the loop starts, which releases the constructor's wait.
        started.set_value(ready);
        g_main_loop_run(loop);
        // Runs on the daemon's thread after quit, before the destructor's join returns.
        if (connection) {
            if (registration) g_dbus_connection_unregister_object(connection, registration);
            g_dbus_connection_close_sync(connection, nullptr, nullptr);
            g_object_unref(connection);
        }
        g_main_context_pop_thread_default(context);
    }
};

FakeFwupd::FakeFwupd(CallLog& log, FakeWebServer& site, const QList<FakeDevice>& devices)
    : d(std::make_unique<Daemon>(log, site, devices)) {
    // For example, one device with two releases gives "components of lvfs\n" followed by "<SHA-1
    // of label>: <sha256> <sha256>\n".
    d->metadata = "components of lvfs\n";
    for (const FakeDevice& device : devices) {
        d->metadata += deviceId(device.label).toUtf8() + ':';
        for (const FakeFirmware& f : device.releases) {
            d->metadata += ' ' + checksumOf(f.cabinet);
            site.publish(cabinetPath(device, f), f.cabinet);
        }
        d->metadata += '\n';
    }
    // The signature covers the exact metadata bytes, which UpdateMetadata later compares against.
    d->signature = firmwareSignature(QStringLiteral("firmware.xml"), d->metadata);
    site.publish(QStringLiteral("/firmware.xml"), d->metadata);
    site.publish(QStringLiteral("/firmware.xml.jcat"), d->signature);

    std::promise<bool> started;
    std::future<bool> isStarted = started.get_future();
    // Capturing started by reference holds up, because the constructor waits below until run() has
    // fulfilled it.
    d->thread = std::thread([this, &started] { d->run(started); });
    isStarted.wait();
}

FakeFwupd::~FakeFwupd() {
    // Queued to the loop itself, so a loop that has not started running yet still sees it.
    g_main_context_invoke(
        d->context,
        [](gpointer loop) {
            g_main_loop_quit(static_cast<GMainLoop*>(loop));
            return gboolean(G_SOURCE_REMOVE);
        },
        d->loop);
    // Joined before the loop and context are unreffed, because run() uses both until it returns.
    d->thread.join();
    g_main_loop_unref(d->loop);
    g_main_context_unref(d->context);
}

bool FakeFwupd::isReady() const { return d->ready; }

QString FakeFwupd::deviceId(const QString& label) {
    // The device id is the lowercase hex SHA-1 of the label's UTF-8 bytes.
    return QString::fromLatin1(QCryptographicHash::hash(label.toUtf8(), QCryptographicHash::Sha1).toHex());
}

// Replaces the published bytes of one cabinet while the metadata keeps the original checksum, so
// installing the fetched file is refused.
void FakeFwupd::tamper(const QString& label, const QString& version, const QByteArray& bytes) {
    for (const FakeDevice& device : d->devices)
        for (const FakeFirmware& f : device.releases)
            if (device.label == label && f.version == version) d->site.publish(cabinetPath(device, f), bytes);
}

}  // namespace hosttest
