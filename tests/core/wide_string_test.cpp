/*
 * Checks WideString, a string class that owns a buffer of 16-bit units, and pins down its buffer
 * handling as well as its text. Two empty states run through the tests: an empty text in a buffer,
 * and no text at all, where c_str() is null. Capacity counts the terminator, and comparing c_str()
 * pointers before and after a call shows whether the buffer was reused. Several tests pass a
 * string, or a pointer into it, back to itself, because a source inside the destination's own
 * buffer must survive growing and shifting.
 */
#include "core/wide_string.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Typed nulls pick the constructor, assignment or Append for one character type. A bare nullptr
// would be ambiguous between the wide and the byte overloads.
const char16_t* const NoWideText = nullptr;
const char* const NoText = nullptr;

// A failed EXPECT does not stop the function, so the second check keeps a null pointer out of the
// std::u16string constructor.
std::u16string TextOf(const WideString& string) {
    EXPECT_NE(string.c_str(), nullptr);
    return string.c_str() != nullptr ? std::u16string(string.c_str()) : std::u16string();
}

TEST(WideStringTest, DefaultIsEmptyTextInOneUnitBuffer) {
    const WideString string;
    EXPECT_EQ(TextOf(string), u"");
    EXPECT_EQ(string.Length(), 0);
    EXPECT_EQ(string.Capacity(), 1);
    EXPECT_TRUE(string.IsEmpty());
}

TEST(WideStringTest, NullTextGivesStringWithoutText) {
    const WideString string(NoWideText);
    EXPECT_EQ(string.c_str(), nullptr);
    EXPECT_EQ(string.Length(), 0);
    EXPECT_TRUE(string.IsEmpty());

    // Copying keeps the state without text instead of turning it into an empty text.
    const WideString copy(string);
    EXPECT_EQ(copy.c_str(), nullptr);
    EXPECT_EQ(copy.Length(), 0);
    EXPECT_EQ(WideString(NoText).c_str(), nullptr);
}

TEST(WideStringTest, CopyOwnsItsOwnBuffer) {
    WideString original(u"abc");
    const WideString copy(original);
    // The append changes the original after the copy was made, so a shared buffer would show up in
    // the copy.
    original.AppendChar(u'd');
    EXPECT_EQ(TextOf(copy), u"abc");
    EXPECT_EQ(copy.Capacity(), 4);
    EXPECT_NE(copy.c_str(), original.c_str());
}

// The same byte 0xE9 becomes U+00E9 in the constructor and U+FFE9 in the assignment. Code that
// compares the two results will find them different.
TEST(WideStringTest, ConstructionFromBytesZeroExtendsButAssignmentSignExtends) {
    const WideString built("\xE9t\xE9");
    EXPECT_EQ(TextOf(built), u"\u00E9t\u00E9");
    EXPECT_EQ(built.Capacity(), 4);

    WideString assigned;
    assigned = "\xE9t\xE9";
    EXPECT_EQ(TextOf(assigned), u"\uFFE9t\uFFE9");
}

TEST(WideStringTest, AssignmentReusesBufferThatFits) {
    WideString string(u"abcdef");
    const char16_t* buffer = string.c_str();
    string = u"xy";
    // Two units and a terminator fit in the 7 units already there, so neither the pointer nor the
    // capacity changes.
    EXPECT_EQ(string.c_str(), buffer);
    EXPECT_EQ(TextOf(string), u"xy");
    EXPECT_EQ(string.Capacity(), 7);

    // Seven units and the terminator need 8, one more than the buffer has, so a new one is made.
    string = u"1234567";
    EXPECT_EQ(TextOf(string), u"1234567");
    EXPECT_EQ(string.Length(), 7);
    EXPECT_EQ(string.Capacity(), 8); // source length + growth of 1
}

TEST(WideStringTest, AssigningNullEmptiesButKeepsBuffer) {
    WideString string(u"abc");
    const char16_t* buffer = string.c_str();
    string = NoWideText;
    EXPECT_EQ(string.c_str(), buffer);
    EXPECT_EQ(TextOf(string), u"");
    EXPECT_EQ(string.Capacity(), 4);

    string = u"abc";
    // A source string without text acts like a null pointer: the target becomes empty but holds on
    // to its buffer.
    string = WideString(NoWideText);
    EXPECT_EQ(string.c_str(), buffer);
    EXPECT_EQ(string.Length(), 0);

    // With no buffer to keep, the string stays without text.
    WideString withoutText(NoWideText);
    withoutText = NoText;
    EXPECT_EQ(withoutText.c_str(), nullptr);
}

TEST(WideStringTest, SelfAssignmentAndAssignmentFromOwnTailKeepText) {
    WideString string(u"hello");
    const WideString& same = string;
    string = same;
    EXPECT_EQ(TextOf(string), u"hello");
    // CharAt gives a pointer into the string's own buffer, so source and destination overlap. The
    // units have to be read before they are overwritten or the buffer is given up.
    string = string.CharAt(2);
    EXPECT_EQ(TextOf(string), u"llo");
}

TEST(WideStringTest, AppendGrowsByAddedLengthPlusGrowth) {
    WideString string(u"ab");
    EXPECT_EQ(std::u16string(string.Append(u"cd")), u"abcd");
    EXPECT_EQ(string.Length(), 4);
    // Four units and the terminator give 5, so nothing is left to spare.
    EXPECT_EQ(string.Capacity(), 5);

    string = u"a";
    const char16_t* buffer = string.c_str();
    string.Append(u"b");
    EXPECT_EQ(string.c_str(), buffer) << "appends in place when the text fits";
    EXPECT_EQ(TextOf(string), u"ab");
}

TEST(WideStringTest, AppendOfNullOrEmptyChangesNothing) {
    WideString string(u"ab");
    const char16_t* buffer = string.c_str();
    // Append returns the text pointer, and the same pointer coming back shows that nothing was
    // reallocated.
    EXPECT_EQ(string.Append(NoWideText), buffer);
    EXPECT_EQ(string.Append(u""), buffer);
    EXPECT_EQ(string.Capacity(), 3);

    WideString withoutText(NoWideText);
    // Appending an empty text does not create a buffer, but appending a real unit does.
    EXPECT_EQ(withoutText.Append(u""), nullptr);
    withoutText.Append(u"x");
    EXPECT_EQ(TextOf(withoutText), u"x");
}

TEST(WideStringTest, AppendOperatorsAndOwnText) {
    WideString string(u"ab");
    string += WideString(u"cd");
    string += u"ef";
    EXPECT_EQ(TextOf(string), u"abcdef");
    // The source is the buffer being grown, and its terminator is where the copy begins. Its
    // length has to be known before writing, and the old units must stay readable until they are
    // copied.
    string += string;
    EXPECT_EQ(TextOf(string), u"abcdefabcdef");
}

TEST(WideStringTest, AppendNumber) {
    WideString string(u"x=");
    string.AppendNumber(-42);
    EXPECT_EQ(TextOf(string), u"x=-42");
    // The smallest int is written as a difference because 2147483648 does not fit an int before
    // the minus is applied.
    string.AppendNumber(-2147483647 - 1);
    EXPECT_EQ(TextOf(string), u"x=-42-2147483648");
}

TEST(WideStringTest, AppendCharGrowsToExactlyTwoMoreUnits) {
    WideString string(u"ab");
    string.AppendChar(u'c');
    EXPECT_EQ(TextOf(string), u"abc");
    // Capacity goes from 3 to 4: the old length 2, the new unit and the terminator.
    EXPECT_EQ(string.Capacity(), 4);

    // Appending the zero unit does not lengthen the text.
    string.AppendChar(0);
    EXPECT_EQ(string.Length(), 3);
    EXPECT_EQ(TextOf(string), u"abc");

    WideString withoutText(NoWideText);
    withoutText.AppendChar(u'z');
    EXPECT_EQ(TextOf(withoutText), u"z");
    EXPECT_EQ(withoutText.Capacity(), 2);
}

TEST(WideStringTest, PrependPutsOtherTextInFront) {
    WideString string(u"world");
    string.Prepend(WideString(u"hello "));
    EXPECT_EQ(TextOf(string), u"hello world");
    EXPECT_EQ(string.Length(), 11);
    EXPECT_EQ(string.Capacity(), 12); // 6 + old capacity 6

    // The eight letters leave a buffer of 9 units, which the short text assigned next keeps.
    // Prepending then has to shift the old text within that buffer.
    WideString roomy(u"abcdefgh");
    roomy = u"b";
    roomy.Prepend(WideString(u"a"));
    EXPECT_EQ(TextOf(roomy), u"ab");
    EXPECT_EQ(roomy.Capacity(), 9) << "keeps its capacity when the joined text fits";

    // Here the text being shifted is also the text to put in front.
    roomy.Prepend(roomy);
    EXPECT_EQ(TextOf(roomy), u"abab");
}

TEST(WideStringTest, PrependToStringWithoutTextLeavesRoomForTerminator) {
    WideString string(NoWideText);
    string.Prepend(WideString(u"abc"));
    EXPECT_EQ(TextOf(string), u"abc");
    // Three units need a fourth for the terminator, and the old string brings no room of its own
    // for it.
    EXPECT_GE(string.Capacity(), 4);
}

TEST(WideStringTest, ConcatenationSharesOneResult) {
    const WideString a(u"ab");
    const WideString b(u"cd");
    const WideString c(u"ef");
    // The sum is a reference to one shared string, not a new value, so the next + overwrites it.
    // Copy the result to keep it longer.
    const WideString& first = a + b;
    EXPECT_EQ(TextOf(first), u"abcd");
    const WideString& second = a + c;
    EXPECT_EQ(&first, &second);
    EXPECT_EQ(TextOf(first), u"abef") << "the result is valid until the next call";

    // In a chained sum the shared result is itself an operand, on the left here and on the right
    // in the next line, so it must be read before it is replaced.
    EXPECT_EQ(TextOf(a + b + c), u"abcdef");
    EXPECT_EQ(TextOf(a + (b + c)), u"abcdef");
    EXPECT_EQ(TextOf(WideString(NoWideText) + b), u"cd");
}

TEST(WideStringTest, NoCaseComparisonFoldsOnlyAsciiLetters) {
    EXPECT_TRUE(WideString(u"Hello").EqualsNoCase(WideString(u"hELLO")));
    EXPECT_FALSE(WideString(u"\u00C9").EqualsNoCase(WideString(u"\u00E9")));
    EXPECT_TRUE(WideString(u"abc").DiffersNoCase(WideString(u"abd")));
    EXPECT_FALSE(WideString(u"abc").DiffersNoCase(WideString(u"ABC")));
    // For comparison, a string without text equals an empty one.
    EXPECT_TRUE(WideString(NoWideText).EqualsNoCase(WideString(u"")));
}

TEST(WideStringTest, IsPrefixOf) {
    struct Case {
        const char16_t* string;
        const char* text;
        bool expected;
    };
    // The whole string has to be the beginning of the byte text, with case respected. Bytes are
    // sign-extended first, so 0xE9 matches U+FFE9 and not U+00E9. An empty string is a prefix of
    // the text, a string without text is not.
    const Case cases[] = {
        {u"Sound", "SoundVolume", true}, {u"", "anything", true},     {u"SoundVolume", "Sound", false},
        {u"sound", "Sound", false},      {u"\uFFE9", "\xE9", true},   {u"\u00E9", "\xE9", false},
        {u"Same", "Same", true},         {NoWideText, "text", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WideString(c.string).IsPrefixOf(c.text), c.expected) << c.text;
    }
}

TEST(WideStringTest, StartsWithAscii) {
    struct Case {
        const char16_t* string;
        const char* text;
        bool expected;
    };
    // The direction is the reverse of IsPrefixOf: here the byte text has to be the beginning of
    // the string. Without text the answer is false even for an empty prefix.
    const Case cases[] = {
        {u"SoundVolume", "Sound", true}, {u"Sound", "SoundVolume", false}, {u"abc", "", true},
        {u"\uFFE9x", "\xE9", true},      {u"\u00E9x", "\xE9", false},      {NoWideText, "", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WideString(c.string).StartsWithAscii(c.text), c.expected) << c.text;
    }
}

TEST(WideStringTest, CharAtOutOfRangeGivesZeroUnit) {
    const WideString string(u"abc");
    EXPECT_EQ(*string.CharAt(0), u'a');
    EXPECT_EQ(*string.CharAt(2), u'c');
    // An index outside the text gives a pointer to a zero unit rather than null, so callers can
    // dereference the result.
    EXPECT_EQ(*string.CharAt(-1), 0);
    EXPECT_EQ(*string.CharAt(3), 0);
    EXPECT_EQ(*WideString(NoWideText).CharAt(0), 0);
}

TEST(WideStringTest, IsEmptyAndToInt) {
    EXPECT_FALSE(WideString(u"0").IsEmpty());
    EXPECT_EQ(WideString(u"-12x").ToInt(), -12);
    EXPECT_EQ(WideString(NoWideText).ToInt(), 0);
}

TEST(WideStringTest, UpperAndLowerChangeOnlyAsciiLetters) {
    WideString string(u"aZ\u00E9\u00C9\u0101 1");
    string.MakeUpper();
    EXPECT_EQ(TextOf(string), u"AZ\u00E9\u00C9\u0101 1");
    string.MakeLower();
    EXPECT_EQ(TextOf(string), u"az\u00E9\u00C9\u0101 1");
}

TEST(WideStringTest, CapitalizeWords) {
    WideString string(u"jean-luc the\nsecond  x \u00E9te");
    // A space, a hyphen or a line break starts a new word, as does the start of the text. The
    // accented letter stays small because only ASCII letters are changed.
    string.CapitalizeWords();
    EXPECT_EQ(TextOf(string), u"Jean-Luc The\nSecond  X \u00E9te");
}

TEST(WideStringTest, CopyTextAfter) {
    const WideString string(u"key=value=more");
    WideString out(u"old");
    string.CopyTextAfter(out, u'=');
    // The first separator decides, so the second = stays in the result.
    EXPECT_EQ(TextOf(out), u"value=more");
    // Without the separator the output is emptied and does not keep its old text.
    string.CopyTextAfter(out, u':');
    EXPECT_EQ(TextOf(out), u"");
    WideString(NoWideText).CopyTextAfter(out, u'=');
    EXPECT_TRUE(out.IsEmpty());

    WideString self(u"a:b");
    // Output and source are the same string, so the tail has to be moved to the front of the
    // buffer it is read from.
    self.CopyTextAfter(self, u':');
    EXPECT_EQ(TextOf(self), u"b");
}

TEST(WideStringTest, ParseRange) {
    struct Case {
        const char16_t* text;
        int a;
        int b;
    };
    const Case cases[] = {
        {u"[12-345]", 12, 345},
        {u"no brackets", 0, 0},
        {u"skill [3-7] tail", 3, 7},
        {u"[5", 5, 0},
        {u"[1a-2]", 10 + (u'a' - u'0'), 2}, // every unit counts as a digit
    };
    for (const Case& c : cases) {
        // Starting at -1 shows that both outputs are written, even when there is no bracket to
        // parse and the result is 0.
        int a = -1;
        int b = -1;
        WideString(c.text).ParseRange(a, b);
        EXPECT_EQ(a, c.a);
        EXPECT_EQ(b, c.b);
    }
    int a = -1;
    int b = -1;
    WideString(NoWideText).ParseRange(a, b);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 0);
}

TEST(WideStringTest, RemoveTrailingChar) {
    WideString string(u"path/");
    EXPECT_TRUE(string.RemoveTrailingChar(u'/'));
    EXPECT_EQ(TextOf(string), u"path");
    EXPECT_FALSE(string.RemoveTrailingChar(u'/'));
    EXPECT_EQ(string.Length(), 4);
    // Asking for the zero unit must not take the terminator of an empty text for its last
    // character.
    EXPECT_FALSE(WideString(u"").RemoveTrailingChar(0));
    EXPECT_FALSE(WideString(NoWideText).RemoveTrailingChar(u'x'));
}

} // namespace
