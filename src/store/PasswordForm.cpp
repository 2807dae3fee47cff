/*
 * Makes and checks the stored form of the administrator password with libsodium. makePasswordHash
 * writes the mark plus an Argon2id string at the interactive limits. isWellFormedPasswordHash
 * accepts only that exact shape, rebuilding the expected parameter prefix. passwordMatches
 * verifies marked forms with Argon2id and compares plain ones through their generic-hash digests.
 * makePasswordHash and passwordMatches first call ensureSodium, and when initialisation fails they
 * give an empty text or false.
 */
#include "store/PasswordForm.h"

#include <sodium.h>
#include <QByteArray>
#include <QByteArrayList>

namespace store {

namespace {

bool ensureSodium() {
    // The function-local static runs sodium_init once, with initialisation guarded by C++, and
    // remembers whether it succeeded.
    static const bool s_ready = sodium_init() >= 0;
    return s_ready;
}

QByteArray digest(const QByteArray& bytes) {
    QByteArray out(crypto_generichash_BYTES, '\0');
    crypto_generichash(reinterpret_cast<unsigned char*>(out.data()), out.size(),
                       reinterpret_cast<const unsigned char*>(bytes.constData()), bytes.size(), nullptr, 0);
    return out;
}

// The length of the hash in what crypto_pwhash_str writes.
constexpr size_t kStoredHashBytes = 32;
constexpr unsigned kArgon2Version = 0x13;
constexpr unsigned kKiB = 1024;

// "$argon2id$v=19$m=65536,t=2,p=1$": the limits makePasswordHash hashes with, one lane.
QByteArray parameterPrefix() {
    // The version is written in decimal and the memory limit in KiB, as the Argon2 string format
    // spells them, so the prefix matches crypto_pwhash_str's output byte for byte.
    return QByteArray(crypto_pwhash_argon2id_STRPREFIX) + "v=" + QByteArray::number(kArgon2Version) +
           "$m=" + QByteArray::number(crypto_pwhash_MEMLIMIT_INTERACTIVE / kKiB) +
           ",t=" + QByteArray::number(crypto_pwhash_OPSLIMIT_INTERACTIVE) + ",p=1$";
}

// Unpadded standard base64 of exactly `bytes` bytes. The decoder refuses stray characters and
// trailing bits that are not zero, so each value has one spelling only.
bool isBase64Of(const QByteArray& text, size_t bytes) {
    QByteArray bin(qsizetype(bytes), '\0');
    size_t length = 0;
    const char* end = nullptr;
    if (sodium_base642bin(reinterpret_cast<unsigned char*>(bin.data()), bytes, text.constData(), size_t(text.size()),
                          nullptr, &length, &end, sodium_base64_VARIANT_ORIGINAL_NO_PADDING) != 0)
        return false;
    return length == bytes && end == text.constData() + text.size();
}

}  // namespace

QString makePasswordHash(const QString& password) {
    if (!ensureSodium()) return {};
    const QByteArray bytes = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, bytes.constData(), bytes.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0) {
        return {};  // out of memory
    }
    // The Argon2id string is plain ASCII, so fromLatin1 keeps it byte for byte.
    return kPasswordHashMark + QString::fromLatin1(out);
}

bool isPasswordHash(const QString& stored) { return stored.startsWith(kPasswordHashMark); }

bool isWellFormedPasswordHash(const QString& stored) {
    if (!isPasswordHash(stored)) return false;
    const QStringView encoded = QStringView(stored).mid(kPasswordHashMark.size());
    // Rejecting any character above 0x7f before toLatin1 makes the conversion lossless, so the
    // bytes checked are the bytes later verified.
    for (const QChar c : encoded)
        if (c.unicode() > 0x7f) return false;
    const QByteArray text = encoded.toLatin1();
    const QByteArray prefix = parameterPrefix();
    if (!text.startsWith(prefix)) return false;
    const QList<QByteArray> saltAndHash = text.mid(prefix.size()).split('$');
    // A further $ gives more than two parts and fails; each part must decode to the full salt or
    // hash length.
    return saltAndHash.size() == 2 && isBase64Of(saltAndHash[0], crypto_pwhash_argon2id_SALTBYTES) &&
           isBase64Of(saltAndHash[1], kStoredHashBytes);
}

bool passwordMatches(const QString& stored, const QString& typed) {
    if (stored.isEmpty() || !ensureSodium()) return false;
    const QByteArray typedBytes = typed.toUtf8();
    if (isPasswordHash(stored)) {
        if (!isWellFormedPasswordHash(stored)) return false;
        const QByteArray hash = stored.mid(kPasswordHashMark.size()).toLatin1();
        return crypto_pwhash_str_verify(hash.constData(), typedBytes.constData(), typedBytes.size()) == 0;
    }
    // Comparing digests keeps the time independent of where the texts first differ.
    const QByteArray a = digest(stored.toUtf8());
    const QByteArray b = digest(typedBytes);
    // Both digests are crypto_generichash_BYTES long, so a.size() bounds both buffers.
    return sodium_memcmp(a.constData(), b.constData(), a.size()) == 0;
}

}  // namespace store
