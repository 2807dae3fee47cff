#pragma once
// The stored form of the administrator password. New passwords are stored as a mark followed by a
// libsodium Argon2id string (salt and hash); a value without the mark is an older plain password.

#include <QLatin1String>
#include <QString>

namespace store {

inline constexpr QLatin1String kPasswordHashMark{"$lullmeter$"};

// The longest password the console takes. The boxes that set it and the login box hold at most this
// many characters: a longer password typed whole must give the same text in each.
inline constexpr int kPasswordMaxLength = 200;

// A new salt every call.
QString makePasswordHash(const QString& password);
bool isPasswordHash(const QString& stored);
// Empty stored matches nothing; a plain stored password matches exactly, letter case included.
bool passwordMatches(const QString& stored, const QString& typed);

}  // namespace store
