#include "settings/stored_passwords.h"
#include "settings/session_state.h"

#include "platform/secret_store.h"
#include "settings/legacy_password.h"
#include "settings/preferences.h"

#include <array>
#include <cstdio>

namespace {

constexpr size_t PasswordSize = 32;

std::array<char, PasswordSize> Unscrambled(const char* scrambledValue) {
    std::array<char, PasswordSize> text{};
    UnscramblePassword(scrambledValue != nullptr ? scrambledValue : "", text.data(), text.size());
    return text;
}

bool MayRemember(PreferenceKey kind) {
    return kind != PreferenceKey::AcctPassword || !ThePreferenceState().accountNotRemembered;
}

void Keep(PreferenceKey kind, const char* text) {
    std::snprintf(PasswordVariable(kind), PasswordSize, "%s", text);
}

} // namespace

const char* SecretKeyOf(PreferenceKey kind) {
    return PreferenceKeyText(kind);
}

char* PasswordVariable(PreferenceKey kind) {
    switch (kind) {
    case PreferenceKey::AcctPassword:
        return TheSession().AccountPassword;
    case PreferenceKey::FilterPassword:
        return ThePreferenceState().filterPassword;
    default:
        return ThePreferenceState().playerPassword;
    }
}

void AdoptFilePassword(PreferenceKey kind, const char* scrambledValue) {
    if (!MayRemember(kind)) {
        return;
    }
    const auto text = Unscrambled(scrambledValue);
    Keep(kind, text.data());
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
        if (!MayRemember(kind) || PasswordVariable(kind)[0] != 0) {
            continue;
        }
        if (const auto secret = platform::TheSecretStore().Lookup(SecretKeyOf(kind))) {
            Keep(kind, secret->c_str());
        }
    }
}
