/*
 * Tests the text and number rules behind object names: hue normalisation, singular and plural
 * forms, articles, localized names and the flesh and blood graphic ranges. Most cases write a
 * tile's name or flags into the fixture's tile data and then ask for the finished name. The
 * localized part uses the shared MegaCliloc table, which is cleared before and after.
 */
#include "tests/world/world_fixture.h"

#include "resources/cliloc.h"
#include "resources/hues.h"
#include "testkit/cliloc_writer.h"
#include "world/censor_graphics.h"
#include "world/object_hues.h"
#include "world/tile_names.h"

namespace {

using Names = WorldFixture;

TEST_F(Names, HuesAreNormalised) {
    struct Case {
        uint16_t hue, expected;
    } const cases[] = {{0x8000, 0x8000}, {0x4000, 0},      {0xC000, 0x8000},
                       {0x4BB8, 0x4001}, {2999, 2999},     {3000, 1},
                       {0xFFFF, 0xC001}, {0x8005, 0x8005}, {0, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(NormalizeHue(c.hue), c.expected) << std::hex << c.hue;
    }
    EXPECT_EQ(ServerObjectDrawHue(100, 3000), 1) << "without an art.def entry";
}

struct NameCase {
    const char* name;
    uint32_t flags;
    bool plural;
    const char* expected;
};

class TileNames : public WorldFixture, public ::testing::WithParamInterface<NameCase> {};

// Between percent signs the plural ending comes first, then a slash and the singular one. Flag
// 0x4000 gives "a", 0x8000 "an" and both together "the", while plurals take no article. An
// unclosed marker runs to the end of the name.
TEST_P(TileNames, MarkersAndArticlesAreResolved) {
    const NameCase& c = GetParam();
    SetTileName(700, c.name);
    Tile(700).flags = c.flags;
    EXPECT_EQ(GetTileName(700, c.plural), c.expected) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Forms, TileNames,
    ::testing::Values(NameCase{"loa%ves/f%", 0x4000, false, "a loaf"},
                      NameCase{"loa%ves/f%", 0x4000, true, "loaves"},
                      NameCase{"cop%ies/y% of a book", 0, true, "copies of a book"},
                      NameCase{"cop%ies/y% of a book", 0, false, "copy of a book"},
                      NameCase{"apple", 0x8000, false, "an apple"}, NameCase{"sun", 0xC000, false, "the sun"},
                      NameCase{"sun", 0xC000, true, "sun"}, NameCase{"box%es%", 0, true, "boxes"},
                      NameCase{"box%es%", 0, false, "box"}, NameCase{"%/s%heep", 0, false, "sheep"},
                      NameCase{"%/s%heep", 0, true, "heep"}, NameCase{"fis%h", 0, true, "fish"},
                      NameCase{"fis%h", 0, false, "fis"},
                      NameCase{"abcdefghijklmnopqrst", 0, false, "abcdefghijklmnopqrst"},
                      NameCase{"abcdefghijklmnop%s/x", 0, false, "abcdefghijklmnopx"}));

TEST_F(Names, ANameThatFillsItsFieldNeedsNoTerminator) {
    SetTileName(701, "abcdefghijklmnopqrst");
    // The next tile gets flags and a name, so reading past the 20-character field would lengthen
    // the result.
    Tile(702).flags = 0x4000;
    SetTileName(702, "next");
    EXPECT_EQ(GetTileName(701, false).size(), TileNameLength);
}

TEST_F(Names, DisplayNamesArePluralForStacks) {
    SetTileName(703, "coin%s%");
    Tile(703).flags = TileFlags::Stackable | TileFlags::ArticleA;
    StaticObject* coins = NewStaticObject(703);
    coins->amount = 1;
    EXPECT_EQ(coins->GetDisplayName(), "a coin");
    coins->amount = 5;
    EXPECT_EQ(coins->GetDisplayName(), "coins");
    MegaCliloc::Clear();
    // The record number is 1020000 plus the tile's graphic, 703. The amount is appended only for a
    // stack of more than one.
    MegaCliloc::AddRecords(testkit::EncodeCliloc({{1020703, "coin"}}));
    EXPECT_EQ(coins->GetLocalizedName(), u"coin : 5");
    coins->amount = 1;
    EXPECT_EQ(coins->GetLocalizedName(), u"coin");
    MegaCliloc::Clear();
}

TEST_F(Names, CensorRangesHoldTheirEnds) {
    // The rows sit on both sides of each boundary: 7389 and 7408 are the ends of a flesh range,
    // with blood directly before and after it.
    struct Case {
        int32_t graphic;
        bool flesh, blood;
    } const cases[] = {{6940, false, false}, {6941, true, false}, {6942, true, false}, {7388, false, true},
                       {7389, true, false},  {7408, true, false}, {7409, false, true}, {3616, false, true},
                       {3617, false, false}, {7582, false, true}, {7583, true, false}, {7602, true, false},
                       {7603, false, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(IsFleshGraphic(c.graphic), c.flesh) << c.graphic;
        EXPECT_EQ(IsBloodGraphic(c.graphic), c.blood) << c.graphic;
    }
    StaticObject* object = NewStaticObject(6940);
    // 6940 alone is not flesh, but with the increment it becomes 6941, the first flesh graphic.
    object->graphicIncrement = 1;
    EXPECT_TRUE(object->IsFlesh()) << "graphic plus increment";
}

} // namespace
