#include "store/PasswordForm.h"

#include <sodium.h>
#include <QByteArray>

namespace store {

namespace {

bool ensureSodium() {
    static const bool s_ready = sodium_init() >= 0;
    return s_ready;
}

QByteArray digest(const QByteArray& bytes) {
    QByteArray out(crypto_generichash_BYTES, '\0');
    crypto_generichash(reinterpret_cast<unsigned char*>(out.data()), out.size(),
                       reinterpret_cast<const unsigned char*>(bytes.constData()), bytes.size(), nullptr, 0);
    return out;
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
    return kPasswordHashMark + QString::fromLatin1(out);
}

bool isPasswordHash(const QString& stored) { return stored.startsWith(kPasswordHashMark); }

bool passwordMatches(const QString& stored, const QString& typed) {
    if (stored.isEmpty() || !ensureSodium()) return false;
    const QByteArray typedBytes = typed.toUtf8();
    if (isPasswordHash(stored)) {
        const QByteArray hash = stored.mid(kPasswordHashMark.size()).toLatin1();
        return crypto_pwhash_str_verify(hash.constData(), typedBytes.constData(), typedBytes.size()) == 0;
    }
    // Comparing digests keeps the time independent of where the texts first differ.
    const QByteArray a = digest(stored.toUtf8());
    const QByteArray b = digest(typedBytes);
    return sodium_memcmp(a.constData(), b.constData(), a.size()) == 0;
}

}  // namespace store
