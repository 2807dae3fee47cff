// Window titles as the host hands them over (X properties: _NET_WM_NAME in UTF-8, WM_NAME in
// Latin-1, at most the read limit) and the matches made on them: the companion window (caption in
// any letter case), Zone Alarm's scan window (whole title in any letter case), the shutdown dialog
// (exact case, within the first 253 characters).

#include "FuzzCheck.h"

#include "core/WindowTitles.h"
#include "platform/linux/XConnection.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr xcb_atom_t kUtf8StringAtom = 300;  // interned by the server; any atom but None
constexpr qsizetype kTitleMax_bytes = linuxbackend::XConnection::kTitleMax_words * 4;
constexpr qsizetype kShutdownTitleChars = 253;
const QString kCompanionCaption = QStringLiteral("Lullmate");
const QString kShutdownDialogTitle = QStringLiteral("Shut Down Windows");

// A property reply as the server sends it: the value cut at the read limit.
class Reply {
public:
    Reply(xcb_atom_t type, const QByteArray& value) {
        const QByteArray sent = value.left(kTitleMax_bytes);
        m_buffer.resize(qsizetype(sizeof(xcb_get_property_reply_t)) + sent.size(), '\0');
        auto* reply = get();
        reply->response_type = XCB_GET_PROPERTY;
        reply->format = 8;
        reply->type = type;
        reply->value_len = uint32_t(sent.size());
        reply->length = uint32_t((sent.size() + 3) / 4);
        reply->bytes_after = uint32_t(value.size() - sent.size());
        std::memcpy(m_buffer.data() + sizeof(xcb_get_property_reply_t), sent.constData(), size_t(sent.size()));
    }
    xcb_get_property_reply_t* get() { return reinterpret_cast<xcb_get_property_reply_t*>(m_buffer.data()); }

private:
    QByteArray m_buffer;
};

QString titleOf(const QString& text) {
    Reply netWmName(kUtf8StringAtom, text.toUtf8());
    return linuxbackend::XConnection::title(netWmName.get(), nullptr);
}

QString flippedAsciiCase(QString text) {
    for (QChar& c : text) {
        if (c.unicode() < 128 && c.isLetter()) c = c.isUpper() ? c.toLower() : c.toUpper();
    }
    return text;
}

bool fitsTheReadLimit(const QString& text) { return text.toUtf8().size() <= kTitleMax_bytes; }

void check(const QString& text, int insertAt) {
    // One title, whichever property holds it (a property cannot hold half a surrogate pair).
    if (fitsTheReadLimit(text) && QString::fromUtf8(text.toUtf8()) == text) {
        const QString title = titleOf(text);
        FUZZ_REQUIRE(title == text, fuzz::shown(text) + " -> " + fuzz::shown(title));
        if (std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 256; })) {
            Reply noNetWmName(kUtf8StringAtom, {});
            Reply wmName(XCB_ATOM_STRING, text.toLatin1());
            const QString latin1 = linuxbackend::XConnection::title(noNetWmName.get(), wmName.get());
            FUZZ_REQUIRE(latin1 == text, fuzz::shown(text) + " -> " + fuzz::shown(latin1));
        }
    }

    // Letter case never decides the companion window or Zone Alarm's window.
    const QString flipped = flippedAsciiCase(text);
    FUZZ_REQUIRE(
        core::titleHoldsCaption(text, kCompanionCaption) == core::titleHoldsCaption(flipped, kCompanionCaption),
        fuzz::shown(text));
    FUZZ_REQUIRE(core::isZoneAlarmScanTitle(text) == core::isZoneAlarmScanTitle(flipped), fuzz::shown(text));

    // A caption anywhere in a title that was read whole is found, in any letter case.
    const qsizetype at = std::min<qsizetype>(insertAt, text.size());
    const QString withCaption = text.left(at) + flippedAsciiCase(kCompanionCaption) + text.mid(at);
    if (fitsTheReadLimit(withCaption))
        FUZZ_REQUIRE(core::titleHoldsCaption(titleOf(withCaption), kCompanionCaption), fuzz::shown(withCaption));

    // The shutdown dialog's title within the characters the system hands over is found.
    const qsizetype dialogAt = std::min(at, kShutdownTitleChars - kShutdownDialogTitle.size());
    const QString withDialog = text.left(dialogAt) + kShutdownDialogTitle + text.mid(dialogAt);
    FUZZ_REQUIRE(core::isShutdownDialogTitle(titleOf(withDialog)), fuzz::shown(withDialog));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The first byte says where a sought caption goes; the rest is the title.
    const int insertAt = size > 0 ? data[0] : 0;
    const uint8_t* title = size > 0 ? data + 1 : data;
    const size_t titleSize = size > 0 ? size - 1 : 0;
    for (const QString& text : fuzz::textsOf(title, titleSize)) check(text, insertAt);
    // Bytes from the window itself, valid UTF-8 or not, reach the matches without harm.
    Reply netWmName(kUtf8StringAtom, QByteArray(reinterpret_cast<const char*>(title), qsizetype(titleSize)));
    Reply wmName(XCB_ATOM_STRING, QByteArray(reinterpret_cast<const char*>(title), qsizetype(titleSize)));
    const QString raw = linuxbackend::XConnection::title(netWmName.get(), wmName.get());
    core::titleHoldsCaption(raw, kCompanionCaption);
    core::isZoneAlarmScanTitle(raw);
    core::isShutdownDialogTitle(raw);
    return 0;
}
