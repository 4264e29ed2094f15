/*
 * Checks a growable text buffer that sets aside 64 spare bytes whenever it allocates. Comparing
 * the text pointer before and after a change shows whether the memory was reused. A buffer that
 * never held text gives null, not an empty string.
 */
#include "core/text_buffer.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(TextBufferTest, DefaultHasNoText) {
    const TextBuffer buffer;
    EXPECT_EQ(buffer.c_str(), nullptr);
    EXPECT_EQ(buffer.Length(), 0);
    EXPECT_EQ(buffer.Capacity(), 0);
}

TEST(TextBufferTest, ConstructionReservesSixtyFourSpareBytes) {
    const TextBuffer buffer("abc");
    EXPECT_STREQ(buffer.c_str(), "abc");
    EXPECT_EQ(buffer.Length(), 3);
    EXPECT_EQ(buffer.Capacity(), 67);
    EXPECT_EQ(TextBuffer(nullptr).c_str(), nullptr);
}

TEST(TextBufferTest, AppendGrowsOnlyWhenNeeded) {
    TextBuffer buffer;
    EXPECT_EQ(buffer.Append(nullptr), nullptr);
    // With nothing to add, nothing is allocated and the text stays null.
    EXPECT_EQ(buffer.Append(""), nullptr);
    buffer += "ab";
    EXPECT_STREQ(buffer.c_str(), "ab");
    EXPECT_EQ(buffer.Capacity(), 66);

    const char* text = buffer.c_str();
    buffer += "cd";
    // Four characters fit the capacity of 66, so the text has not moved.
    EXPECT_EQ(buffer.c_str(), text);
    EXPECT_STREQ(buffer.Append("ef"), "abcdef");

    const std::string longText(70, 'x');
    buffer += longText.c_str();
    EXPECT_EQ(buffer.Length(), 76);
    // 6 + 70 = 76 characters exceed 66, so the buffer grows to the new length plus 64.
    EXPECT_EQ(buffer.Capacity(), 76 + 64);
    EXPECT_EQ(std::string(buffer.c_str()), "abcdef" + longText);
}

TEST(TextBufferTest, AssignmentReusesBufferThatFits) {
    TextBuffer buffer("abcdef");
    const char* text = buffer.c_str();
    buffer = "xy";
    EXPECT_EQ(buffer.c_str(), text);
    EXPECT_STREQ(buffer.c_str(), "xy");
    // Empties the text but keeps the memory, unlike a buffer that never had any.
    buffer = nullptr;
    EXPECT_EQ(buffer.c_str(), text);
    EXPECT_STREQ(buffer.c_str(), "");
    EXPECT_EQ(buffer.Length(), 0);

    TextBuffer empty;
    empty = "abc";
    EXPECT_STREQ(empty.c_str(), "abc");
    EXPECT_EQ(empty.Capacity(), 67);
}

TEST(TextBufferTest, AppendsNumbers) {
    TextBuffer buffer("n");
    buffer += 42;
    buffer += -7;
    // Written as a subtraction because 2147483648 does not fit an int, and the negated literal
    // would have a wider type.
    buffer += -2147483647 - 1;
    EXPECT_STREQ(buffer.c_str(), "n42-7-2147483648");
}

} // namespace
