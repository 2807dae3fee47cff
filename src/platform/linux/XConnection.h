#pragma once
// The backend's own connection to the X display, shared by desktop, input and screen saver, with
// the atoms they use interned once. Without a display (or with a broken connection) isOpen() is
// false and every user fails softly.

#include <xcb/xcb.h>
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <vector>

namespace linuxbackend {

class XConnection {
public:
    // displayName empty = $DISPLAY.
    explicit XConnection(const QString& displayName = QString());
    ~XConnection();
    XConnection(const XConnection&) = delete;
    XConnection& operator=(const XConnection&) = delete;

    bool isOpen() const { return m_connection != nullptr && !xcb_connection_has_error(m_connection); }
    xcb_connection_t* connection() const { return m_connection; }
    xcb_window_t root() const { return m_root; }

    enum Atom {
        NetClientListStacking,
        NetWmName,
        Utf8String,
        NetCloseWindow,
        NetSupported,
        WmProtocols,
        WmDeleteWindow,
        NetRestackWindow,
        AtomCount
    };
    xcb_atom_t atom(Atom which) const { return m_atoms[which]; }

    // The longest title read, in 32-bit words of property data.
    static constexpr uint32_t kTitleMax_words = 1024;

    // The bytes of a property reply; empty when there is none.
    static QByteArray value(xcb_get_property_reply_t* reply);
    // A list of 32-bit items (windows, atoms) of a property reply.
    static std::vector<uint32_t> items32(xcb_get_property_reply_t* reply);
    // A window's title from its _NET_WM_NAME (UTF-8) and WM_NAME replies: the UTF-8 one when set.
    static QString title(xcb_get_property_reply_t* netWmName, xcb_get_property_reply_t* wmName);

private:
    xcb_connection_t* m_connection = nullptr;
    xcb_window_t m_root = 0;
    xcb_atom_t m_atoms[AtomCount] = {};
};

}  // namespace linuxbackend
