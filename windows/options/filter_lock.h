#pragma once

#include <string_view>

// The speech filter page's lock. Only a salted PBKDF2 hash of the player's password is kept, in the
// program's settings store; the text itself is never written, logged or shown. An empty password is
// no password: the hash is removed and an empty prompt opens the lock.

// A password still held as text by older preferences is hashed and the text forgotten.
void AdoptLegacyFilterPassword();
bool HasFilterPassword();
void SetFilterPassword(std::string_view text);
// Constant time in the text's content.
bool FilterPasswordMatches(std::string_view text);

// Where the hash lives.
inline constexpr std::string_view FilterLockKeyPath = "FilterLock";
inline constexpr std::string_view FilterLockValueName = "Hash";
