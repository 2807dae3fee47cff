#pragma once
// The stored form of the administrator password. New passwords are stored as a mark followed by a
// libsodium Argon2id string (salt and hash); a value without the mark is an older plain password.
// The cost of a check is ours, not the stored text's: only the parameters the program writes are
// accepted, so a planted form cannot make each login try take seconds and gigabytes.

#include <QLatin1String>
#include <QString>

namespace store {

inline constexpr QLatin1String kPasswordHashMark{"$lullmeter$"};

// The longest password the console takes. The boxes that set it and the login box hold at most this
// many characters: a longer password typed whole must give the same text in each.
inline constexpr int kPasswordMaxLength = 200;

// A new salt every call.
QString makePasswordHash(const QString& password);
// Carries the mark; whether the rest is well formed is not looked at.
bool isPasswordHash(const QString& stored);
// The mark followed by exactly what makePasswordHash writes: an Argon2id string with the
// program's parameters, a salt and a hash of their full lengths, and nothing else.
bool isWellFormedPasswordHash(const QString& stored);
// Empty stored matches nothing; a plain stored password matches exactly, letter case included; a
// marked one that is not well formed matches nothing and is refused without hashing.
bool passwordMatches(const QString& stored, const QString& typed);

}  // namespace store
