/*
 * Checks which graphic is drawn in place of another in a given season. The season is a field of
 * the world model, so each test sets it first and then asks the remap functions or creates a
 * static. Land and statics have separate substitutions, and the same graphic number goes through
 * both.
 */
#include "tests/world/world_fixture.h"

#include "world/seasons.h"

namespace {

struct SeasonCase {
    int32_t season;
    // One number is put through both remaps; an expected value equal to it means no substitution.
    // The row {3, 196, 282, 196} changes land 196 to 282 in winter and leaves static 196 alone.
    uint16_t graphic;
    uint16_t land;
    uint16_t statics;
};

class SeasonRemap : public WorldFixture, public ::testing::WithParamInterface<SeasonCase> {};

TEST_P(SeasonRemap, GraphicsTakeTheSubstitutionsOfTheSeason) {
    const SeasonCase c = GetParam();
    // The remap functions take no season argument, so this must be set before they are called.
    TheWorldModel().CurrentSeason = c.season;
    EXPECT_EQ(SeasonRemapLand(c.graphic), c.land);
    EXPECT_EQ(SeasonRemapStatic(c.graphic), c.statics);
}

// Land changes only in winter (3); statics in spring (0), autumn (2) and desolation (4), where
// ranges and several graphics share a substitute.
INSTANTIATE_TEST_SUITE_P(Table, SeasonRemap,
                         ::testing::Values(SeasonCase{3, 196, 282, 196}, SeasonCase{4, 196, 196, 196},
                                           SeasonCase{3, 206, 1472, 206}, SeasonCase{3, 809, 918, 809},
                                           SeasonCase{3, 1533, 283, 1533}, SeasonCase{3, 1541, 1541, 1541},
                                           SeasonCase{0, 3239, 3239, 3204}, SeasonCase{0, 3348, 3348, 3371},
                                           SeasonCase{1, 3239, 3239, 3239}, SeasonCase{3, 3239, 3239, 3239},
                                           SeasonCase{2, 3211, 3211, 3270}, SeasonCase{2, 3214, 3214, 3270},
                                           SeasonCase{2, 3215, 3215, 3215}, SeasonCase{2, 3481, 3481, 3483},
                                           SeasonCase{4, 3231, 3231, 7086}, SeasonCase{4, 3236, 3236, 7086},
                                           SeasonCase{4, 3237, 3237, 3237}, SeasonCase{4, 3262, 3262, 7053},
                                           SeasonCase{4, 7038, 7038, 7732}, SeasonCase{4, 3306, 3306, 3391},
                                           SeasonCase{3, 20000, 20000, 20000},
                                           SeasonCase{4, 20000, 20000, 20000}));

using SeasonalStatics = WorldFixture;

TEST_F(SeasonalStatics, ANewStaticTakesTheGraphicOfTheSeason) {
    // The season has to be set before the object is created, since the graphic is expected to be
    // substituted already when NewStaticObject returns. The pair 7038 and 7732 is also a row of
    // the table above.
    TheWorldModel().CurrentSeason = 4;
    EXPECT_EQ(NewStaticObject(7038)->graphic, 7732);
}

} // namespace
