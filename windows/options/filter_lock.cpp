/*
 * Keeps the filter page's password as a salted hash in the settings store and checks entered text
 * against it. SetFilterPassword() derives and writes the record, and ReadStoredHash() parses and
 * validates it for HasFilterPassword() and FilterPasswordMatches(). Both of these first call
 * AdoptLegacyFilterPassword(), so a password still held as text is turned into a record before the
 * store is read.
 */
#include "windows/options/filter_lock.h"

#include "platform/secret_store.h"
#include "platform/settings_store.h"
#include "settings/preference_keys.h"
#include "settings/preferences.h"
#include "settings/stored_passwords.h"

#include <nettle/memops.h>
#include <nettle/pbkdf2.h>

#include <array>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr unsigned Iterations = 100000;
constexpr size_t SaltSize = 16;
constexpr size_t HashSize = 32;
constexpr std::string_view Scheme = "pbkdf2-sha256";

struct StoredHash {
    unsigned iterations = 0;
    std::vector<uint8_t> salt;
    std::vector<uint8_t> hash;
};

std::string Hex(const std::vector<uint8_t>& bytes) {
    static constexpr char Digits[] = "0123456789abcdef";
    std::string text;
    for (const uint8_t byte : bytes) {
        text += Digits[byte >> 4];
        text += Digits[byte & 15];
    }
    return text;
}

// Reads back what Hex() writes: pairs of lowercase digits, high half first, so "1f" gives 31. An
// odd length or any other character, capitals included, fails the whole text.
std::optional<std::vector<uint8_t>> FromHex(std::string_view text) {
    if (text.size() % 2 != 0) {
        return std::nullopt;
    }
    auto digit = [](char c) -> int {
        if (c >= '0' && c <= '9') {
            return c - '0';
        }
        if (c >= 'a' && c <= 'f') {
            return c - 'a' + 10;
        }
        return -1;
    };
    std::vector<uint8_t> bytes;
    for (size_t i = 0; i < text.size(); i += 2) {
        const int high = digit(text[i]);
        const int low = digit(text[i + 1]);
        if (high < 0 || low < 0) {
            return std::nullopt;
        }
        bytes.push_back(static_cast<uint8_t>(high * 16 + low));
    }
    return bytes;
}

std::vector<uint8_t> Derive(std::string_view text, unsigned iterations, const std::vector<uint8_t>& salt) {
    std::vector<uint8_t> hash(HashSize);
    pbkdf2_hmac_sha256(text.size(), reinterpret_cast<const uint8_t*>(text.data()), iterations, salt.size(),
                       salt.data(), hash.size(), hash.data());
    return hash;
}

// "scheme$iterations$salt$hash"; a damaged record counts as none, so a hand-edited file cannot lock the
// player out of the page.
std::optional<StoredHash> ReadStoredHash() {
    const auto record = platform::TheSettingsStore().Read(FilterLockKeyPath, FilterLockValueName);
    if (!record) {
        return std::nullopt;
    }
    std::vector<std::string_view> fields;
    std::string_view rest = *record;
    for (size_t cut = rest.find('$'); cut != std::string_view::npos; cut = rest.find('$')) {
        fields.push_back(rest.substr(0, cut));
        rest.remove_prefix(cut + 1);
    }
    fields.push_back(rest);
    // At most seven digits keeps the count below 10,000,000, so the sum built from them cannot
    // overflow.
    if (fields.size() != 4 || fields[0] != Scheme || fields[1].empty() || fields[1].size() > 7) {
        return std::nullopt;
    }
    StoredHash stored;
    for (const char c : fields[1]) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        stored.iterations = stored.iterations * 10 + static_cast<unsigned>(c - '0');
    }
    auto salt = FromHex(fields[2]);
    auto hash = FromHex(fields[3]);
    // The hash must have exactly HashSize bytes, because FilterPasswordMatches() compares that
    // many without looking at the size.
    if (stored.iterations == 0 || !salt || !hash || salt->empty() || hash->size() != HashSize) {
        return std::nullopt;
    }
    stored.salt = std::move(*salt);
    stored.hash = std::move(*hash);
    return stored;
}

// Clears the whole preference buffer, not just up to the terminator. Writing through a volatile
// pointer keeps the compiler from dropping stores that nothing reads afterwards. The pointer must
// be to a buffer of filterPassword's size.
void ForgetText(char* text) {
    volatile char* cursor = text;
    for (size_t i = 0; i < sizeof(PreferenceState::filterPassword); ++i) {
        cursor[i] = 0;
    }
}

} // namespace

void AdoptLegacyFilterPassword() {
    char* legacy = PasswordVariable(PreferenceKey::FilterPassword);
    if (legacy[0] == 0) {
        return;
    }
    // This also empties the buffer, so later calls return at the test above.
    SetFilterPassword(legacy);
}

bool HasFilterPassword() {
    AdoptLegacyFilterPassword();
    return ReadStoredHash().has_value();
}

// The text may be a view into the legacy buffer itself, as when AdoptLegacyFilterPassword() calls,
// so the buffer is cleared just after the last use of the text.
void SetFilterPassword(std::string_view text) {
    char* legacy = PasswordVariable(PreferenceKey::FilterPassword);
    platform::TheSecretStore().Remove(SecretKeyOf(PreferenceKey::FilterPassword));
    // An empty text removes the record, after which HasFilterPassword() is false.
    if (text.empty()) {
        platform::TheSettingsStore().Remove(FilterLockKeyPath, FilterLockValueName);
        ForgetText(legacy);
        return;
    }
    std::vector<uint8_t> salt(SaltSize);
    std::random_device source;
    // A fresh salt for each call gives the same password a different record each time.
    for (uint8_t& byte : salt) {
        byte = static_cast<uint8_t>(source());
    }
    const std::vector<uint8_t> hash = Derive(text, Iterations, salt);
    ForgetText(legacy);
    platform::TheSettingsStore().Write(FilterLockKeyPath, FilterLockValueName,
                                       std::string(Scheme) + "$" + std::to_string(Iterations) + "$" +
                                           Hex(salt) + "$" + Hex(hash));
}

bool FilterPasswordMatches(std::string_view text) {
    AdoptLegacyFilterPassword();
    const auto stored = ReadStoredHash();
    if (!stored) {
        // Without a usable record, just an empty entry matches.
        return text.empty();
    }
    // Uses the count and salt from the record, so a record written with another iteration count
    // still matches.
    const std::vector<uint8_t> hash = Derive(text, stored->iterations, stored->salt);
    // memeql_sec() takes the same time wherever the bytes differ, and returns nonzero when they
    // are equal.
    return memeql_sec(hash.data(), stored->hash.data(), HashSize) != 0;
}
