#pragma once

#include "settings/preference_keys.h"

// Passwords live in the desktop's secret store, never in a file. Older preference files hold them
// scrambled; such a value is taken once, moved to the store, and its line removed from the file.

// The in-memory password of a password key (31 characters at most); null for the account password
// while no session owns one.
char* PasswordVariable(PreferenceKey kind);
// A scrambled value found in a preferences file.
void AdoptFilePassword(PreferenceKey kind, const char* scrambledValue);
// A password a writer asks to keep: remembered in the store, or forgotten when empty or when the
// account password is not to be remembered.
void RememberPassword(PreferenceKey kind, const char* text);
// Fills the passwords still empty from the store.
void LoadRememberedPasswords();
// The name of a password in the secret store.
const char* SecretKeyOf(PreferenceKey kind);
