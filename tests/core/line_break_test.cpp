/*
 * Checks the decision whether a line may be broken between two neighbouring UTF-16 units. A blank
 * before the gap allows a break whatever follows; otherwise a break needs a unit from the CJK
 * ranges on at least one side, and punctuation on either side can still forbid it. The tables pin
 * those rules, the exact edges of the ranges, and the two lists of units that may not end or may
 * not start a line.
 */
#include "core/line_break.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <iterator>

namespace {

struct BreakCase {
    char16_t prev;
    char16_t next;
    bool canBreak;
};

// Units are printed in hexadecimal on failure, since many of them are hard to tell apart as
// glyphs.
void ExpectBreaks(std::initializer_list<BreakCase> cases) {
    for (const BreakCase& c : cases) {
        EXPECT_EQ(CanBreakLineBetween(c.prev, c.next), c.canBreak)
            << std::hex << "prev " << static_cast<int>(c.prev) << " next " << static_cast<int>(c.next);
    }
}

TEST(LineBreakTest, OtherTextBreaksOnlyAfterBlanks) {
    // A zero unit counts as neither a blank nor CJK, so next to 'A' it gives no break, while next
    // to U+4E00 in the following test it does.
    ExpectBreaks({
        {u'A', u'B', false},
        {u' ', u'B', true},
        {u' ', u'\u3001', true}, // a blank wins even before closing punctuation
        {u'A', u' ', false},
        {u'A', 0, false},
        {0, u'A', false},
        {u'\u00E9', u'-', false},
    });
}

TEST(LineBreakTest, CjkTextBreaksAnywhereExceptAroundPunctuation) {
    // One CJK side is enough, as the pairs with 'A' show. The punctuation rule then applies to
    // ASCII marks as well: '!' may not start the new line and '(' may not end the old one.
    ExpectBreaks({
        {u'\u4E00', u'\u4E8C', true},
        {u'\u4E00', u'\u3001', false},
        {u'\u300C', u'\u4E00', false},
        {u'\u4E00', u'A', true},
        {u'A', u'\u4E00', true},
        {u'\u4E00', 0, true},
        {0, u'\u4E00', true},
        {u'\u4E00', u'!', false},
        {u'(', u'\u4E00', false},
        {u'\uFFE5', u'\u4E00', false},
        {u'\u4E00', u'\uFFE0', false},
        {u'\uAC00', u'\u3002', false},
        {u'\u3000', u'\u3008', true}, // opening punctuation may start a line
    });
}

TEST(LineBreakTest, CjkRangeEdges) {
    // Either side of each range edge, against a plain letter that allows no break on its own.
    ExpectBreaks({
        {u'\u2FFF', u'A', false}, {u'\u3000', u'A', true},  {u'A', u'\u2FFF', false},
        {u'A', u'\u3000', true},  {u'\u9FFF', u'A', true},  {u'\uA000', u'A', false},
        {u'A', u'\u9FFF', true},  {u'A', u'\uA000', false}, {u'\uABFF', u'A', false},
        {u'\uAC00', u'A', true},  {u'A', u'\uABFF', false}, {u'A', u'\uAC00', true},
        {u'\uD7A3', u'A', true},  {u'\uD7A4', u'A', false}, {u'A', u'\uD7A3', true},
        {u'A', u'\uD7A4', false}, {u'\uF8FF', u'A', false}, {u'\uF900', u'A', true},
        {u'A', u'\uF8FF', false}, {u'A', u'\uF900', true},  {u'\uFAFF', u'A', true},
        {u'\uFB00', u'A', false}, {u'A', u'\uFAFF', true},  {u'A', u'\uFB00', false},
    });
}

TEST(LineBreakTest, EveryUnitThatCannotEndALine) {
    const char16_t units[] = {0x0022, 0x0024, 0x0027, 0x0028, 0x005B, 0x005C, 0x007B, 0x00A3,
                              0x00A5, 0x3008, 0x300A, 0x300C, 0x300E, 0x3010, 0x3014, 0xFF04,
                              0xFF08, 0xFF3B, 0xFF5B, 0xFF62, 0xFFE1, 0xFFE5};
    // Ties the table to its length, so an entry lost or added by accident fails to compile.
    static_assert(std::size(units) == 22);
    for (const char16_t unit : units) {
        // U+4E00 allows a break by itself, so a refusal here can only come from the listed unit.
        EXPECT_FALSE(CanBreakLineBetween(unit, u'\u4E00')) << std::hex << static_cast<int>(unit);
        // The straight double and single quotes look the same opening or closing, so they stand in
        // both lists and forbid a break on either side.
        const bool alsoCannotStartALine = unit == 0x0022 || unit == 0x0027;
        EXPECT_EQ(CanBreakLineBetween(u'\u4E00', unit), !alsoCannotStartALine)
            << std::hex << static_cast<int>(unit);
    }
}

// The two lists are separate: 0xFFE0 stands here alone, while 0xFFE1 stands only among the units
// that cannot end a line, and so may start one.
TEST(LineBreakTest, EveryUnitThatCannotStartALine) {
    const char16_t units[] = {
        0x0021, 0x0022, 0x0025, 0x0027, 0x0029, 0x002C, 0x002E, 0x003A, 0x003B, 0x003F, 0x005D,
        0x007D, 0x00A2, 0x00B0, 0x2030, 0x2032, 0x2033, 0x2103, 0x3001, 0x3002, 0x3005, 0x3009,
        0x300B, 0x300D, 0x300F, 0x3011, 0x3015, 0x309B, 0x309C, 0x309D, 0x309E, 0x30FB, 0x30FD,
        0x30FE, 0xFF01, 0xFF05, 0xFF09, 0xFF0C, 0xFF0E, 0xFF1A, 0xFF1B, 0xFF1F, 0xFF3D, 0xFF5D,
        0xFF61, 0xFF63, 0xFF64, 0xFF65, 0xFF9E, 0xFF9F, 0xFFE0,
    };
    static_assert(std::size(units) == 51);
    for (const char16_t unit : units) {
        EXPECT_FALSE(CanBreakLineBetween(u'\u4E00', unit)) << std::hex << static_cast<int>(unit);
    }
    // Neighbours of listed units are not listed.
    ExpectBreaks({{u'\u4E00', 0x0023, true}, {u'\u4E00', 0x3003, true}, {u'\u4E00', 0xFFE1, true}});
}

} // namespace
