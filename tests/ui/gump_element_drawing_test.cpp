/*
 * Renders single gump elements into the layer picture of a gump and checks the result pixel by
 * pixel. A row of the shape table becomes an element in Make, and Drawn paints it over a backdrop
 * or over nothing. The first test verifies the element drawn alone, then combines that picture
 * with the backdrop to predict what a small and a large picture must show at each place. The
 * second compares text drawn alone with the glyphs of the text drawing. Both rely on the font, art
 * and hues that SetUp prepares before anything is drawn.
 */
#include "gfx/painter.h"
#include "resources/hue_table.h"
#include "resources/image16.h"
#include "resources/text_drawing.h"
#include "resources/unicode_font.h"
#include "testkit/file_bytes.h"
#include "testkit/rle_art_writer.h"
#include "testkit/unicode_font_writer.h"
#include "tests/ui/ui_art_fixture.h"
#include "ui/generic_gump.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// Every kind of element drawn where the window's picture cuts it (before its left and top edges,
// past its right and bottom edges, at odd and even places, at sizes of 0 and 1) must show in the
// picture exactly the pixels it shows where nothing cuts it, over whatever the picture held.
namespace {

constexpr int32_t PictureWidth = 21, PictureHeight = 15;
// Room on every side of the uncut picture: every element of the table lies whole inside it.
constexpr int32_t Margin = 80;

constexpr int32_t FrameArt = 100, PicArt = 30, SecondPicArt = 31, TileArt = 40, ItemArt = 7;
constexpr uint16_t Ink = 0x001F, OutlineColour = 1, TipBorder = 0x7FC0;

// A different non-zero colour at every pixel of the picture's own coordinates.
uint16_t Backdrop(int32_t x, int32_t y) {
    // Bit 0x4000 keeps the colour from being 0 and apart from the art's colours, which lie below
    // 0x0800. Inside the small picture the sums run from 5000 to 7154, so the mask cuts nothing
    // off, and equal sums would need columns 101 apart.
    return static_cast<uint16_t>(0x4000 | ((x * 37 + y * 101 + 5000) & 0x3FFF));
}

uint16_t PicturePixel(int x, int y) {
    // The single hole lets the backdrop through, and the other colours encode their own position,
    // so a cut that starts at the wrong column or row of the art is noticed.
    return x == 2 && y == 1 ? 0 : static_cast<uint16_t>(0x0300 + 8 * y + x);
}
uint16_t TilePixel(int x, int y) {
    return x == 1 && y == 0 ? 0 : static_cast<uint16_t>(0x0500 + 4 * y + x);
}
uint16_t ItemPixel(int x, int y) {
    return (x + y) % 3 == 0 ? 0 : static_cast<uint16_t>(0x0600 + 8 * y + x);
}

// Glyphs with holes, one reaching left of the pen and one taller than a line.
testkit::UnicodeFontWriter HoleyFont() {
    testkit::UnicodeFontWriter font;
    font.Add(u'A', 0, 0, {"#.#.#", ".#.#.", "#...#", "..#.."});
    font.Add(u'B', -1, 2, {"##", "#", ".#"});
    font.Add(u'|', 0, 0, std::vector<const char*>(20, "#"));
    // An entry whose state is set shows an underscore after its text, so the font needs this
    // glyph.
    font.Add(u'_', 0, 9, {"####"});
    font.Add(u'.', 0, 8, {"#"});
    return font;
}

// One element of the table, placed anywhere.
struct Shape {
    const char* name;
    GumpElementKind kind;
    int32_t width, height;
    int32_t art = 0;
    std::u16string text{};
    int32_t hue = 0;
    // For a button this means pressed, for an entry that the underscore follows its text.
    bool state = false;
    // A framed text has a border one pixel wide and darkens what lies under it.
    bool framed = false;
    // Drawn alone over nothing, it shows nothing.
    bool blank = false;
};

std::unique_ptr<GumpElement> Make(const Shape& shape, int32_t x, int32_t y) {
    auto element = std::make_unique<GumpElement>(shape.kind);
    element->x = x;
    element->y = y;
    element->width = shape.width;
    element->height = shape.height;
    element->art = shape.art;
    // The button's two arts have different colours, so showing the unpressed one for the table's
    // pressed button would fail.
    element->secondArt = shape.kind == GumpElementKind::Button ? SecondPicArt : shape.art;
    element->text = shape.text;
    element->hue = shape.hue;
    element->state = shape.state;
    element->framed = shape.framed;
    return element;
}

// The pixel an element drawn alone shows at a point of its own rectangle, for the kinds whose pixels
// follow from their art alone; 0 where it shows nothing.
uint16_t ArtPixel(const Shape& shape, int32_t x, int32_t y) {
    switch (shape.kind) {
    case GumpElementKind::Picture:
        return x < 5 && y < 3 ? PicturePixel(x, y) : 0;
    case GumpElementKind::Button:
        return x < 5 && y < 3 ? static_cast<uint16_t>(0x0400 + x) : 0;
    case GumpElementKind::TiledPicture:
        // Tiles repeat from the element's own corner, so the pattern moves with the element.
        return TilePixel(x % 3, y % 2);
    case GumpElementKind::Frame: {
        // Pieces of 4 x 4: the table's frames are 8 or more each way.
        const int32_t column = x < 4 ? 0 : (x >= shape.width - 4 ? 2 : 1);
        const int32_t row = y < 4 ? 0 : (y >= shape.height - 4 ? 2 : 1);
        // In the 13 x 12 frame the point (12, 5) has column 2 and row 1, which gives 0x0205, the
        // colour of piece 5.
        return static_cast<uint16_t>(0x0200 + 3 * row + column);
    }
    default:
        return 0;
    }
}

bool ArtGivesPixels(const Shape& shape) {
    switch (shape.kind) {
    case GumpElementKind::Picture:
    case GumpElementKind::Button:
    case GumpElementKind::TiledPicture:
        return true;
    case GumpElementKind::Frame:
        // Below 8 the corner pieces overlap and the column and row rule no longer tells which one
        // shows. Such frames are still compared between their cut and uncut drawings.
        return shape.width >= 8 && shape.height >= 8;
    default:
        return false;
    }
}

class GumpElementDrawing : public uitest::ArtFixture {
  protected:
    void SetUp() override {
        ArtFixture::SetUp();
        testkit::WriteBytes(Install() / "unifont.mul", HoleyFont().Bytes());
        for (int32_t i = 0; i < 9; ++i) {
            AddArt(FrameArt + i, 4, 4, uitest::Solid(4, 4, static_cast<uint16_t>(0x0200 + i)));
        }
        AddArt(PicArt, 5, 3, uitest::Painted(5, 3, PicturePixel));
        AddArt(SecondPicArt, 5, 3,
               uitest::Painted(5, 3, [](int x, int) { return static_cast<uint16_t>(0x0400 + x); }));
        AddArt(TileArt, 3, 2, uitest::Painted(3, 2, TilePixel));
        testkit::IndexWriter items;
        // Items begin at entry 0x4000 of the art index, so the element's number 7 is stored as
        // 0x4007.
        items.Add(0x4000 + ItemArt, testkit::EncodeRleArt(6, 4, uitest::Painted(6, 4, ItemPixel)));
        items.Write(Install() / "artidx.mul", Install() / "art.mul");
        WriteArt();
        // The reset comes after the font file is written, so that the texts use these glyphs and
        // not a font loaded earlier.
        ResetUnicodeFonts();
        // The font has no glyph for the space, which several of the texts contain.
        SetUnicodeSpaceWidth(3);
        // The text checks look for glyphs in Ink, and this entry supplies that colour.
        HueTable()[0].colours[30] = Ink;
        for (int32_t i = 0; i < 32; ++i) {
            // The hued item asks for hue 2, which is entry 1 because hue numbers count from 1.
            HueTable()[1].colours[static_cast<size_t>(i)] = static_cast<uint16_t>(0x0700 + i);
        }
        gump = new GenericGump(0, 0, "", {}, 0, 0);
    }
    void TearDown() override {
        ResetUnicodeFonts();
        ArtFixture::TearDown();
    }

    // The picture of width x height over the backdrop (shifted by the offset) after the element drew.
    Image16 Drawn(const Shape& shape, int32_t x, int32_t y, int32_t width, int32_t height, int32_t offset,
                  bool blank) {
        // Each call asks for layer 0 afresh and fills every pixel, so nothing is left from the
        // drawing before. The result is returned as a copy, independent of what the gump draws
        // next.
        Image16* picture = gump->CreateLayerPicture(0, width, height);
        EXPECT_NE(picture, nullptr);
        for (int32_t py = 0; py < height; ++py) {
            for (int32_t px = 0; px < width; ++px) {
                // With an offset of Margin, pixel (80, 80) of the large picture has the colour of
                // (0, 0) in the small one, so the same element can be compared over the same
                // ground in both.
                picture->pixels[static_cast<size_t>(py * width + px)] =
                    blank ? 0 : Backdrop(px - offset, py - offset);
            }
        }
        Make(shape, x, y)->Draw(*gump);
        return *picture;
    }
    // The element drawn whole over nothing, its corner at (Margin, Margin).
    Image16 Alone(const Shape& shape) {
        return Drawn(shape, Margin, Margin, 2 * Margin + PictureWidth, 2 * Margin + PictureHeight, Margin,
                     true);
    }

    GenericGump* gump = nullptr;
};

using Kind = GumpElementKind;
// The sizes include 0 and 1, where borders and edges coincide. Elements of 66 and 75 columns are
// wider than the picture, so at a negative x they are cut on both sides at once.
const Shape Shapes[] = {
    {.name = "picture", .kind = Kind::Picture, .width = 5, .height = 3, .art = PicArt},
    {.name = "pressed button", .kind = Kind::Button, .width = 5, .height = 3, .art = PicArt, .state = true},
    {.name = "item", .kind = Kind::ItemArt, .width = 6, .height = 4, .art = ItemArt},
    {.name = "hued item", .kind = Kind::ItemArt, .width = 6, .height = 4, .art = ItemArt, .hue = 2},
    {.name = "frame", .kind = Kind::Frame, .width = 10, .height = 9, .art = FrameArt},
    {.name = "odd frame", .kind = Kind::Frame, .width = 13, .height = 12, .art = FrameArt},
    {.name = "small frame", .kind = Kind::Frame, .width = 5, .height = 6, .art = FrameArt},
    {.name = "frame of one pixel", .kind = Kind::Frame, .width = 1, .height = 1, .art = FrameArt},
    {.name = "frame without width",
     .kind = Kind::Frame,
     .width = 0,
     .height = 5,
     .art = FrameArt,
     .blank = true},
    {.name = "text", .kind = Kind::Text, .width = 30, .height = 24, .text = u"AB A|A"},
    {.name = "wrapped text", .kind = Kind::Text, .width = 12, .height = 40, .text = u"AAA B AB"},
    {.name = "entry", .kind = Kind::TextEntry, .width = 25, .height = 20, .text = u"BA", .state = true},
    {.name = "cropped text", .kind = Kind::CroppedText, .width = 16, .height = 12, .text = u"AAAAAAAA"},
    {.name = "wide entry",
     .kind = Kind::TextEntry,
     .width = 75,
     .height = 30,
     .text = u"A B AAAAAAA B|",
     .state = true},
    {.name = "wide cropped text",
     .kind = Kind::CroppedText,
     .width = 66,
     .height = 12,
     .text = u"AAAAAAAAAAAAAAAA"},
    // Text starts one pixel in from the corner.
    {.name = "text of one pixel", .kind = Kind::Text, .width = 1, .height = 1, .text = u"A", .blank = true},
    {.name = "text without height", .kind = Kind::Text, .width = 8, .height = 0, .text = u"A", .blank = true},
    {.name = "tip", .kind = Kind::Text, .width = 24, .height = 11, .text = u"AB", .framed = true},
    {.name = "tip of one pixel", .kind = Kind::Text, .width = 1, .height = 1, .text = u"A", .framed = true},
    // A checker only clears pixels: over nothing it shows nothing.
    {.name = "checker", .kind = Kind::CheckerTrans, .width = 7, .height = 6, .blank = true},
    {.name = "tall checker", .kind = Kind::CheckerTrans, .width = 2, .height = 9, .blank = true},
    {.name = "checker of one pixel", .kind = Kind::CheckerTrans, .width = 1, .height = 1, .blank = true},
    {.name = "checker without width", .kind = Kind::CheckerTrans, .width = 0, .height = 3, .blank = true},
    {.name = "checker over everything", .kind = Kind::CheckerTrans, .width = 30, .height = 20, .blank = true},
    {.name = "tiles", .kind = Kind::TiledPicture, .width = 11, .height = 7, .art = TileArt},
    {.name = "tile of one pixel", .kind = Kind::TiledPicture, .width = 1, .height = 1, .art = TileArt},
    {.name = "tiles without height",
     .kind = Kind::TiledPicture,
     .width = 4,
     .height = 0,
     .art = TileArt,
     .blank = true},
};

struct Place {
    int32_t x, y;
};
// The places cut elements at each edge and at corners. At (21, 15) and (-30, -30) no shape of the
// table reaches into the picture, so the backdrop must survive whole. Odd and even sums of x and y
// both occur, so a checker that took its phase from the picture instead of its own corner would
// fail.
const Place Places[] = {{0, 0},   {2, 3},   {3, 2},   {-3, -2}, {-4, 5},  {5, -1},  {-1, -7},
                        {16, 11}, {17, 12}, {20, 14}, {14, -3}, {-2, 10}, {21, 15}, {-30, -30}};

TEST_F(GumpElementDrawing, CutElementsShowWhatTheyShowWhole) {
    for (const Shape& shape : Shapes) {
        SCOPED_TRACE(shape.name);
        const Image16 alone = Alone(shape);
        // Takes coordinates counted from the element's corner, which Alone puts at (Margin,
        // Margin).
        const auto aloneAt = [&](int32_t x, int32_t y) { return alone.PixelAt(x + Margin, y + Margin); };
        int32_t shown = 0;
        // The loop covers the whole large picture, so a stray pixel far from the element is found
        // as well.
        for (int32_t y = -Margin; y < PictureHeight + Margin; ++y) {
            for (int32_t x = -Margin; x < PictureWidth + Margin; ++x) {
                const bool inside = x >= 0 && y >= 0 && x < shape.width && y < shape.height;
                shown += aloneAt(x, y) != 0;
                if (!inside) {
                    ASSERT_EQ(aloneAt(x, y), 0) << "outside the element at " << x << "," << y;
                } else if (ArtGivesPixels(shape)) {
                    ASSERT_EQ(aloneAt(x, y), ArtPixel(shape, x, y)) << x << "," << y;
                }
            }
        }
        // Without this count an element that draws nothing by mistake would pass the comparisons
        // below, since its prediction would be the bare backdrop.
        EXPECT_EQ(shown == 0, shape.blank) << "drawn alone, the element shows " << shown << " pixels";

        for (const Place& place : Places) {
            SCOPED_TRACE(std::to_string(place.x) + "," + std::to_string(place.y));
            const Image16 cut = Drawn(shape, place.x, place.y, PictureWidth, PictureHeight, 0, false);
            const Image16 whole = Drawn(shape, place.x + Margin, place.y + Margin, 2 * Margin + PictureWidth,
                                        2 * Margin + PictureHeight, Margin, false);
            for (int32_t y = 0; y < PictureHeight; ++y) {
                for (int32_t x = 0; x < PictureWidth; ++x) {
                    const int32_t ex = x - place.x, ey = y - place.y;
                    const bool inside = ex >= 0 && ey >= 0 && ex < shape.width && ey < shape.height;
                    const uint16_t under = Backdrop(x, y);
                    // The backdrop is what must show wherever the element is transparent or does
                    // not reach.
                    uint16_t expected = under;
                    if (inside && shape.kind == GumpElementKind::CheckerTrans) {
                        // The phase counts from the element's corner. Placed at (2, 3), a checker
                        // clears picture pixel (2, 3) and keeps (3, 3).
                        expected = (ex + ey) % 2 == 0 ? 0 : under;
                    } else if (inside && shape.framed) {
                        const bool border =
                            ex == 0 || ey == 0 || ex == shape.width - 1 || ey == shape.height - 1;
                        const uint16_t own = aloneAt(ex, ey);
                        // The border wins over the text, the text over the ground. The ground is
                        // halved in each channel: the mask drops the bits that the shift carries
                        // into the next channel, so 0x5388 (20, 28, 8) becomes 0x29C4 (10, 14, 4).
                        // Over nothing this gives 0, so the inner pixels of the tip drawn alone
                        // are its text.
                        expected = border ? TipBorder
                                          : (own != 0 ? own : static_cast<uint16_t>((under >> 1) & 0x7DEF));
                    } else if (inside && aloneAt(ex, ey) != 0) {
                        expected = aloneAt(ex, ey);
                    }
                    // Both pictures are held against one prediction and not just against each
                    // other, so an error that affects the two alike is still caught.
                    ASSERT_EQ(cut.PixelAt(x, y), expected) << "at " << x << "," << y;
                    ASSERT_EQ(whole.PixelAt(x + Margin, y + Margin), expected)
                        << "uncut, at " << x << "," << y;
                }
            }
        }
    }
}

// The glyphs the text drawing gives for the element's text, wrapped at its width from one pixel in,
// over nothing; null for cropped text, whose cut the element makes itself.
std::unique_ptr<Image16> OwnGlyphs(const Shape& shape) {
    // With null the glyph comparison is skipped, but the outline rules and the ink count still
    // apply to cropped text.
    if (shape.kind == Kind::CroppedText) {
        return nullptr;
    }
    auto glyphs =
        std::make_unique<Image16>(static_cast<uint16_t>(shape.width), static_cast<uint16_t>(shape.height));
    Painter painter(glyphs->View());
    // The underscore has to be added before wrapping, because it takes up room in its line.
    const std::u16string shown = shape.state ? shape.text + u"_" : shape.text;
    DrawUnicodeTextWrappedStyled(painter, shape.width, shown.c_str(), 1, 1, Ink, false);
    return glyphs;
}

// Every glyph pixel of the text shows, ringed by the outline, and the ring reaches past no glyph.
TEST_F(GumpElementDrawing, TextShowsItsGlyphsRingedByTheOutline) {
    for (const Shape& shape : Shapes) {
        // Shapes without text have nothing to check, and the tiny ones have no room for the five
        // ink pixels demanded at the end.
        if (shape.text.empty() || shape.width < 8 || shape.height < 8) {
            continue;
        }
        SCOPED_TRACE(shape.name);
        const Image16 alone = Alone(shape);
        const std::unique_ptr<Image16> glyphs = OwnGlyphs(shape);
        // Coordinates here are those of the large picture, so the callers add Margin. The
        // surrounding space lets the neighbours of an edge pixel be read without leaving the
        // picture.
        const auto touchesInk = [&](int32_t x, int32_t y) {
            for (int32_t dy = -1; dy <= 1; ++dy) {
                for (int32_t dx = -1; dx <= 1; ++dx) {
                    if ((dx != 0 || dy != 0) && alone.PixelAt(x + dx, y + dy) == Ink) {
                        return true;
                    }
                }
            }
            return false;
        };
        int32_t ink = 0;
        // A tip's border covers its edges.
        for (int32_t y = 1; y < shape.height - 1; ++y) {
            for (int32_t x = 1; x < shape.width - 1; ++x) {
                const uint16_t pixel = alone.PixelAt(x + Margin, y + Margin);
                ink += pixel == Ink;
                if (glyphs != nullptr) {
                    // This holds in both directions: no glyph pixel may be lost under the outline,
                    // and no ink may appear where the text drawing puts none.
                    ASSERT_EQ(pixel == Ink, glyphs->PixelAt(x, y) == Ink) << x << "," << y;
                }
                // Each inner pixel must fall into one of three groups: outline with ink beside it,
                // empty with no ink beside it, or ink. The first rule forbids a ring that reaches
                // too far, the second a ring with gaps.
                if (pixel == OutlineColour) {
                    ASSERT_TRUE(touchesInk(x + Margin, y + Margin)) << x << "," << y;
                } else if (pixel == 0) {
                    ASSERT_FALSE(touchesInk(x + Margin, y + Margin)) << x << "," << y;
                } else {
                    ASSERT_EQ(pixel, Ink) << x << "," << y;
                }
            }
        }
        // A text that came out empty would satisfy the outline rules above, so some ink is
        // required.
        EXPECT_GT(ink, 4);
    }
}

} // namespace
