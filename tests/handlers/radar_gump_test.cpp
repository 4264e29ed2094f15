/*
 * Checks the radar window against small made-up worlds: how cells become colours, how the flat
 * picture is turned into the frame's hole, and how the window is dragged, closed and swapped. A
 * typical test fills a FacetWriter, has Open write it beside a frame and a colour file, makes the
 * player, and then opens the radar, whose pictures it reads pixel by pixel. The player comes
 * before the radar because the picture is centred on the player and is read straight after
 * opening, with no further rebuild. Most expected colours are computed with DarkenRadarColour,
 * which the first test pins to literal values. The light level, the window list and the hook
 * tables are process-wide state that the tests share.
 */
#include "core/call_hook.h"
#include "core/hook_tables.h"
#include "tests/world/terrain_fixture.h"

#include "handlers/world_object_handlers.h"
#include "resources/gump_art.h"
#include "testkit/demo_art_and_text.h"
#include "testkit/demo_art_paint.h"
#include "testkit/demo_facet.h"
#include "testkit/demo_radar.h"
#include "testkit/file_bytes.h"
#include "testkit/gump_art_writer.h"
#include "testkit/index_writer.h"
#include "testkit/png_writer.h"
#include "testkit/world_packets.h"
#include "tests/net/server_fields.h"
#include "ui/gump_list.h"
#include "ui/gump_manager.h"
#include "ui/gump_openers.h"
#include "ui/window_list_state.h"
#include "windows/desktop/windows_hooks_install.h"
#include "windows/maps/radar_gump.h"
#include "world/world_view_requests.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Frame and Mask must differ: the radar draws only where the art has the mask colour, so a pixel
// that still reads Frame was left alone.
constexpr uint16_t Frame = 0x1111;
constexpr uint16_t Mask = 0x0421;
constexpr int32_t Side = 40;
constexpr uint16_t Blue = 0x001F, Green = 0x03E0, Red = 0x7C00;
// A static graphic number. Its colour sits at 0x4000 + Rock in the colour file, after the land
// colours.
constexpr uint16_t Rock = 0x0100;
constexpr uint16_t Grey = 0x4210;

class Radar : public TerrainFixture {
  protected:
    void SetUp() override {
        TerrainFixture::SetUp();
        // Most expected colours are computed for light 0, and one test raises the level to 31, so
        // the level is set here before every test of this fixture.
        CallHook(&WorldViewRequests::setGlobalLightLevel, 0);
    }

    // A 40 x 40 frame whose inside is the mask colour, and colours for land 3 and 4 and the rock
    // static; radarColourBytes cuts the colour file.
    void Open(testkit::FacetWriter& facet, size_t radarColourBytes = RadarColourCount * 2) {
        testkit::WriteRequiredDataFiles(Install());
        facet.Write(Install());
        testkit::IndexWriter gumps;
        std::vector<uint16_t> frame(Side * Side, Mask);
        // Only row 0 and column 0 get the frame colour. The right and bottom edges stay mask,
        // which is why pixel (39, 1) can later be expected to read Mask.
        for (int32_t i = 0; i < Side; ++i) {
            frame[static_cast<size_t>(i)] = frame[static_cast<size_t>(i * Side)] = Frame;
        }
        testkit::AddGumpArt(gumps, 5010, Side, Side, frame);
        // The large form shows more than 100 cells across.
        testkit::AddGumpArt(gumps, 5011, 210, 210, std::vector<uint16_t>(210 * 210, Mask));
        gumps.Write(Install() / "gumpidx.mul", Install() / "gumpart.mul");
        // Colours not set below stay 0, so a cell that picks up an unexpected graphic shows as
        // darkened black and fails the comparison.
        std::vector<uint8_t> colours(RadarColourCount * 2, 0);
        // Each colour takes two bytes, low byte first: Green, 0x03E0, is stored as E0 03.
        const auto set = [&](size_t index, uint16_t colour) {
            colours[2 * index] = static_cast<uint8_t>(colour);
            colours[2 * index + 1] = static_cast<uint8_t>(colour >> 8);
        };
        set(Grass, Blue);
        set(Plain, Green);
        set(0x4000 + Rock, Red);
        set(0x4000 + 1, Grey);
        // The default size changes nothing. A smaller one cuts the file's end, and an odd one
        // leaves half a colour there.
        colours.resize(radarColourBytes);
        testkit::WriteBytes(Install() / "radarcol.mul", colours);
        // The table is opened after the files are written, so that it finds this test's own data.
        OpenTable();
        SetFacet(facet.FacetNumber());
    }
    // The window belongs to the window list once it is linked, so callers get a plain pointer they
    // must not delete.
    RadarGump* OpenRadar() {
        auto* radar = new RadarGump(0, 0, 5010);
        radar->Link(nullptr);
        return radar;
    }
    // The flat picture's pixel of the cell (x, y) around a player at (px, py).
    static uint16_t Cell(const RadarGump& radar, int32_t x, int32_t y, int32_t px, int32_t py) {
        // The picture's left edge is the player's x less half the cells shown. With 20 cells
        // across and the player at 100 it is 90, so cell 102 is column 12.
        return radar.FlatPicture().PixelAt(x - (px - radar.ZoomValue() / 2),
                                           y - (py - radar.CellHeight() / 2));
    }
};

// Each channel is multiplied by 32 - light and divided by 32, dropping the fraction: 31 at light
// 16 gives 496 / 32 = 15. Bit 0 is set in every expected value, so even black comes out as 1 and
// not 0. Full white comes out as 0x7BDF, which keeps it apart from the 0x7FFF of the player's dot.
TEST(RadarColours, DarkeningScalesEachChannelAndNeverGivesTransparent) {
    struct Case {
        uint16_t colour;
        int32_t light;
        bool use565;
        uint16_t expected;
    } cases[] = {
        {0x7C00, 0, false, 0x7C01},
        {0x7C00, 31, false, 0x0001},       // 31 x 1 / 32 is 0
        {0x7C00, 16, false, 15 << 10 | 1}, // 31 x 16 / 32
        {0x03E0, 0, true, 31 << 6 | 1},    // green moves up one bit
        {0x7FFF, 0, false, 30 << 10 | 30 << 5 | 30 | 1},
        {0x0000, 0, false, 0x0001},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DarkenRadarColour(c.colour, c.light, c.use565), c.expected)
            << std::hex << c.colour << " " << c.light;
    }
}

TEST_F(Radar, LandStaticsAndHeightsMakeTheFlatPicture) {
    testkit::FacetWriter facet(0);
    facet.FillLand(80, 80, 120, 120, Grass, 0);
    // Plain stands between the grass and land 2, so green at 102 can only have come from its
    // neighbour at 101, not from the grass around it.
    facet.SetLand(101, 100, Plain, 0);
    facet.SetLand(102, 100, 2, 0); // takes the colour of the cell before it
    facet.AddStatic(100, 102, Rock, 0);
    facet.AddStatic(100, 103, Rock, -5); // below the land: not drawn
    // The colour file gives this graphic Grey, so a blue cell proves that the static was skipped
    // and not merely drawn without a colour.
    facet.AddStatic(100, 104, 1, 0);     // never drawn
    Open(facet);
    MakePlayer(100, 100, 0);
    RadarGump* radar = OpenRadar();
    ASSERT_EQ(radar->ZoomValue(), 20);
    const uint16_t blue = DarkenRadarColour(Blue, 0, false);
    EXPECT_EQ(Cell(*radar, 100, 100, 100, 100), blue);
    EXPECT_EQ(Cell(*radar, 101, 100, 100, 100), DarkenRadarColour(Green, 0, false));
    EXPECT_EQ(Cell(*radar, 102, 100, 100, 100), DarkenRadarColour(Green, 0, false));
    EXPECT_EQ(Cell(*radar, 100, 102, 100, 100), DarkenRadarColour(Red, 0, false))
        << "a static at the land's z";
    EXPECT_EQ(Cell(*radar, 100, 103, 100, 100), blue) << "a static below the land";
    EXPECT_EQ(Cell(*radar, 100, 104, 100, 100), blue) << "a graphic that is never drawn";
    // The player's own cell is column 10, row 10 of the 20 shown. Its land at z 0 reads as height
    // 128.
    EXPECT_EQ(radar->HeightAt(10, 10), 128);
}

TEST_F(Radar, ThePictureTurnsIntoTheFramesHoleWithABlinkingCentre) {
    testkit::FacetWriter facet(0);
    facet.FillLand(80, 80, 120, 120, Grass, 0);
    Open(facet);
    MakePlayer(100, 100, 0);
    RadarGump* radar = OpenRadar();
    const Image16* display = radar->LayerPicture(0);
    ASSERT_NE(display, nullptr);
    // Writes the picture out for a person to look at, only when the variable names a folder. No
    // expectation depends on it.
    if (const char* folder = std::getenv("QX_TEST_PICTURES")) {
        testkit::WriteFramePng(std::string(folder) + "/radar.png", display->pixels, display->width,
                               display->height, display->layout);
    }
    const uint16_t blue = DarkenRadarColour(Blue, 0, false);
    EXPECT_EQ(display->PixelAt(0, 5), Frame) << "the frame stays";
    // Row 0 starts at (19, 0) and (19, 1); column c lands c pixels right and down.
    EXPECT_EQ(display->PixelAt(19 + 1, 0 + 1), blue);
    // Cell (1, 0) covers two pixels, one above the other: (20, 1) and (20, 2).
    EXPECT_EQ(display->PixelAt(19 + 1, 1 + 1), blue);
    EXPECT_EQ(display->PixelAt(19, 1), Mask) << "column 0 is not drawn";
    EXPECT_EQ(display->PixelAt(39, 1), Mask) << "outside the turned picture the hole keeps its colour";
    EXPECT_EQ(display->PixelAt(20, 20), 0x7FFF) << "the player's dot shows at once";
    // Five calls take the dot away and bring back the land's colour beneath it; five more show it
    // again. The same display pointer sees both changes, so blinking paints into the existing
    // picture.
    for (int pass = 0; pass < 5; ++pass) {
        radar->BlinkPlayer();
    }
    EXPECT_EQ(display->PixelAt(20, 20), blue);
    for (int pass = 0; pass < 5; ++pass) {
        radar->BlinkPlayer();
    }
    EXPECT_EQ(display->PixelAt(20, 20), 0x7FFF);
}

// The demo installation's small frame has a diamond hole of the mask colour, and its colour file
// colours the demo's grass: the player's surroundings fill the hole, the frame stays round it.
TEST_F(Radar, TheDemosFrameShowsItsLandInTheHole) {
    testkit::FacetWriter facet(0);
    // Land reaches 150 cells from the player to the west and north and about as far the other way,
    // so the hole has grass to show right up to its edges.
    facet.FillLand(0, 0, 300, 300, testkit::DemoGraphics::GrassLand, 0);
    testkit::WriteRequiredDataFiles(Install());
    facet.Write(Install());
    testkit::WriteDemoArtAndText(Install().string());
    testkit::WriteDemoRadarColours(Install());
    OpenTable();
    SetFacet(facet.FacetNumber());
    MakePlayer(150, 150, 0);
    RadarGump* radar = OpenRadar();
    const Image16* display = radar->LayerPicture(0);
    ASSERT_NE(display, nullptr);
    ASSERT_EQ(display->width, 200);
    // Must equal the colour that WriteDemoRadarColours gives the demo's grass, or the count below
    // finds nothing.
    const uint16_t grass = DarkenRadarColour(testkit::Rgb(6, 18, 5), 0, false);
    const auto grassPixels = std::count(display->pixels.begin(), display->pixels.end(), grass);
    // A diamond 150 pixels from tip to tip covers 150 x 150 / 2 = 11250 pixels, a lower bound that
    // leaves room for the dot and the edges.
    EXPECT_GT(grassPixels, 150 * 150 / 2) << "the diamond's inside shows the land";
    EXPECT_NE(display->PixelAt(3, 3), grass) << "the frame's corner stays";
    EXPECT_NE(display->PixelAt(3, 3), radar->MaskColour());
}

TEST_F(Radar, LandWrapsAroundTheFacetButStaticsFromThereDoNot) {
    testkit::FacetWriter facet(0);
    facet.FillLand(0, 90, 20, 110, Grass, 0);
    facet.FillLand(5100, 90, 5119, 110, Plain, 0);
    // With x = 5119 followed by x = 0, cell 5115 is x = -5 and falls in column -5 + 8 = 3. Green
    // and not red in that column shows that the land wraps while the static is left out.
    facet.AddStatic(5115, 100, Rock, 0);
    Open(facet);
    MakePlayer(2, 100, 0);
    RadarGump* radar = OpenRadar();
    // The picture's left edge is x = -8, the far east of the wrapping part.
    EXPECT_EQ(radar->FlatPicture().PixelAt(3, 10), DarkenRadarColour(Green, 0, false));
    // Column 10 is the player's own x, 2, where the unwrapped grass lies.
    EXPECT_EQ(radar->FlatPicture().PixelAt(10, 10), DarkenRadarColour(Blue, 0, false));
    EXPECT_EQ(radar->FlatPicture().PixelAt(7, 10), DarkenRadarColour(Green, 0, false))
        << "no static from there";
}

TEST_F(Radar, TheLightDarkensAndAGhostSeesFullBrightness) {
    testkit::FacetWriter facet(0);
    facet.FillLand(80, 80, 120, 120, Grass, 0);
    Open(facet);
    PlayerMobile* player = MakePlayer(100, 100, 0);
    RadarGump* radar = OpenRadar();
    CallHook(&WorldViewRequests::setGlobalLightLevel, 31);
    radar->Rebuild();
    EXPECT_EQ(Cell(*radar, 100, 100, 100, 100), 0x0001) << "31 x 1 / 32 is 0";

    // A personal light is no change the cheap test sees; the world model's call forces it.
    player->personalLight = 15;
    radar->Rebuild();
    EXPECT_EQ(Cell(*radar, 100, 100, 100, 100), 0x0001);
    RebuildRadarAroundPlayer();
    EXPECT_EQ(Cell(*radar, 100, 100, 100, 100), DarkenRadarColour(Blue, 16, false));

    // A dead player is drawn at light 0 although the global level is still 31.
    player->dead = true;
    RebuildRadarAroundPlayer();
    EXPECT_EQ(Cell(*radar, 100, 100, 100, 100), DarkenRadarColour(Blue, 0, false));
}

TEST_F(Radar, AMissingOrShortColourFileLeavesTheRestBlack) {
    testkit::FacetWriter facet(0);
    facet.FillLand(80, 80, 120, 120, Plain, 0);
    // Nine bytes hold the four colours 0 to 3 and the low byte of colour 4. Grass, 3, survives
    // whole; Plain, 4, must read 0 and not 0x00E0 from its lone byte.
    Open(facet, 9);
    const std::vector<uint16_t> colours = LoadRadarColours();
    ASSERT_EQ(colours.size(), RadarColourCount);
    EXPECT_EQ(colours[Grass], Blue) << "the whole colours before the cut";
    EXPECT_EQ(colours[Plain], 0) << "the half colour at the cut is dropped";
    std::filesystem::remove(Install() / "radarcol.mul");
    // The table is opened again so that it no longer lists the removed file. The loader still
    // returns a full-sized list, all black.
    OpenTable();
    EXPECT_EQ(LoadRadarColours(), std::vector<uint16_t>(RadarColourCount, 0));
}

TEST_F(Radar, DraggingKeepsAPartOnScreenAndTheServerClosesIt) {
    testkit::FacetWriter facet(0);
    Open(facet);
    MakePlayer(100, 100, 0);
    RadarGump* radar = OpenRadar();
    radar->OnLButtonDown(5, 5);
    radar->OnMouseDrag(-500, -500);
    // 160 - 40 = 120 puts the window's right edge at 160, however far up and left the drag goes.
    EXPECT_EQ(radar->Left(), 160 - Side);
    EXPECT_EQ(radar->Top(), 160 - Side);
    radar->OnMouseDrag(radar->Left() + 2000, 5);
    // On the other side the left edge stops at 640 - 160 = 480.
    EXPECT_EQ(radar->Left(), 640 - 160);
    radar->OnLButtonUp(5, 5);
    EXPECT_EQ(TheWindowList().TheRadarGump.Get(), radar);

    // A right click closes the radar, and the remembered window then reads as empty.
    radar->OnRButtonUp(1, 1);
    EXPECT_EQ(TheWindowList().TheRadarGump.Get(), nullptr);
    RadarGump* again = OpenRadar();
    EXPECT_EQ(servertest::Feed(HandleOpenContainerPacket, testkit::OpenContainerPacket(0, 5010)),
              PacketStatus::Handled);
    EXPECT_TRUE(again->IsClosed()) << "the open-container packet of the radar's id with serial 0 closes it";
}

TEST_F(Radar, ReopeningTheRadarSwitchesItsFormInPlace) {
    testkit::FacetWriter facet(0);
    Open(facet);
    MakePlayer(100, 100, 0);
    // OpenGumpById needs the openers that this call registers. They are process-wide, so the end
    // of the test takes them out again.
    InstallWindowsHooks();
    Gump* small = OpenGumpById(nullptr, 5010);
    ASSERT_NE(small, nullptr);
    small->MoveTo(100, 50, false);
    // Asking for 5010 while the small radar is open gives the large form, 5011, at the same place,
    // and the small one is gone.
    Gump* large = OpenGumpById(nullptr, 5010);
    ASSERT_NE(large, nullptr);
    EXPECT_FALSE(IsValidObject(small));
    EXPECT_EQ(large->ArtId(), 5011);
    EXPECT_EQ(large->Left(), 100);
    EXPECT_EQ(large->Top(), 50);
    EXPECT_EQ(GumpList().front, large);
    // The form depends on what is open and not on the id asked for: 5011 is requested, but the
    // large radar is open, so the small one comes back.
    EXPECT_EQ(OpenGumpById(nullptr, 5011)->ArtId(), 5010);
    // A double click on the radar swaps it the same way.
    Gump* swapped = TheWindowList().TheRadarGump.Get();
    swapped->OnLButtonDown(20, 20);
    swapped->OnLButtonUp(20, 20);
    swapped->OnLButtonDown(20, 20);
    swapped->OnLButtonUp(20, 20);
    // The old window may be freed already or only marked closed; either counts as gone.
    EXPECT_FALSE(IsValidObject(swapped) && !swapped->IsClosed());
    ASSERT_NE(TheWindowList().TheRadarGump.Get(), nullptr);
    EXPECT_EQ(TheWindowList().TheRadarGump.Get()->ArtId(), 5011);
    ResetHookTables();
    ClearGumpOpeners();
}

} // namespace
