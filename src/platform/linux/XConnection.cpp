/*
 * Opens an XCB connection to the named display, or to $DISPLAY when the name is empty, finds the
 * root window of the screen the server reports, and interns the fixed atom set in one batch. On a
 * connect error the connection is dropped and m_connection stays null, so the root and every atom
 * stay 0. The static helpers only read get-property replies and never free them: value gives the
 * raw bytes, items32 splits 32-bit data, and title prefers _NET_WM_NAME over WM_NAME.
 */
#include "platform/linux/XConnection.h"

#include "platform/linux/LinuxLog.h"

#include <cstdlib>
#include <cstring>

namespace linuxbackend {

XConnection::XConnection(const QString& displayName) {
    const QByteArray name = displayName.toLocal8Bit();
    int screenNumber = 0;
    // An empty name passes nullptr, which makes xcb_connect use $DISPLAY; screenNumber receives
    // the screen that the display string names.
    xcb_connection_t* c = xcb_connect(name.isEmpty() ? nullptr : name.constData(), &screenNumber);
    // xcb_connect returns a connection object even when it fails, so that object must still be
    // disconnected.
    if (const int error = xcb_connection_has_error(c)) {
        qCDebug(lcLinux, "cannot connect to the X display \"%s\": xcb error %d",
                name.isEmpty() ? qgetenv("DISPLAY").constData() : name.constData(), error);
        xcb_disconnect(c);
        return;
    }
    m_connection = c;
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
    // If the setup lists fewer screens than screenNumber, the loop stops at the end with rem 0,
    // and the root becomes 0.
    for (int i = 0; i < screenNumber && it.rem; ++i) xcb_screen_next(&it);
    m_root = it.rem ? it.data->root : xcb_window_t(0);

    // The order must match the Atom enum, since names[i] fills m_atoms[i].
    static const char* const names[AtomCount] = {"_NET_CLIENT_LIST_STACKING", "_NET_WM_NAME",       "UTF8_STRING",
                                                 "_NET_CLOSE_WINDOW",         "_NET_SUPPORTED",     "WM_PROTOCOLS",
                                                 "WM_DELETE_WINDOW",          "_NET_RESTACK_WINDOW"};
    xcb_intern_atom_cookie_t cookies[AtomCount];
    // Every request is sent before any reply is awaited, so the eight round trips overlap.
    for (int i = 0; i < AtomCount; ++i) cookies[i] = xcb_intern_atom(c, 0, uint16_t(std::strlen(names[i])), names[i]);
    for (int i = 0; i < AtomCount; ++i) {
        // Errors are not collected; a null reply leaves the atom as XCB_ATOM_NONE, and
        // free(nullptr) does nothing.
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(c, cookies[i], nullptr);
        m_atoms[i] = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(reply);
    }
}

XConnection::~XConnection() {
    if (m_connection) xcb_disconnect(m_connection);
}

QByteArray XConnection::value(xcb_get_property_reply_t* reply) {
    // Type NONE means the window has no such property.
    if (!reply || reply->type == XCB_ATOM_NONE) return {};
    const int length = xcb_get_property_value_length(reply);
    return QByteArray(static_cast<const char*>(xcb_get_property_value(reply)), length);
}

std::vector<uint32_t> XConnection::items32(xcb_get_property_reply_t* reply) {
    if (!reply || reply->format != 32) return {};
    const auto* data = static_cast<const uint32_t*>(xcb_get_property_value(reply));
    // The value length is in bytes; for example, 12 bytes give 3 items.
    return std::vector<uint32_t>(data, data + xcb_get_property_value_length(reply) / 4);
}

QString XConnection::title(xcb_get_property_reply_t* netWmName, xcb_get_property_reply_t* wmName) {
    const QByteArray utf8 = value(netWmName);
    if (!utf8.isEmpty()) return QString::fromUtf8(utf8);
    // An empty _NET_WM_NAME also falls through to here. WM_NAME of type STRING is decoded as
    // Latin-1, and any other type as UTF-8.
    if (wmName && wmName->type == XCB_ATOM_STRING) return QString::fromLatin1(value(wmName));
    return QString::fromUtf8(value(wmName));
}

}  // namespace linuxbackend
