/*
 * Checks a typed line against three stored passwords, widening each to UTF-16 before the
 * comparison. One hit is enough.
 */
#include "chat/spoken_passwords.h"

#include "net/account_session.h"
#include "settings/preferences.h"

#include <string>

namespace {

constexpr size_t ShortestContainedPassword = 4;

std::u16string_view WithoutOuterBlanks(std::u16string_view line) {
    const size_t first = line.find_first_not_of(u' ');
    if (first == std::u16string_view::npos) {
        return {};
    }
    return line.substr(first, line.find_last_not_of(u' ') - first + 1);
}

// The password held in a buffer, as the entries type it: each byte one character.
template <size_t Size> std::u16string Typed(const char (&buffer)[Size]) {
    std::u16string typed;
    for (size_t at = 0; at < Size && buffer[at] != '\0'; ++at) {
        // Without the unsigned step a byte from 0x80 up could be sign-extended, 0xE9 becoming
        // 0xFFE9, and never equal the typed character.
        typed.push_back(static_cast<unsigned char>(buffer[at]));
    }
    return typed;
}

bool Holds(std::u16string_view line, const std::u16string& typed) {
    // An unset password must match nothing; otherwise a blank line, trimmed to nothing, would
    // equal it.
    if (typed.empty()) {
        return false;
    }
    if (typed.size() >= ShortestContainedPassword) {
        return line.find(typed) != std::u16string_view::npos;
    }
    return WithoutOuterBlanks(line) == typed;
}

} // namespace

bool LineHoldsAPassword(std::u16string_view line) {
    const PreferenceState& preferences = ThePreferenceState();
    return Holds(line, Typed(TheAccountSession().AccountPassword)) ||
           Holds(line, Typed(preferences.playerPassword)) || Holds(line, Typed(preferences.filterPassword));
}
