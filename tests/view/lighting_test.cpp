/*
 * Checks the lighting passes, which darken the drawn view in place, and the placing of light
 * pictures they rely on. Level 0 leaves a pixel as it is and 31 turns it black; a light's picture
 * subtracts its strengths from the ambient level. The usual path is to place a light, find its
 * picture's rectangle with LightRect, paint a known pattern, run a pass and compare with Scaled.
 * The buffer has to be painted again before a pass that is compared, because a second pass would
 * darken pixels already darkened. Light files, tile data and light levels are shared state the
 * tests change.
 */
#include "gfx/light_scale_table.h"
#include "settings/options.h"
#include "testkit/light_writer.h"
#include "tests/view/view_fixture.h"
#include "view/lighting.h"
#include "view/lighting_passes.h"
#include "world/dynamic_object.h"

#include <memory>

namespace {

constexpr uint32_t LightSourceFlag = 0x800000;
constexpr uint16_t Lamp = 0x0A20;
constexpr uint16_t Pillar = 0x0300;
constexpr uint16_t Candle = 0x3914;

// One 3 x 3 picture (id 1), a 1 x 1 one (id 2), one with strengths outside 0..31 (id 3) and a
// picture that claims more bytes than the file holds (id 4).
class Lighting : public ViewFixture {
  protected:
    void SetUp() override {
        ViewFixture::SetUp();
        testkit::LightWriter writer;
        writer.Add(1, 3, 3, {1, 2, 3, 4, 5, 6, 7, 8, 9});
        writer.Add(2, 1, 1, {6});
        writer.Add(3, 3, 1, {-5, 40, 31});
        writer.Add(4, 2, 2, {1, 2, 3, 4});
        index_ = writer.IndexBytes();
        data_ = writer.DataBytes();
        // Index entries are 12 bytes, so entry 4 starts at byte 48 and its size field at byte 56.
        // Overwriting the low two bytes makes the picture 200 wide while its height stays 2: it
        // claims 400 strengths where 4 were written. This has to happen before the bytes are
        // handed over.
        const int32_t wide = 200;
        std::copy_n(reinterpret_cast<const uint8_t*>(&wide), 2, index_.begin() + 4 * 12 + 8);
        UseLightFileBytes(index_, data_);
        TheWorldModel().player = std::make_unique<PlayerMobile>(1, 400, 0);
        for (const uint16_t graphic : {Lamp, Candle}) {
            // A graphic shines when its tile entry carries the flag, and lightId chooses the
            // picture. Pillar gets a height and no flag, so it can block light but gives none.
            StaticTileData[graphic].flags = LightSourceFlag;
            StaticTileData[graphic].lightId = 1;
        }
        StaticTileData[Pillar].height = 20;
    }

    // Every view pixel a different colour, its three channels apart.
    static uint16_t Pattern(int32_t x, int32_t y) {
        return static_cast<uint16_t>(((x + y) & 31) << 10 | ((x * 3) & 31) << 5 | ((y * 7 + 1) & 31));
    }
    static void FillPattern() {
        for (int32_t y = 0; y < Height; ++y) {
            for (int32_t x = 0; x < Width; ++x) {
                ScreenBuffer().pixels[static_cast<size_t>(y * Width + x)] = Pattern(x, y);
            }
        }
    }
    static uint16_t Scaled(uint16_t pixel, int32_t red, int32_t green, int32_t blue) {
        // Each level picks a row of the table and each 5-bit channel a column, so the levels must
        // already lie within 0 to 31.
        return static_cast<uint16_t>(LightScaleTable[red][(pixel >> 10) & 31] << 10 |
                                     LightScaleTable[green][(pixel >> 5) & 31] << 5 |
                                     LightScaleTable[blue][pixel & 31]);
    }
    // This helper hides the function of the same name inside the fixture, which is why the calls
    // to the real one are written with a leading ::. It places any static object, lit or not.
    static StaticObject* PlaceLight(uint16_t graphic, int32_t x, int32_t y, int32_t z = 0) {
        StaticObject* object = NewStaticObject(graphic);
        object->PlaceAt(x, y, z);
        return object;
    }
    // The view rectangle of the light picture of an entry.
    static Rect LightRect(const StaticObject& light, bool coloured = false) {
        LightPlacement placement;
        LightImage image;
        if (!::PlaceLight(light, coloured, placement) || !FindLightImage(placement.id, image)) {
            // Without a placement or a readable picture the rectangle is empty, so tests that need
            // the picture's size check it first.
            return {};
        }
        return {placement.left, placement.top, placement.left + image.width, placement.top + image.height};
    }

    // Kept in the fixture so that the bytes handed to UseLightFileBytes live as long as the test.
    std::vector<uint8_t> index_;
    std::vector<uint8_t> data_;
};

TEST_F(Lighting, TheAmbientLevelScalesEveryPixelAndIsRepackedFor565) {
    struct Case {
        int32_t global;
        PixelLayout layout;
    };
    for (const Case c :
         {Case{0, PixelLayout::Rgb555}, Case{15, PixelLayout::Rgb555}, Case{31, PixelLayout::Rgb555},
          Case{0, PixelLayout::Rgb565}, Case{15, PixelLayout::Rgb565}}) {
        SCOPED_TRACE(c.global);
        ScreenBuffer().layout = c.layout;
        TheLightLevels().global = c.global;
        FillPattern();
        MonoLightingPass({0, 0, Width, Height});
        for (int32_t y = 0; y < Height; ++y) {
            for (int32_t x = 0; x < Width; ++x) {
                const uint16_t p = Scaled(Pattern(x, y), c.global, c.global, c.global);
                // For 565 the pass also moves the channels: red goes up one bit and green is
                // stored with its lowest bit 0, so white 0x7FFF at level 0 becomes 0xFFDF. The
                // repacking is needed even at level 0, where nothing gets darker.
                const uint16_t expected =
                    c.layout == PixelLayout::Rgb555
                        ? p
                        : static_cast<uint16_t>((p >> 10) << 11 | ((p >> 5) & 31) << 6 | (p & 31));
                ASSERT_EQ(ViewPixel(x, y), expected) << x << "," << y;
            }
        }
        if (c.global == 31) {
            // The pattern at 40, 40 has channels 16, 24 and 25, so a 0 here really comes from the
            // darkening.
            EXPECT_EQ(ViewPixel(40, 40), 0);
        }
    }
}

TEST_F(Lighting, TheAmbientLevelFollowsDarkNightsPersonalLightAndGhosts) {
    struct Case {
        bool darkNights;
        int32_t global;
        int32_t personal;
        bool ghost;
        int32_t mono;
        int32_t coloured;
    };
    // Without dark nights the level is global less personal, held within 0 to 31: 10 - 14 gives 0
    // and 40 gives 31. With them the coloured level is 30 for a personal light up to 8, and from 9
    // on global less personal, as in 20 - 9 = 11. The mono level differs, as 24 against 11 shows.
    // A ghost sees at level 0 in both.
    const Case cases[] = {
        {false, 10, 0, false, 10, 10}, {false, 10, 14, false, 0, 0}, {false, 40, 0, false, 31, 31},
        {true, 20, 8, false, 24, 30},  {true, 20, 9, false, 24, 11}, {true, 20, 15, false, 10, 5},
        {true, 12, 0, false, 12, 30},  {true, 13, 10, false, 3, 3},  {true, 20, 0, true, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.darkNights << " " << c.global << " " << c.personal << " " << c.ghost);
        SetBoolOption(u"DarkNights", c.darkNights);
        TheLightLevels() = {c.global, c.personal};
        ThePlayer()->dead = c.ghost;
        EXPECT_EQ(AmbientLightLevel(false), c.mono);
        EXPECT_EQ(AmbientLightLevel(true), c.coloured);
    }
}

TEST_F(Lighting, ALightLowersTheLevelUnderItsPicturePixelByPixel) {
    TheLightLevels().global = 20;
    StaticObject* lamp = PlaceLight(Lamp, CentreX, CentreY);
    const Rect image = LightRect(*lamp);
    ASSERT_EQ(image.Width(), 3);
    ASSERT_EQ(image.Height(), 3);
    FillPattern();
    MonoLightingPass({0, 0, Width, Height});
    for (int32_t y = 0; y < Height; ++y) {
        for (int32_t x = 0; x < Width; ++x) {
            int32_t level = 20;
            if (x >= image.left && x < image.right && y >= image.top && y < image.bottom) {
                // Picture 1 holds 1 to 9 row by row, so the level falls from 19 at its top left to
                // 11 at its bottom right.
                level -= (y - image.top) * 3 + (x - image.left) + 1;
            }
            ASSERT_EQ(ViewPixel(x, y), Scaled(Pattern(x, y), level, level, level)) << x << "," << y;
        }
    }
}

TEST_F(Lighting, ALightAcrossEachEdgeOfTheRectangleLightsOnlyItsInside) {
    TheLightLevels().global = 31;
    StaticObject* lamp = PlaceLight(Lamp, CentreX, CentreY);
    const Rect image = LightRect(*lamp);
    // The rectangle's left, right, top and bottom edge each through the picture's middle column or row.
    const Rect rects[] = {{image.left + 1, 0, Width, Height},
                          {0, 0, image.left + 2, Height},
                          {0, image.top + 1, Width, Height},
                          {0, 0, Width, image.top + 2}};
    for (const Rect& rect : rects) {
        SCOPED_TRACE(testing::Message()
                     << rect.left << " " << rect.top << " " << rect.right << " " << rect.bottom);
        FillPattern();
        MonoLightingPass(rect);
        // The walk goes one pixel beyond the picture on all sides, to catch light spilling over
        // its border.
        for (int32_t y = image.top - 1; y <= image.bottom; ++y) {
            for (int32_t x = image.left - 1; x <= image.right; ++x) {
                const bool inside = x >= rect.left && x < rect.right && y >= rect.top && y < rect.bottom;
                int32_t level = 31;
                if (x >= image.left && x < image.right && y >= image.top && y < image.bottom) {
                    level -= (y - image.top) * 3 + (x - image.left) + 1;
                }
                // Outside the rectangle the pattern must survive unscaled, not merely unlit.
                const uint16_t expected = inside ? Scaled(Pattern(x, y), level, level, level) : Pattern(x, y);
                ASSERT_EQ(ViewPixel(x, y), expected) << x << "," << y;
            }
        }
    }
}

TEST_F(Lighting, StrengthsOutsideTheLevelsAreClampedInBothPasses) {
    StaticTileData[Lamp].lightId = 3;
    StaticObject* lamp = PlaceLight(Lamp, CentreX, CentreY);
    const Rect image = LightRect(*lamp);
    for (const bool coloured : {false, true}) {
        SCOPED_TRACE(coloured);
        TheLightLevels().global = 10;
        FillPattern();
        if (coloured) {
            ColouredLightingPass({0, 0, Width, Height});
        } else {
            MonoLightingPass({0, 0, Width, Height});
        }
        // -5 darkens 10 to 15, 40 and 31 take the level to 0.
        const int32_t y = image.top;
        EXPECT_EQ(ViewPixel(image.left, y), Scaled(Pattern(image.left, y), 15, 15, 15));
        EXPECT_EQ(ViewPixel(image.left + 1, y), Pattern(image.left + 1, y));
        EXPECT_EQ(ViewPixel(image.left + 2, y), Pattern(image.left + 2, y));
        // At 31 the strength -5 would ask for level 36, so it has to stop at 31, the darkest
        // level.
        TheLightLevels().global = 31;
        FillPattern();
        if (coloured) {
            ColouredLightingPass({0, 0, Width, Height});
        } else {
            MonoLightingPass({0, 0, Width, Height});
        }
        EXPECT_EQ(ViewPixel(image.left, y), Scaled(Pattern(image.left, y), 31, 31, 31));
    }
}

TEST_F(Lighting, EachLightColourTakesItsOwnShareFromTheThreeLevels) {
    // A 1 x 1 picture of strength v over white at level 31: the pixel shows 31 less each share.
    struct Case {
        uint16_t graphic;
        int8_t v;
        int32_t red, green, blue;
    };
    // The shares are not in proportion to the strength: 0x1ECD takes 1 from green at strength 16
    // but 28 at 31. Graphic 0x0A15 has no colour and takes the strength itself from all three
    // levels, and strength 0 takes nothing.
    const Case cases[] = {
        {0x0A15, 16, 16, 16, 16}, {0x0E2D, 16, 5, 5, 5},  {0x0E2D, 31, 27, 27, 27}, {0x1FD4, 16, 8, 8, 16},
        {0x1ECD, 16, 0, 1, 0},    {0x1ECD, 31, 0, 28, 0}, {0x0E5C, 31, 8, 0, 28},   {0x0FAC, 16, 31, 15, 0},
        {0x0DE1, 31, 28, 14, 0},  {0x0E31, 16, 16, 0, 0}, {0x0FB1, 31, 28, 28, 0},  {0x1647, 16, 5, 5, 0},
        {0x0A15, 0, 0, 0, 0},     {0x0E2D, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.graphic << std::dec << " v " << int{c.v});
        testkit::LightWriter writer;
        writer.Add(2, 1, 1, {c.v});
        const std::vector<uint8_t> index = writer.IndexBytes();
        const std::vector<uint8_t> data = writer.DataBytes();
        UseLightFileBytes(index, data);
        // The tile entry and the player are set after Fresh, as SetUp does after its base call.
        // The expected shares allow for one light alone.
        Fresh(Width, Height);
        StaticTileData[c.graphic].flags = LightSourceFlag;
        StaticTileData[c.graphic].lightId = 2;
        TheWorldModel().player = std::make_unique<PlayerMobile>(1, 400, 0);
        StaticObject* light = PlaceLight(c.graphic, CentreX, CentreY);
        const Rect image = LightRect(*light, true);
        TheLightLevels().global = 31;
        std::fill(ScreenBuffer().pixels.begin(), ScreenBuffer().pixels.end(), uint16_t{0x7FFF});
        ColouredLightingPass({0, 0, Width, Height});
        // For 0x0FAC at strength 16 the levels become 0, 16 and 31, so red stays full, green is
        // dimmed and blue goes black.
        EXPECT_EQ(ViewPixel(image.left, image.top), Scaled(0x7FFF, 31 - c.red, 31 - c.green, 31 - c.blue));
        EXPECT_EQ(ViewPixel(image.left + 1, image.top), 0);
    }
}

TEST_F(Lighting, GraphicsTakeTheColourOfTheirRangeUpToItsEnds) {
    // Pairs of neighbours pin the ends of a range: 0x9FB to 0xA14 give 30, while 0x9FA and 0xA15
    // next to them give 0, no colour. Some ranges have gaps inside, as 0x1851 gives 0 between
    // 0x1849 and 0x1853, which both give 61.
    const std::pair<uint32_t, int32_t> cases[] = {
        {0x9FA, 0},   {0x9FB, 30}, {0xA14, 30},  {0xA15, 0},   {0xDE1, 31},  {0xDEA, 31},  {0xDEB, 0},
        {0x1849, 61}, {0x1851, 0}, {0x1853, 61}, {0x197A, 60}, {0x19AA, 0},  {0x19B6, 60}, {0x19BB, 40},
        {0x1ED2, 1},  {0x1FD4, 2}, {0xF6C, 2},   {0xE2D, 62},  {0xE33, 40},  {0xE6A, 6},   {0x12EE, 31},
        {0x134E, 0},  {0x3929, 1}, {0x3965, 0},  {0x397A, 6},  {0x398C, 31}, {0x3E0B, 1},  {0x3E3A, 31},
        {0xFAC, 30},  {0xFB1, 60}, {0x1647, 61}, {0x1F2B, 40}, {0x1F2C, 0},
    };
    for (const auto& [graphic, colour] : cases) {
        EXPECT_EQ(LightColourOfGraphic(graphic), colour) << std::hex << graphic;
    }
}

TEST_F(Lighting, SmallFlamesShineWithTheSecondPictureOnlyInColour) {
    StaticObject* candle = PlaceLight(Candle, CentreX, CentreY);
    LightPlacement placement;
    ASSERT_TRUE(::PlaceLight(*candle, false, placement));
    EXPECT_EQ(placement.id, 1);
    ASSERT_TRUE(::PlaceLight(*candle, true, placement));
    // The tile entry still says picture 1; the coloured placement overrides it with 2.
    EXPECT_EQ(placement.id, 2);
}

TEST_F(Lighting, SomethingTallInFrontCoversALightButAMobileThereDoesNot) {
    TheLightLevels().global = 31;
    StaticObject* lamp = PlaceLight(Lamp, CentreX, CentreY);
    const Rect image = LightRect(*lamp);
    // The mobile stands on the cell in front of the lamp, raised to 20, and must not count as
    // cover.
    auto* walker = new Mobile(0x100, 400, 0);
    walker->x = CentreX + 1;
    walker->y = CentreY + 1;
    walker->z = 20;
    walker->AddToGrid();
    FillPattern();
    MonoLightingPass({0, 0, Width, Height});
    // The picture's bottom right pixel has strength 9, so its level is 31 - 9 = 22 and it must
    // differ from the fully dark pixel.
    EXPECT_NE(ViewPixel(image.left + 2, image.top + 2),
              Scaled(Pattern(image.left + 2, image.top + 2), 31, 31, 31));
    // The pillar stands on the same cell as the mobile and reaches from 5 up to 25. The pixel goes
    // back to level 31, so the light there is gone and not just weaker.
    PlaceLight(Pillar, CentreX + 1, CentreY + 1, 5);
    FillPattern();
    MonoLightingPass({0, 0, Width, Height});
    EXPECT_EQ(ViewPixel(image.left + 2, image.top + 2),
              Scaled(Pattern(image.left + 2, image.top + 2), 31, 31, 31));
}

TEST_F(Lighting, ACarriedLightShinesFromItsBearerWhereverItsStepHasGot) {
    auto* bearer = new Mobile(0x100, 400, 0);
    bearer->x = CentreX;
    bearer->y = CentreY;
    bearer->detached = 0;
    bearer->AddToGrid();
    // The drawing offset is subtracted when the light is placed: 6 moves it 6 pixels left and -4
    // moves it 4 pixels down.
    bearer->drawOffsetX = 6;
    bearer->drawOffsetY = -4;
    auto* lamp = new DynamicObject(0x40000100, Lamp, 0);
    // The lamp is never put on the grid itself. Equipping it must enter it in the list of light
    // sources, and its position then comes from the bearer, returned as the anchor.
    ASSERT_TRUE(DynamicObject::EquipOnLayer(lamp, bearer, 1));
    ASSERT_EQ(TheWorldModel().lightSources.Front(), lamp);
    LightPlacement placement;
    ASSERT_TRUE(::PlaceLight(*lamp, false, placement));
    EXPECT_EQ(placement.anchor, bearer);
    const Point topLeft = ViewTopLeft();
    const int32_t column = CentreX - CentreY + TheWorldModel().terrain.mapWidth;
    // The bearer's point less its step's drawing offset; the 3 x 3 picture centred a cell above it.
    EXPECT_EQ(placement.left, 22 * column - 6 - topLeft.x + 1 - 1);
    EXPECT_EQ(placement.top, 22 * (CentreX + CentreY) + 20 + 4 - topLeft.y - 1 - 22);
    // The player's own light follows its walk the other way round.
    PlayerMobile* player = ThePlayer();
    player->x = CentreX;
    player->y = CentreY;
    player->AddToGrid();
    // The walk offset is added, so the torch moves 5 pixels right and 3 down.
    TheWorldModel().walk.walkOffsetX = 5;
    TheWorldModel().walk.walkOffsetY = 3;
    auto* torch = new DynamicObject(0x40000101, Lamp, 0);
    ASSERT_TRUE(DynamicObject::EquipOnLayer(torch, player, 1));
    ASSERT_TRUE(::PlaceLight(*torch, false, placement));
    EXPECT_EQ(placement.anchor, player);
    EXPECT_EQ(placement.left, 22 * column - topLeft.x + 5 + 1 - 1);
    EXPECT_EQ(placement.top, 22 * (CentreX + CentreY) + 20 - topLeft.y + 3 - 1 - 22);
    // Set back to zero so that no walk offset is left behind in the shared world.
    TheWorldModel().walk.walkOffsetX = 0;
    TheWorldModel().walk.walkOffsetY = 0;
}

TEST_F(Lighting, OneRectangleOrItsPiecesGiveTheSamePixels) {
    TheLightLevels().global = 25;
    for (int32_t i = 0; i < 6; ++i) {
        // x + y stays the same for all six, so the lights share one screen row, and x - y grows by
        // 2 each time, which puts neighbours 44 pixels apart. Lamps and candles alternate, so the
        // coloured pass mixes two kinds of light.
        PlaceLight(i % 2 == 0 ? Lamp : Candle, CentreX - 2 + i, CentreY + 1 - i);
    }
    for (const bool coloured : {false, true}) {
        const auto pass = [coloured](const Rect& rect) {
            coloured ? ColouredLightingPass(rect) : MonoLightingPass(rect);
        };
        FillPattern();
        pass({0, 0, Width, Height});
        const std::vector<uint16_t> whole = ViewPixels();
        // The pass before darkened the buffer in place, so the pieces need a fresh pattern.
        FillPattern();
        // The four pieces cover the view without overlapping; a pixel in two of them would be
        // darkened twice. The rows above and below 29 are split at different columns, so the seams
        // do not line up.
        pass({0, 0, 37, 29});
        pass({37, 0, Width, 29});
        pass({0, 29, 5, Height});
        pass({5, 29, Width, Height});
        EXPECT_EQ(ViewPixels(), whole) << coloured;
    }
}

TEST_F(Lighting, LightsWithoutAPictureGiveNoLightAndInvalidateNothing) {
    // Id 100 has no entry at all, while id 4 has one whose picture does not fit in the file. Both
    // must count as no picture.
    StaticTileData[Lamp].lightId = 100;
    StaticTileData[Candle].lightId = 4;
    TheWorldViewFrame().DirtyRectList.clear();
    StaticObject* lamp = PlaceLight(Lamp, CentreX, CentreY);
    StaticObject* candle = PlaceLight(Candle, CentreX + 1, CentreY);
    // Cleared again after placing, so that a rectangle found below can come from
    // InvalidateObjectLightArea alone.
    TheWorldViewFrame().DirtyRectList.clear();
    InvalidateObjectLightArea(lamp);
    InvalidateObjectLightArea(candle);
    EXPECT_TRUE(TheWorldViewFrame().DirtyRectList.empty());
    TheLightLevels().global = 31;
    FillPattern();
    MonoLightingPass({0, 0, Width, Height});
    for (int32_t y = 0; y < Height; ++y) {
        for (int32_t x = 0; x < Width; ++x) {
            // The flags are still set on both graphics, so the pass meets two lights and must
            // leave the plain ambient level everywhere.
            ASSERT_EQ(ViewPixel(x, y), Scaled(Pattern(x, y), 31, 31, 31));
        }
    }
}

TEST_F(Lighting, InvalidatingALightMarksItsPicture) {
    StaticObject* lamp = PlaceLight(Lamp, CentreX, CentreY);
    // Placing the lamp may not count, so the list is emptied just before the call under test.
    TheWorldViewFrame().DirtyRectList.clear();
    InvalidateObjectLightArea(lamp);
    ASSERT_EQ(TheWorldViewFrame().DirtyRectList.size(), 1u);
    const Rect& dirty = TheWorldViewFrame().DirtyRectList[0];
    const Rect image = LightRect(*lamp);
    // The marked rectangle has to match the one the pass lights: a smaller one would leave old
    // light on the screen when the lamp changes.
    EXPECT_EQ(dirty.left, image.left);
    EXPECT_EQ(dirty.top, image.top);
    EXPECT_EQ(dirty.right, image.right);
    EXPECT_EQ(dirty.bottom, image.bottom);
}

} // namespace
