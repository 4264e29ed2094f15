/*
 * Checks both name predicates against a separately written rule for every byte value except zero.
 */
#include "world/character_name_rules.h"

#include <gtest/gtest.h>

#include <string_view>

namespace {

TEST(NameCharacters, LettersAndTheFourSeparatorsAloneAreValid) {
    const std::string_view separators = " '-.";
    for (int c = 1; c < 256; ++c) {
        // Where char is signed, values from 128 up become negative here, and the predicates must
        // still reject them.
        const char character = static_cast<char>(c);
        const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        const bool separator = separators.find(character) != std::string_view::npos;
        EXPECT_EQ(IsNameSeparator(character), separator) << c;
        EXPECT_EQ(IsInvalidNameChar(character), !letter && !separator) << c;
    }
}

} // namespace
