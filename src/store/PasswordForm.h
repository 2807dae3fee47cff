#pragma once
// The stored form of the administrator password. New passwords are stored as a mark followed by a
// libsodium Argon2id string (salt and hash); a value without the mark is an older plain password.

#include <QLatin1String>
#include <QString>

namespace store {

inline constexpr QLatin1String kPasswordHashMark{"$lullmeter$"};

// A new salt every call.
QString makePasswordHash(const QString& password);
bool isPasswordHash(const QString& stored);
// Empty stored matches nothing; a plain stored password matches exactly, letter case included.
bool passwordMatches(const QString& stored, const QString& typed);

}  // namespace store
