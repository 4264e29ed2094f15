/*
 * Checks the see-through circle from the inside out: its stored radius and centre, the mix of one
 * pixel, a run of pixels drawn through a span routine, a whole run-length picture, and last the
 * choice of objects that fade. The circle is shared state behind static functions, so a test sets
 * the radius, and the centre where position matters, before it draws or asks. Blending works on
 * squared distances.
 */
#include "gfx/painter.h"
#include "gfx/rle_image.h"
#include "testkit/rle_art_writer.h"
#include "tests/view/view_fixture.h"
#include "view/transparency_circle.h"
#include "world/dynamic_object.h"

#include <memory>

namespace {

constexpr uint16_t Tall = 0x0500;
constexpr uint16_t Low = 0x0501;

using Circle = ViewFixture;

TEST_F(Circle, TheSettersClampAndChooseTheBlend) {
    struct Case {
        int radius;
        int kept;
        int shift;
    };
    // Radii are held to 2..256, so -3 gives 2 and 1000 gives 256. The shift is the base-two
    // logarithm of the squared radius where that is a power of two (64 * 64 = 1 << 12), and 0 for
    // a radius such as 60.
    for (const Case& c : {Case{1, 2, 2}, Case{2, 2, 2}, Case{60, 60, 0}, Case{64, 64, 12}, Case{256, 256, 16},
                          Case{1000, 256, 16}, Case{-3, 2, 2}}) {
        TransparencyCircle::SetRadius(c.radius);
        EXPECT_EQ(TransparencyCircle::Current().radius, c.kept) << c.radius;
        EXPECT_EQ(TransparencyCircle::Current().radiusSquared, c.kept * c.kept);
        EXPECT_EQ(TransparencyCircle::Current().shift, c.shift) << c.radius;
    }
    TheWorldViewFrame().viewWidth = 640;
    TheWorldViewFrame().viewHeight = 480;
    TransparencyCircle::SetCentre(-5, 10000);
    EXPECT_EQ(TransparencyCircle::Current().centreX, 0);
    EXPECT_EQ(TransparencyCircle::Current().centreY, 479);
    TransparencyCircle::SetRadius(10);
    TransparencyCircle::SetCentre(100, 50);
    // The box reaches one pixel further than the radius: 100 - 10 - 1 = 89 and 100 + 10 + 1 = 111.
    const Rect& bounds = TransparencyCircle::Current().bounds;
    EXPECT_EQ(bounds.left, 89);
    EXPECT_EQ(bounds.top, 39);
    EXPECT_EQ(bounds.right, 111);
    EXPECT_EQ(bounds.bottom, 61);
}

TEST_F(Circle, TheBlendShowsTheBackgroundAtTheCentreAndTheObjectOnTheRim) {
    const uint16_t object = 31 << 10 | 16 << 5 | 4;
    const uint16_t background = 1 << 10 | 8 << 5 | 30;
    // The square of 8 is a power of two and that of 6 is not; both must give the same rounding.
    for (const int radius : {8, 6}) {
        SCOPED_TRACE(radius);
        TransparencyCircle::SetRadius(radius);
        const int32_t r2 = radius * radius;
        EXPECT_EQ(TransparencyCircle::Blend(object, background, 0), background);
        EXPECT_EQ(TransparencyCircle::Blend(object, background, r2), object);
        const int32_t d2 = r2 / 4;
        // The object's weight is d2 / r2, truncated per 5-bit channel. For radius 8, d2 is 16 and
        // the top channel is (31 * 16 + 1 * 48) / 64 = 8.
        const auto mix = [&](int32_t a, int32_t b) { return (a * d2 + b * (r2 - d2)) / r2; };
        EXPECT_EQ(TransparencyCircle::Blend(object, background, d2),
                  mix(31, 1) << 10 | mix(16, 8) << 5 | mix(4, 30));
    }
}

TEST_F(Circle, RunsAreBlendedByTheirDistanceFromTheCentre) {
    TransparencyCircle::SetRadius(4);
    TransparencyCircle::SetCentre(10, 10);
    SpanState state;
    const std::vector<uint16_t> source(21, 0x7C00);
    const uint16_t background = 0x001F;
    struct Case {
        SpanRoutine routine;
        int32_t y;
    };
    // Above the circle a run is the painter's alone; through its middle each pixel is mixed.
    std::vector<uint16_t> plain(21, background);
    std::vector<uint16_t> through(21, background);
    CircleSpan(Blit_Copy, state, through.data(), source.data(), 21, 0, 5);
    Blit_Copy(state, plain.data(), source.data(), 21);
    EXPECT_EQ(through, plain);
    std::vector<uint16_t> middle(21, background);
    CircleSpan(Blit_Copy, state, middle.data(), source.data(), 21, 0, 10);
    for (int32_t x = 0; x < 21; ++x) {
        // Row 10 passes through the centre, so only x adds to the distance. At x = 6 and 14 it is
        // exactly 16, where Blend gives the object's colour anyway.
        const int32_t d2 = (x - 10) * (x - 10);
        const uint16_t expected =
            d2 > 16 ? uint16_t{0x7C00} : TransparencyCircle::Blend(0x7C00, background, d2);
        EXPECT_EQ(middle[static_cast<size_t>(x)], expected) << x;
    }
    EXPECT_EQ(middle[10], background);
    // A keyed painter over a transparent source leaves the background even inside the circle.
    const std::vector<uint16_t> holes(21, 0);
    // Blending the raw zeros would darken pixels between centre and rim, so an unchanged row shows
    // that skipped pixels stay skipped.
    std::vector<uint16_t> keyed(21, background);
    CircleSpan(Blit_CopyKeyed, state, keyed.data(), holes.data(), 21, 0, 10);
    EXPECT_EQ(keyed, std::vector<uint16_t>(21, background));
}

TEST_F(Circle, APictureDrawnThroughTheCircleFadesTowardsTheCentre) {
    TransparencyCircle::SetRadius(8);
    TransparencyCircle::SetCentre(20, 12);
    const std::vector<uint16_t> art(30 * 20, 0x7FFF);
    const std::vector<uint8_t> record = testkit::EncodeRleArt(30, 20, art);
    const std::optional<RleImage> picture = RleImage::FromRecord(record);
    ASSERT_TRUE(picture.has_value());
    std::vector<uint16_t> pixels(40 * 30, 0x0421);
    // The painter's drawing coordinates start at (5, 2) of the view.
    Painter painter(Bitmap16View{pixels.data(), 40, 30, 40, PixelLayout::Rgb555}, {5, 2});
    DrawRleThroughCircle(painter, Blit_Copy, &*picture, 10, 4);
    // Takes view coordinates and removes the painter's origin: (20, 12) is column 15 of row 10 in
    // the buffer.
    const auto at = [&](int32_t x, int32_t y) { return pixels[static_cast<size_t>((y - 2) * 40 + x - 5)]; };
    EXPECT_EQ(at(20, 12), 0x0421);
    EXPECT_EQ(at(28, 12), 0x7FFF);
    EXPECT_EQ(at(20, 20), 0x7FFF);
    // This pixel is 8 left and 7 above the centre: within the circle's box, but 64 + 49 = 113
    // exceeds 64, so it stays opaque.
    EXPECT_EQ(at(12, 5), 0x7FFF);
    EXPECT_EQ(at(24, 12), TransparencyCircle::Blend(0x7FFF, 0x0421, 16));
    EXPECT_EQ(at(9, 12), 0x0421);
}

TEST_F(Circle, OnlyMapStaticsRisingAboveThePlayerNearTheCircleFade) {
    StaticTileData[Tall].height = 20;
    StaticTileData[Low].height = 5;
    TheWorldModel().player = std::make_unique<PlayerMobile>(1, 400, 0);
    TransparencyCircle::SetRadius(20);
    TransparencyCircle::SetCentre(Width / 2, Height / 2);
    StaticObject* tall = NewStaticObject(Tall);
    tall->PlaceAt(CentreX, CentreY, 0);
    StaticObject* low = NewStaticObject(Low);
    low->PlaceAt(CentreX, CentreY, 0);
    StaticObject* far = NewStaticObject(Tall);
    // Moves the object 16 * 22 = 352 pixels to the right on screen, far beyond the radius of 20.
    far->PlaceAt(CentreX + 8, CentreY - 8, 0);
    StaticObject* excluded = NewStaticObject(0x1796);
    excluded->PlaceAt(CentreX, CentreY, 0);
    StaticTileData[0x1796].height = 20;
    // Shares graphic and cell with the tall static, so only its being a dynamic object keeps it
    // opaque.
    auto* item = new DynamicObject(0x40000001, Tall, 0);
    item->PlaceAt(CentreX, CentreY, 0);
    EXPECT_TRUE(IsInSeeThroughCircle(*tall));
    EXPECT_FALSE(IsInSeeThroughCircle(*low));
    EXPECT_FALSE(IsInSeeThroughCircle(*far));
    EXPECT_FALSE(IsInSeeThroughCircle(*excluded));
    EXPECT_FALSE(IsInSeeThroughCircle(*item));
    // The tall static's top is now 20 - 15 = 5 above the player, the same margin at which the low
    // one failed.
    ThePlayer()->z = 15;
    EXPECT_FALSE(IsInSeeThroughCircle(*tall));
    TheWorldModel().player.reset();
    EXPECT_FALSE(IsInSeeThroughCircle(*tall));
}

} // namespace
