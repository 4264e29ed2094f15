/*
 * Checks a proposed name in three stages, and the first broken rule rejects it. The characters are
 * checked first, then the reserved prefixes, then the word lists. The word stage uses the same
 * separators as the character stage to tell where a word begins and ends.
 */
#include "world/character_name_rules.h"

#include "core/ascii_case.h"
#include "core/text_search.h"

#include <array>
#include <cstring>
#include <string_view>

namespace {

constexpr std::array<const char*, 5> ReservedPrefixes = {"Lord", "Lady", "GM", "Counselor", "Seer"};

// Words no name may hold as a whole word: ranks and trades that would pass for titles, the words
// of the makers and the staff, and words that offend.
constexpr const char* ReservedTitles[] = {"Neophyte", "Novice", "Apprentice",  "Journeyman", "Expert",
                                          "Adept",    "Master", "Grandmaster", "Elder",      "Legendary",
                                          "King",     "Queen",  "Prince",      "Princess",   "Guard",
                                          "Healer",   "Banker", "Vendor",      nullptr};
constexpr const char* StaffWords[] = {"QX",        "Admin",  "Administrator", "Staff",
                                      "Moderator", "Banned", nullptr};
constexpr const char* OffensiveWords[] = {"shit", "fuck", "cunt", "bitch", "bastard", "whore", nullptr};
constexpr const char* MoreOffensiveWords[] = {"piss", "wank", "twat", "prick", "slut", nullptr};
// Each list must end in nullptr, as the search loop stops only there.
constexpr const char* const* WordLists[] = {ReservedTitles, StaffWords, OffensiveWords, MoreOffensiveWords};

bool IsLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

} // namespace

bool IsNameSeparator(char c) {
    return c == ' ' || c == '\'' || c == '-' || c == '.';
}

bool IsInvalidNameChar(char c) {
    return !IsLetter(c) && !IsNameSeparator(c);
}

bool IsCharacterNameInvalid(const char* name) {
    // This also rejects the empty string, whose first character is the terminator.
    if (name == nullptr || !IsLetter(name[0])) {
        return true;
    }
    const std::string_view text(name);
    for (size_t i = 0; i < text.size(); ++i) {
        if (IsNameSeparator(text[i])) {
            // Two separators in a row are refused, but a single one at the end passes.
            if (i + 1 < text.size() && IsNameSeparator(text[i + 1])) {
                return true;
            }
        } else if (IsInvalidNameChar(text[i])) {
            return true;
        }
    }
    // A prefix need not be a whole word, so "Lordan" is rejected too.
    for (const char* prefix : ReservedPrefixes) {
        if (StartsWithNoCase(text, prefix)) {
            return true;
        }
    }
    for (const char* const* list : WordLists) {
        for (; *list != nullptr; ++list) {
            const int found = FindTextNoCase(*list, name);
            if (found < 0) {
                continue;
            }
            const auto start = static_cast<size_t>(found);
            const size_t end = start + std::strlen(*list);
            // The match must be bounded on both sides. "Masterson" passes, as "Master" ends at 6
            // before an "s"; in "Bob Master" it runs from 4 to 10, the end of the text, and the
            // name is rejected.
            const bool startsWord = start == 0 || IsNameSeparator(text[start - 1]);
            const bool endsWord = end >= text.size() || IsNameSeparator(text[end]);
            if (startsWord && endsWord) {
                return true;
            }
        }
    }
    return false;
}
