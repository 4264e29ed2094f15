/*
 * Moves passwords between preference files, memory and the platform's secret store.
 * AdoptFilePassword takes a scrambled file value into memory and the store, RememberPassword
 * updates the store alone, and LoadRememberedPasswords fills empty variables from it.
 */
#include "settings/stored_passwords.h"

#include "platform/secret_store.h"
#include "settings/legacy_password.h"
#include "settings/preferences.h"
#include "settings/session_facts.h"

#include <array>
#include <cstdio>

namespace {

constexpr size_t PasswordSize = AccountPasswordSize;

std::array<char, PasswordSize> Unscrambled(const char* scrambledValue) {
    std::array<char, PasswordSize> text{};
    UnscramblePassword(scrambledValue != nullptr ? scrambledValue : "", text.data(), text.size());
    return text;
}

// Only the account password can be barred from being remembered; other kinds always pass.
bool MayRemember(PreferenceKey kind) {
    return kind != PreferenceKey::AcctPassword || !ThePreferenceState().accountNotRemembered;
}

void Keep(PreferenceKey kind, const char* text) {
    // Null while no session owns an account password buffer; the text is then dropped.
    if (char* variable = PasswordVariable(kind)) {
        std::snprintf(variable, PasswordSize, "%s", text);
    }
}

} // namespace

const char* SecretKeyOf(PreferenceKey kind) {
    return PreferenceKeyText(kind);
}

char* PasswordVariable(PreferenceKey kind) {
    switch (kind) {
    case PreferenceKey::AcctPassword:
        return SessionAccountPassword();
    case PreferenceKey::FilterPassword:
        return ThePreferenceState().filterPassword;
    // Every other kind lands on the player password, so callers must pass password keys only.
    default:
        return ThePreferenceState().playerPassword;
    }
}

void AdoptFilePassword(PreferenceKey kind, const char* scrambledValue) {
    // Returns before Keep, so a barred account password does not reach memory either.
    if (!MayRemember(kind)) {
        return;
    }
    const auto text = Unscrambled(scrambledValue);
    Keep(kind, text.data());
    // An empty result clears the variable but leaves the stored secret in place.
    if (text[0] != 0) {
        platform::TheSecretStore().Store(SecretKeyOf(kind), text.data());
    }
}

void RememberPassword(PreferenceKey kind, const char* text) {
    if (!MayRemember(kind) || text == nullptr || text[0] == '\0') {
        platform::TheSecretStore().Remove(SecretKeyOf(kind));
        return;
    }
    platform::TheSecretStore().Store(SecretKeyOf(kind), text);
}

void LoadRememberedPasswords() {
    for (const PreferenceKey kind :
         {PreferenceKey::Password, PreferenceKey::FilterPassword, PreferenceKey::AcctPassword}) {
        const char* variable = PasswordVariable(kind);
        // A password already in memory is not replaced by the stored one.
        if (!MayRemember(kind) || variable == nullptr || variable[0] != 0) {
            continue;
        }
        if (const auto secret = platform::TheSecretStore().Lookup(SecretKeyOf(kind))) {
            Keep(kind, secret->c_str());
        }
    }
}
