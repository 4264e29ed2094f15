/*
 * Tests the small windows that show an object's name above it: their pixels, shortened names,
 * place, life span and mouse handling. The fixture writes single-colour frame art and a font of
 * known widths, so pictures and positions can be worked out by hand. Plates are created, linked
 * and then driven by direct calls, and what they do to the world goes through an actions object
 * that just records names. Closing is followed by FlushClosedGumps before a test checks that the
 * links to a plate are gone.
 */
#include "display/cursor.h"
#include "display/cursor_state.h"
#include "display/display_geometry.h"
#include "net/connection.h"
#include "net/connection_registry.h"
#include "net/game_connection.h"
#include "net/network_state.h"
#include "resources/text_drawing.h"
#include "resources/unicode_font.h"
#include "testkit/fake_clock.h"
#include "testkit/unicode_font_writer.h"
#include "tests/ui/ui_art_fixture.h"
#include "tests/view/view_fixture.h"
#include "ui/all_names_overlay.h"
#include "view/name_plate_actions.h"
#include "view/name_plate_gump.h"
#include "world/dynamic_object.h"
#include "world/mobile.h"

#include <cstring>
#include <fstream>

namespace {

constexpr uint16_t FrameColour = 0x1234;
constexpr uint16_t ItemGraphic = 0x0E10;

// The list is shared by the whole process, so what one test or script recorded stays until it is
// cleared; SetUp and the script loop both do so.
std::vector<std::string>& Actions() {
    static std::vector<std::string> actions;
    return actions;
}

// Frame pieces of one colour, and a font whose letters and dot are 7 pixels wide (8 with their gap)
// and whose "W" is 40 (41).
// The plates' actions, each recorded by its name.
struct RecordingActions final : NamePlateActions {
    void DragObject(WorldObject*) const override { Actions().push_back("drag"); }
    void DoubleClickObject(WorldObject*) const override { Actions().push_back("double"); }
    void DeliverTarget(WorldObject* object) const override {
        Actions().push_back(object != nullptr ? "target" : "target none");
    }
    void RequestContextMenu(uint32_t) const override { Actions().push_back("menu"); }
};

class NamePlates : public ViewFixtureOn<uitest::ArtFixture> {
  protected:
    void SetUp() override {
        ViewFixtureOn<uitest::ArtFixture>::SetUp();
        // All nine pieces share one colour, so a plate's background is FrameColour wherever the
        // pieces meet or overlap, and a test can fill its expected picture without knowing the
        // layout.
        for (int32_t id = 9400; id <= 9408; ++id) {
            AddArt(id, 4, 4, uitest::Solid(4, 4, FrameColour));
        }
        WriteArt();
        testkit::UnicodeFontWriter font;
        for (char16_t letter = u'A'; letter <= u'T'; ++letter) {
            font.Add(letter, 0, 4, {"#######", "#.....#", "#######"});
        }
        font.Add(u'.', 0, 4, {"......#", "......#", "......#"});
        font.Add(u'W', 0, 4, {"########################################"});
        const std::vector<uint8_t> bytes = font.Bytes();
        for (const char* name : {"unifont.mul", "unifont1.mul"}) {
            std::ofstream(Install() / name, std::ios::binary)
                .write(reinterpret_cast<const char*>(bytes.data()),
                       static_cast<std::streamsize>(bytes.size()));
        }
        OpenTableAsWritten();
        TheDisplayGeometry().GameAreaOffset = {10, 20};
        Actions().clear();
        UseNamePlateActions(actions);
        TheCursorState().requestedKind = CursorKindNormal;
    }
    // The overlay's name plates are windows: they go before the window list's own tear-down.
    void TearDown() override {
        SetAllNamesOverlay(0);
        ResetAllNamesOverlay();
        ViewFixtureOn<uitest::ArtFixture>::TearDown();
    }

    // Gives the graphic the name ABC, which is the text the plates then show without any server
    // answer. The name goes into the shared tile table, so it holds for every item of this
    // graphic. Tests that place items in a loop delete each one before the next takes the same
    // serial.
    static DynamicObject* PlaceItem(uint32_t serial, int32_t x, int32_t y) {
        StaticTileData[ItemGraphic].name[0] = '\0';
        std::strncpy(StaticTileData[ItemGraphic].name, "ABC", sizeof StaticTileData[ItemGraphic].name - 1);
        auto* item = new DynamicObject(serial, ItemGraphic, 0);
        item->PlaceAt(x, y, 0);
        return item;
    }

    static std::u16string Shortened(const std::u16string& text) {
        return ShortenToPlate(UnicodeTextInFont(1), text);
    }
    RecordingActions actions;
};

TEST_F(NamePlates, LongNamesLoseOneLetterAPassAndEndInDots) {
    SetUnicodeFont(1);
    ASSERT_EQ(UnicodeCharWidth(u'A'), 8);
    ASSERT_EQ(UnicodeCharWidth(u'W'), 41);
    struct Case {
        const char16_t* text;
        const char16_t* shown;
    };
    // A pass replaces the last four characters by three dots, so the text gets one character
    // shorter: twenty letters go 160, 152, 144, 136 pixels. Later passes swallow the old dots with
    // one more letter. Five W are 205 pixels and one pass leaves 41 + 24 = 65; four W at 164 are
    // still too wide, but a pass would leave no letter.
    const std::vector<Case> cases{
        {u"ABCDEFGHIJKLMNOPQ", u"ABCDEFGHIJKLMNOPQ"},    // 136 pixels fit
        {u"ABCDEFGHIJKLMNOPQR", u"ABCDEFGHIJKLMN..."},   // 144: one pass down to 136
        {u"ABCDEFGHIJKLMNOPQRST", u"ABCDEFGHIJKLMN..."}, // twenty letters: three passes
        {u"WWWWW", u"W..."},                             // five letters may still be shortened
        {u"WWWW", u"WWWW"},                              // fewer than five are drawn clipped
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Shortened(c.text), c.shown);
    }
}

TEST_F(NamePlates, AnItemPlateIsDrawnAtOnce) {
    DynamicObject* item = PlaceItem(0x40000001, CentreX, CentreY);
    auto* plate = new NamePlateGump(item);
    plate->Link(nullptr);
    EXPECT_EQ(item->namePlate.Get(), plate);
    // The image is as wide as the plate's row stride, which may exceed the visible width, so both
    // the fill and the comparison stop at PlateWidth.
    Image16 expected(static_cast<uint16_t>(plate->RowStride()), NamePlateGump::PlateHeight);
    for (int32_t y = 0; y < NamePlateGump::PlateHeight; ++y) {
        for (int32_t x = 0; x < NamePlateGump::PlateWidth; ++x) {
            expected.pixels[static_cast<size_t>(y * expected.width + x)] = FrameColour;
        }
    }
    // Three letters of 8: (142 - 24) / 2 across, (20 - 18) / 2 + 1 down.
    Painter painter(expected.View());
    painter.SetClip({0, 0, NamePlateGump::PlateWidth, NamePlateGump::PlateHeight});
    SetUnicodeFont(1);
    DrawUnicodeText(painter, u"ABC", 59, 2, 0x7FFF);
    // Font 0 is put back before the plate's picture is fetched, so the check further down shows
    // that fetching it left the font alone.
    SetUnicodeFont(0);
    const Image16* picture = plate->LayerPicture(0);
    ASSERT_NE(picture, nullptr);
    for (int32_t y = 0; y < NamePlateGump::PlateHeight; ++y) {
        for (int32_t x = 0; x < NamePlateGump::PlateWidth; ++x) {
            ASSERT_EQ(picture->PixelAt(x, y), expected.PixelAt(x, y)) << x << "," << y;
        }
    }
    EXPECT_EQ(GetUnicodeFont(), 0);
    plate->Close();
    FlushClosedGumps();
    EXPECT_EQ(item->namePlate.Get(), nullptr);
}

// The plate measures and draws with its own text state: an odd default state (the windows' one) neither
// changes its picture nor is changed by it.
TEST_F(NamePlates, APlateNeitherReadsNorChangesTheDefaultTextState) {
    DynamicObject* first = PlaceItem(0x40000001, CentreX, CentreY);
    auto* plain = new NamePlateGump(first);
    plain->Link(nullptr);
    PushTextStyle(TextStyleBold | TextStyleItalic | TextStyleUnderline);
    SetUnicodeFont(2);
    SetUnicodeSpaceWidth(3);
    SetUnicodeSoftEdge(true);
    SetUnicodeColourCodes(true);
    const UnicodeTextState odd = TheUnicodeTextState();
    // The second item has the same graphic and so the same name, which is why the two pictures
    // must be equal pixel for pixel.
    DynamicObject* second = PlaceItem(0x40000002, CentreX, CentreY);
    auto* plate = new NamePlateGump(second);
    plate->Link(nullptr);
    EXPECT_EQ(TheUnicodeTextState(), odd);
    const Image16* expected = plain->LayerPicture(0);
    const Image16* picture = plate->LayerPicture(0);
    ASSERT_NE(expected, nullptr);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->pixels, expected->pixels);
    plain->Close();
    plate->Close();
    FlushClosedGumps();
}

TEST_F(NamePlates, PlatesSitAboveTheirObjectAndGoAtTheViewEdge) {
    struct Case {
        const char* name;
        int32_t left;
        int32_t right;
        int32_t top;
        int32_t bottom;
        bool stays;
    };
    const Point topLeft = ViewTopLeft();
    // Sides are relative to the view. The edges count as inside: a right side of 0 or a top of
    // Height keeps the plate, one pixel further closes it.
    const std::vector<Case> cases{
        {"in the middle", 40, 60, 30, 50, true},
        {"touching the left edge", -20, 0, 30, 50, true},
        {"just left of the view", -20, -1, 30, 50, false},
        {"touching the bottom edge", 40, 60, Height, Height + 10, true},
        {"just below the view", 40, 60, Height + 1, Height + 10, false},
        {"just above the view", 40, 60, -20, -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DynamicObject* item = PlaceItem(0x40000002, CentreX, CentreY);
        auto* plate = new NamePlateGump(item);
        plate->Link(nullptr);
        item->bounds = {topLeft.x + c.left, topLeft.y + c.top, topLeft.x + c.right, topLeft.y + c.bottom};
        plate->FollowObject();
        EXPECT_EQ(!plate->IsClosed(), c.stays);
        if (c.stays) {
            // The plate is centred over the object, half its 142 pixels to the left, and stands
            // its full 20 above it. In the middle case that gives 50 - 71 + 10 = -11 across and 30
            // - 20 + 20 = 30 down, so the left side may be negative.
            EXPECT_EQ(plate->Left(), (c.left + c.right) / 2 - 71 + TheDisplayGeometry().GameAreaOffset.x);
            EXPECT_EQ(plate->Top(), c.top - 20 + TheDisplayGeometry().GameAreaOffset.y);
        }
        delete item;
        FlushClosedGumps();
    }
}

TEST_F(NamePlates, APlateWhoseObjectWentLeavesAtItsNextDrawing) {
    DynamicObject* item = PlaceItem(0x40000003, CentreX, CentreY);
    auto* plate = new NamePlateGump(item);
    plate->Link(nullptr);
    plate->FollowObject();
    // The object is no longer found by its serial.
    item->SetSerial(0x40000099);
    // Following does not close a plate whose object can't be found; the drawing that comes next
    // does. The item itself still exists, it just answers to another serial.
    plate->FollowObject();
    EXPECT_FALSE(plate->IsClosed());
    std::vector<uint16_t> screen(200 * 200, 0);
    Painter painter(Bitmap16View{screen.data(), 200, 200, 200});
    plate->Draw(painter);
    EXPECT_TRUE(plate->IsClosed());
}

TEST_F(NamePlates, ClicksActOnTheObjectByTheirTiming) {
    testkit::FakeClock clock;
    // The script: d press, u release, m move 6 pixels, i idle, w wait 600 ms, t targeting cursor up.
    struct Case {
        const char* name;
        const char* script;
        std::vector<std::string> actions;
    };
    // Idle calls are what let a waiting click act. In "duiwi" the first idle comes too early and
    // records nothing, the second comes after 600 ms and gives one "menu". In "duwti" the cursor
    // changes while the click waits, so the idle gives "target" instead.
    const std::vector<Case> cases{
        {"a single click asks for the menu once the double-click time passed", "duiwi", {"menu"}},
        {"a second press double-clicks", "dudu", {"double"}},
        {"a long hold does nothing on release", "dwiu", {}},
        {"a drag hands the object over", "dmu", {"drag"}},
        {"with the targeting cursor a click targets at once", "tdu", {"target"}},
        {"a click waiting while targeting targets", "duwti", {"target"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Actions().clear();
        // A script with t leaves the targeting cursor up, so each case starts from the normal one
        // again.
        TheCursorState().requestedKind = CursorKindNormal;
        DynamicObject* item = PlaceItem(0x40000004, CentreX, CentreY);
        auto* plate = new NamePlateGump(item);
        plate->Link(nullptr);
        for (const char* step = c.script; *step != '\0'; ++step) {
            switch (*step) {
            case 'd':
                plate->OnLButtonDown(10, 10);
                break;
            case 'u':
                plate->OnLButtonUp(10, 10);
                break;
            case 'm':
                plate->OnMouseDrag(16, 10);
                break;
            case 'i':
                plate->OnIdle();
                break;
            case 'w':
                clock.Advance(600);
                break;
            case 't':
                TheCursorState().requestedKind = CursorKindTargeting;
                break;
            default:
                break;
            }
        }
        EXPECT_EQ(Actions(), c.actions);
        plate->Close();
        delete item;
        FlushClosedGumps();
    }
}

TEST_F(NamePlates, TheOverlayPlatesMobilesAndTheNameAnswerFillsThem) {
    // Old connections go first, so that the send buffer read below holds just the request this
    // test causes.
    TheNetworkState().Reset();
    DestroyAllConnections();
    CreateMainConnection();
    auto* mobile = new Mobile(0x100, 400, 0);
    mobile->x = CentreX;
    mobile->y = CentreY;
    mobile->AddToGrid();
    // The mobile is already in the grid, because switching the overlay on plates what it finds
    // there right away.
    SetAllNamesOverlay(1);
    auto* plate = gump_cast<NamePlateGump>(FindNamePlateGump(0x100));
    ASSERT_NE(plate, nullptr);
    // The name request for the mobile went out on the main connection.
    const GameConnection* connection = TheMainConnection();
    ASSERT_NE(connection, nullptr);
    // Copied out, since the buffer belongs to the connection that is destroyed below.
    const std::vector<uint8_t> sent(connection->SendBuffer(),
                                    connection->SendBuffer() + connection->SendCount());
    // The packet number, the length 7 in two bytes and the serial 0x100 in four, high byte first:
    // 1 + 2 + 4 = 7.
    EXPECT_EQ(sent, (std::vector<uint8_t>{0x98, 0x00, 0x07, 0x00, 0x00, 0x01, 0x00}));
    DestroyAllConnections();
    TheNetworkState().Reset();
    // Counts the pixels in the text's colour; the frame's differs, so zero means no letter has
    // been drawn.
    const auto textPixels = [plate] {
        const Image16* picture = plate->LayerPicture(0);
        return std::count(picture->pixels.begin(), picture->pixels.end(), uint16_t{0x7FFF});
    };
    EXPECT_EQ(textPixels(), 0);
    SetNamePlateText(0x100, "AB");
    EXPECT_GT(textPixels(), 0);
    plate->OnRButtonUp(0, 0);
    FlushClosedGumps();
    EXPECT_EQ(FindNamePlateGump(0x100), nullptr);
    EXPECT_EQ(mobile->namePlate.Get(), nullptr);
}

} // namespace
