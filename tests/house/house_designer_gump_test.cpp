/*
 * Drives the house designer window the way a player and the server would, and checks what each
 * action leaves behind. Each test calls Designing, which sets up a house, a one-piece design and a
 * player, begins the design and returns the open window. Clicks go from there through the controls
 * into the shared designer state and display, and commands end up in the connection's send buffer,
 * where SentCommands decodes them. That state is process-wide, so the fixture closes the window
 * and resets everything after each test.
 */
#include "core/hook_tables.h"
#include "core/stub_trace.h"
#include "house/house_design.h"
#include "house/house_design_cache.h"
#include "house/house_design_display.h"
#include "house/house_designer_gump.h"
#include "house/house_designer_services.h"
#include "house/house_designer_state.h"
#include "house/house_rule_lists.h"
#include "net/connection_registry.h"
#include "net/game_connection.h"
#include "net/network_state.h"
#include "resources/ascii_font.h"
#include "resources/cliloc.h"
#include "resources/tile_data.h"
#include "testkit/cliloc_writer.h"
#include "testkit/display_geometry_setup.h"
#include "testkit/fonts_writer.h"
#include "testkit/house_rule_writer.h"
#include "testkit/multi_writer.h"
#include "tests/ui/ui_art_fixture.h"
#include "ui/button.h"
#include "ui/link_destinations.h"
#include "ui/toggle_control.h"
#include "world/object_lookup.h"
#include "world/object_updates.h"
#include "world/player_services.h"
#include "world/player_session.h"
#include "world/terrain_services.h"
#include "world/world_model.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

using uitest::Solid;

constexpr uint32_t PlayerSerial = 0x00000005u;
constexpr uint32_t HouseSerial = 0x40000100u;
constexpr int32_t HouseX = 100;
constexpr int32_t HouseY = 100;
constexpr int32_t HouseZ = 10;
// An 8 x 8 foundation (three floors, 302 pieces, 15 doors) and a 14 x 5 one (four floors).
constexpr int32_t ThreeFloorHouse = 1;
constexpr int32_t FourFloorHouse = 2;
// The height of the player on each level of the house.
constexpr int32_t LevelZ[] = {HouseZ, HouseZ + 7, HouseZ + 27, HouseZ + 47, HouseZ + 67};

// Pure red, green and blue in 5-5-5 colour. None of them equals an art id in the table below, so a
// text pixel cannot be mistaken for a picture.
constexpr uint16_t LimitColour = 0x7C00;
constexpr uint16_t CounterColour = 0x03E0;
constexpr uint16_t RoofLevelColour = 0x001F;

// Every piece of art is painted in its own id, so a pixel tells which art it came from.
struct ArtSize {
    // Both ends belong to the range.
    int32_t first, last;
    int width, height;
};
// The ids are below 0x8000, so each fits into the 15 colour bits and can be read back unchanged
// from a pixel.
constexpr ArtSize ArtSizes[] = {
    {22250, 22267, 40, 20}, {22221, 22228, 16, 12}, {22100, 22126, 28, 28},  {22408, 22410, 28, 28},
    {22300, 22326, 40, 20}, {22053, 22058, 12, 30}, {2445, 2445, 100, 30},   {22059, 22062, 28, 28},
    {22050, 22052, 20, 20}, {5538, 5538, 30, 10},   {22411, 22416, 40, 30},  {22153, 22155, 20, 20},
    {3604, 3604, 16, 16},   {2604, 2604, 8, 2},     {22000, 22000, 100, 20}, {22001, 22001, 10, 20},
    {22002, 22002, 60, 20}, {22009, 22009, 60, 20},
};
// Must match the width given to 22250 to 22267, as the expected picture places the floor column
// from the right edge by it.
constexpr int32_t FloorArtWidth = 40;

class HouseDesignerWindow : public uitest::ArtFixture {
  protected:
    // Art and multis are written first and the table is opened after them. Fonts and hues are then
    // replaced in memory, and the connection exists before a test can send anything.
    void SetUp() override {
        ArtFixture::SetUp();
        for (const ArtSize& size : ArtSizes) {
            for (int32_t id = size.first; id <= size.last; ++id) {
                AddArt(id, size.width, size.height,
                       Solid(size.width, size.height, static_cast<uint16_t>(id)));
            }
        }
        WriteArt();
        testkit::MultiWriter multis;
        // Two corner pieces span each foundation: -3 to 4 both ways gives 8 by 8, and in the next
        // one -6 to 7 by -2 to 2 gives 14 by 5.
        multis.Add(ThreeFloorHouse, {{0x0001, 0, 0, 0, 0}, {0x0100, -3, -3, 0, 1}, {0x0100, 4, 4, 0, 1}});
        multis.Add(FourFloorHouse, {{0x0001, 0, 0, 0, 0}, {0x0100, -6, -2, 0, 1}, {0x0100, 7, 2, 0, 1}});
        multis.Write(Install());
        OpenTableAsWritten();
        for (const auto& [font, colour] :
             {std::pair{9, 0x4210}, std::pair{3, 0x4210}, std::pair{1, 0x4210}}) {
            // Every glyph becomes a solid 4 by 6 block, which lets a test predict text as plain
            // rectangles.
            const std::vector<uint8_t> glyphs =
                testkit::EncodeAsciiFontGlyphs(testkit::BlockAsciiFont(4, 6, static_cast<uint16_t>(colour)));
            size_t position = 0;
            AsciiFont::ReplaceSlot(font, AsciiFont::ReadGlyphs(glyphs, position));
        }
        // Hue numbers start at 1, hence the minus one. All shades of a hue get the same colour, so
        // the grey of the glyph does not matter.
        HueTable()[38 - 1].colours.fill(LimitColour);
        HueTable()[1153 - 1].colours.fill(CounterColour);
        HueTable()[1257 - 1].colours.fill(RoofLevelColour);
        testkit::SetDisplayGeometry({800, 600});
        CreateMainConnection();
        ThePlayerSession().PlayerSerial = PlayerSerial;
        TerrainCentre() = {HouseX, HouseY, 0};
        // The help link is replaced by a recorder, so a test can name the topic that was asked
        // for.
        TheLinkDestinations().openHelpTopic = [](int32_t topic, bool) {
            RecordStubCall("help topic " + std::to_string(topic));
        };
        StubCalls().clear();
    }
    void TearDown() override {
        // Closing ends the design and sends a command, so it comes before the reset that clears
        // the state it works on.
        CloseHouseDesignerGump();
        ResetProcessState();
        ArtFixture::TearDown();
    }

    // The player stands in the middle of the house on a level, and the server begins the design.
    HouseDesignerGump& Designing(int32_t multiId = ThreeFloorHouse, int32_t level = 1) {
        // Can be called again within a test: the cache is emptied and the design rebuilt, while
        // the player is created only once and then moved. The returned reference is good until the
        // window is closed.
        HouseDesignCache::Clear();
        ObjectDescription house;
        house.serial = HouseSerial;
        house.graphic = static_cast<uint16_t>(0x4000 + multiId);
        house.x = HouseX;
        house.y = HouseY;
        house.z = HouseZ;
        UpdateWorldObject(house);
        // The design holds just the placeholder piece, so each window starts from a known, nearly
        // empty house. The cache takes ownership of it.
        auto design = std::make_unique<HouseDesign>(HouseSerial, 1, 1, HouseX, HouseY, HouseZ);
        design->Append({0x0001, 0, 0, 0, 0});
        HouseDesignCache::Add(std::move(design), 1);
        if (ThePlayer() == nullptr) {
            EXPECT_TRUE(CreatePlayerMobile(PlayerSerial));
        }
        ThePlayer()->x = HouseX;
        ThePlayer()->y = HouseY;
        // The current floor is worked out from the player's height: level 1 stands at 10 + 7 = 17,
        // level 4 at 10 + 67 = 77, which still fits the signed byte.
        ThePlayer()->z = static_cast<int8_t>(LevelZ[level]);
        HouseDesigner::BeginDesign(HouseSerial);
        HouseDesignerGump* window = TheHouseDesignerGump();
        EXPECT_NE(window, nullptr);
        // Whatever beginning the design sent or recorded is dropped, so a test sees just its own
        // effects.
        ClearSent();
        StubCalls().clear();
        return *window;
    }

    // The send buffer goes with its connection, so the new one starts empty. A pointer to the old
    // connection must not be used after this.
    static void ClearSent() {
        DestroyAllConnections();
        CreateMainConnection();
    }
    // The design commands sent so far: the command and its number arguments.
    static std::vector<std::vector<uint32_t>> SentCommands() {
        // The buffer is only read, so the list builds up until ClearSent. The walk relies on each
        // packet being of variable length, with its size in bytes 1 and 2.
        const GameConnection* connection = TheMainConnection();
        const std::vector<uint8_t> bytes(connection->SendBuffer(),
                                         connection->SendBuffer() + connection->SendCount());
        std::vector<std::vector<uint32_t>> commands;
        for (size_t at = 0; at + 3 <= bytes.size();) {
            const size_t length = static_cast<size_t>(bytes[at + 1] << 8 | bytes[at + 2]);
            // A length below 3 would not even cover the header, and 0 would keep the loop in
            // place, so the walk stops with a failure.
            if (length < 3 || at + length > bytes.size()) {
                ADD_FAILURE() << "a cut packet";
                break;
            }
            // The serial is at 3, the command at 7 and the arguments start at 9. Command 18 with
            // one argument thus takes 9 + 5 + 1 = 15 bytes. Packets with another id are stepped
            // over.
            if (bytes[at] == 0xD7) {
                const uint32_t serial = static_cast<uint32_t>(bytes[at + 3] << 24 | bytes[at + 4] << 16 |
                                                              bytes[at + 5] << 8 | bytes[at + 6]);
                EXPECT_EQ(serial, PlayerSerial);
                std::vector<uint32_t> command{static_cast<uint32_t>(bytes[at + 7] << 8 | bytes[at + 8])};
                // An argument is a 0 byte and a 32-bit number. The 7 that ends the list is not 0,
                // so the loop stops there and does not take it for an argument.
                for (size_t arg = at + 9; arg + 5 <= at + length && bytes[arg] == 0; arg += 5) {
                    command.push_back(static_cast<uint32_t>(bytes[arg + 1] << 24 | bytes[arg + 2] << 16 |
                                                            bytes[arg + 3] << 8 | bytes[arg + 4]));
                }
                EXPECT_EQ(bytes[at + length - 1], 7) << "the command list ends";
                commands.push_back(command);
            }
            at += length;
        }
        return commands;
    }
    // A click on a control as the pointer gives it: press, then release.
    static void Click(Gump* control) {
        control->OnLButtonDown(1, 1);
        control->OnLButtonUp(1, 1);
    }
    static bool Shown(const HouseDesignerGump& window, DesignerControl control) {
        return window.Control(control)->IsVisible();
    }

  private:
};

TEST_F(HouseDesignerWindow, EveryButtonCallsItsOperation) {
    // What the operation left behind besides the view, the tool and the commands sent.
    using Effect = std::function<bool()>;
    // A row names the button and a set-up step, then the view, tool and commands expected after
    // the click. View -1 is the commands page, tool 6 the neutral tool and 5 the pick tool.
    struct Case {
        const char* button;
        DesignerControl control;
        std::function<void(HouseDesignerGump&)> before;
        int32_t view;
        int32_t tool;
        std::vector<std::vector<uint32_t>> sent;
        Effect effect;
    };
    const auto noSetUp = [](HouseDesignerGump&) {};
    const auto commandsPage = [](HouseDesignerGump& w) { w.DesignShowCommands(); };
    // State 2 on every floor differs from the default, so choosing a floor visibly puts all four
    // back to 0.
    const auto hiddenFloors = [](HouseDesignerGump&) { TheHouseDesignerState().floorStates = {2, 2, 2, 2}; };
    const Effect targetingPutAway = [] { return !TheHouseDesignDisplay().targetArmed; };
    const Effect floorsShownAgain = [] {
        return TheHouseDesignerState().floorStates == std::array<int32_t, 4>{};
    };
    const auto floorViewCycled = [](int32_t level) -> Effect {
        // One click takes the state of that floor from 0 to 1.
        return [level] { return HouseDesigner::GetFloorState(level) == 1; };
    };
    // Among the roof pieces, at the first roof level.
    const auto roofPieces = [](HouseDesignerGump& w) {
        // The offset lives in the shared state and the raise case runs before the lower case, so
        // both are put back to the default first. It reads as level 2, and one click makes that 3
        // or 1.
        w.SetView(8);
        TheHouseDesignerState().roofLevelOffset = HouseDesignerState{}.roofLevelOffset;
    };
    const auto roofLevel = [](int32_t level) -> Effect {
        return [level] { return HouseDesigner::GetRoofLevel() == level; };
    };
    const Effect stillDesigning = [] { return HouseDesigner::DesignedHouse() == HouseSerial; };
    // Going back leads from view 1 to 0, from 6 to 5 and from 8 to 9. Choosing a floor sends
    // command 18 with the floor number, whereas the floor view buttons change the display and send
    // nothing.
    const std::vector<Case> cases = {
        {"walls", DesignerControl::Walls, noSetUp, 0, 6, {}, targetingPutAway},
        {"doors", DesignerControl::Doors, noSetUp, 3, 6, {}, targetingPutAway},
        {"floors", DesignerControl::Floors, noSetUp, 2, 6, {}, targetingPutAway},
        {"stairs", DesignerControl::Stairs, noSetUp, 4, 6, {}, targetingPutAway},
        {"roofs", DesignerControl::Roofs, noSetUp, 9, 6, {}, targetingPutAway},
        {"misc", DesignerControl::Misc, noSetUp, 5, 6, {}, targetingPutAway},
        {"pick",
         DesignerControl::Pick,
         noSetUp,
         0,
         5,
         {},
         [] { return TheHouseDesignDisplay().targetArmed; }},
        {"commands", DesignerControl::Commands, noSetUp, -1, 6, {}, targetingPutAway},
        {"floor 1", DesignerControl::Floor1, hiddenFloors, 0, 6, {{18, 1}}, floorsShownAgain},
        {"floor 2", DesignerControl::Floor2, hiddenFloors, 0, 6, {{18, 2}}, floorsShownAgain},
        {"floor 3", DesignerControl::Floor3, hiddenFloors, 0, 6, {{18, 3}}, floorsShownAgain},
        {"small floor 1", DesignerControl::SmallFloor1, hiddenFloors, 0, 6, {{18, 1}}, floorsShownAgain},
        {"small floor 2", DesignerControl::SmallFloor2, hiddenFloors, 0, 6, {{18, 2}}, floorsShownAgain},
        {"small floor 3", DesignerControl::SmallFloor3, hiddenFloors, 0, 6, {{18, 3}}, floorsShownAgain},
        {"floor 1 view", DesignerControl::Floor1View, noSetUp, 0, 6, {}, floorViewCycled(1)},
        {"floor 2 view", DesignerControl::Floor2View, noSetUp, 0, 6, {}, floorViewCycled(2)},
        {"floor 3 view", DesignerControl::Floor3View, noSetUp, 0, 6, {}, floorViewCycled(3)},
        {"help",
         DesignerControl::Help,
         noSetUp,
         0,
         6,
         {},
         [] { return StubCalls() == std::vector<std::string>{"help topic 143"}; }},
        {"backup", DesignerControl::Backup, commandsPage, -1, 6, {{2}}, stillDesigning},
        {"restore", DesignerControl::Restore, commandsPage, -1, 6, {{3}}, stillDesigning},
        {"synch", DesignerControl::Synch, commandsPage, -1, 6, {{14}}, stillDesigning},
        {"clear", DesignerControl::Clear, commandsPage, -1, 6, {{16}}, stillDesigning},
        {"commit", DesignerControl::Commit, commandsPage, -1, 6, {{4}}, stillDesigning},
        {"revert", DesignerControl::Revert, commandsPage, -1, 6, {{26}}, stillDesigning},
        {"back from a wall category",
         DesignerControl::Back,
         [](HouseDesignerGump& w) { w.SetView(1); },
         0,
         6,
         {},
         targetingPutAway},
        {"back from a misc category",
         DesignerControl::Back,
         [](HouseDesignerGump& w) { w.SetView(6); },
         5,
         6,
         {},
         targetingPutAway},
        {"back from the roof pieces",
         DesignerControl::Back,
         [](HouseDesignerGump& w) { w.SetView(8); },
         9,
         6,
         {},
         targetingPutAway},
        {"raise the roof", DesignerControl::RaiseRoof, roofPieces, 8, 6, {}, roofLevel(3)},
        {"lower the roof", DesignerControl::LowerRoof, roofPieces, 8, 6, {}, roofLevel(1)},
    };
    for (const Case& c : cases) {
        HouseDesignerGump& window = Designing();
        // The set-up step runs before the sent commands and stub calls are cleared, so only the
        // click itself can fill them.
        c.before(window);
        ClearSent();
        StubCalls().clear();
        // Armed beforehand, so that putting the target away shows as a change from true to false.
        TheHouseDesignDisplay().targetArmed = true;
        ASSERT_TRUE(window.Control(c.control)->IsVisible()) << c.button;
        Click(window.Control(c.control));
        EXPECT_EQ(window.Palette().View(), c.view) << c.button;
        EXPECT_EQ(HouseDesigner::Tool(), c.tool) << c.button;
        EXPECT_EQ(SentCommands(), c.sent) << c.button;
        EXPECT_TRUE(c.effect()) << c.button;
        // Commit stands for the whole commands page here, so it has to be hidden after each click
        // that leads to another view.
        EXPECT_EQ(Shown(window, DesignerControl::Commit), c.view == -1)
            << c.button << ": the commands page only";
        CloseHouseDesignerGump();
    }
}

// The window's own picture is clear around its tool and floor buttons: a press there still
// finds the button, and where neither the picture nor a control is, the view behind takes it.
TEST_F(HouseDesignerWindow, APressOnAControlReachesItWhereTheWindowsPictureIsClear) {
    HouseDesignerGump& window = Designing();
    const struct {
        DesignerControl control;
        int32_t x, y;
    } points[] = {
        {DesignerControl::Walls, 11, 43},
        {DesignerControl::Commands, 95, 126},
        {DesignerControl::Floor1View, 535, 110},
    };
    for (const auto& p : points) {
        // Pixel 0 is clear. The points lie near the buttons' corners: 11,43 is two pixels into the
        // button at 9,41.
        ASSERT_EQ(window.LayerPicture(0)->PixelAt(p.x, p.y), 0) << p.x << "," << p.y;
        EXPECT_EQ(window.ChildAtPoint(p.x, p.y, nullptr), window.Control(p.control)) << p.x << "," << p.y;
    }
    // The header strip starts at y 17, so 5,5 has neither picture nor control beneath it.
    EXPECT_EQ(window.ChildAtPoint(5, 5, nullptr), nullptr);
}

TEST_F(HouseDesignerWindow, TheRoofButtonsMoveTheRoofLevelWithinItsRange) {
    HouseDesignerGump& window = Designing();
    EXPECT_FALSE(TheHouseDesignerState().roofMode);
    // This opens view 9, the step before the pieces. Roof mode and its buttons come in with view
    // 8.
    window.DesignShowRoofs();
    EXPECT_FALSE(Shown(window, DesignerControl::RaiseRoof)) << "only among the roof pieces";
    window.SetView(8);
    EXPECT_TRUE(TheHouseDesignerState().roofMode);
    EXPECT_TRUE(Shown(window, DesignerControl::RaiseRoof));
    EXPECT_TRUE(Shown(window, DesignerControl::Back));
    EXPECT_EQ(HouseDesigner::GetRoofLevel(), 2);
    // Eight clicks are more than the range holds: from 2 the level climbs to 6 and stays there,
    // and the next eight take it down to 1 and no lower.
    for (int i = 0; i < 8; ++i) {
        Click(window.Control(DesignerControl::RaiseRoof));
    }
    EXPECT_EQ(HouseDesigner::GetRoofLevel(), 6);
    for (int i = 0; i < 8; ++i) {
        Click(window.Control(DesignerControl::LowerRoof));
    }
    EXPECT_EQ(HouseDesigner::GetRoofLevel(), 1);
    window.DesignShowWalls();
    EXPECT_FALSE(TheHouseDesignerState().roofMode) << "roof mode ends with the roof pieces";
}

TEST_F(HouseDesignerWindow, TheEraserTogglesBetweenErasingAndTheNeutralTool) {
    HouseDesignerGump& window = Designing();
    // A checked eraser means tool 1 with the pointer armed; the second click returns to tool 6 and
    // disarms it. Toggle, tool and target have to change together.
    Click(window.EraseToggle());
    EXPECT_TRUE(window.EraseToggle()->IsChecked());
    EXPECT_EQ(HouseDesigner::Tool(), 1);
    EXPECT_TRUE(TheHouseDesignDisplay().targetArmed) << "the eraser takes the pointer";
    Click(window.EraseToggle());
    EXPECT_EQ(HouseDesigner::Tool(), 6);
    EXPECT_FALSE(TheHouseDesignDisplay().targetArmed) << "and gives it back";

    // The eraser is switched on again before each of the two choices, so an unchecked toggle shows
    // that the choice put it away.
    Click(window.EraseToggle());
    window.DesignShowDoors();
    EXPECT_FALSE(window.EraseToggle()->IsChecked()) << "choosing a view puts the eraser away";
    Click(window.EraseToggle());
    Click(window.Control(DesignerControl::Pick));
    EXPECT_FALSE(window.EraseToggle()->IsChecked()) << "and so does the pick tool";
    EXPECT_EQ(HouseDesigner::Tool(), 5);

    // The reset has to clear the chosen piece along with the tool; -1 means that nothing is
    // selected.
    TheHouseDesignerState().selectedGraphic = 0x100;
    Click(window.EraseToggle());
    ResetOpenHouseDesignerTool();
    EXPECT_EQ(HouseDesigner::Tool(), 6) << "escape";
    EXPECT_EQ(TheHouseDesignerState().selectedGraphic, -1);
    EXPECT_FALSE(window.EraseToggle()->IsChecked());
}

// Commit, then a revert on the same page: each sends its one command, and the page stays until a
// view is chosen.
TEST_F(HouseDesignerWindow, CommitAndRevertFromTheCommandsPage) {
    HouseDesignerGump& window = Designing();
    for (const DesignerControl command :
         {DesignerControl::Backup, DesignerControl::Restore, DesignerControl::Synch, DesignerControl::Clear,
          DesignerControl::Commit, DesignerControl::Revert}) {
        EXPECT_FALSE(Shown(window, command)) << "hidden until the commands page";
    }
    Click(window.Control(DesignerControl::Commands));
    Click(window.Control(DesignerControl::Commit));
    EXPECT_EQ(SentCommands(), (std::vector<std::vector<uint32_t>>{{4}}));
    EXPECT_EQ(HouseDesigner::DesignedHouse(), HouseSerial) << "committing keeps the design open";
    // The list is not cleared in between, so {4}, {26} also shows that the commit was not sent a
    // second time.
    Click(window.Control(DesignerControl::Revert));
    EXPECT_EQ(SentCommands(), (std::vector<std::vector<uint32_t>>{{4}, {26}}));
    EXPECT_TRUE(Shown(window, DesignerControl::Revert));
    window.DesignShowFloors();
    EXPECT_FALSE(Shown(window, DesignerControl::Revert));
    EXPECT_FALSE(Shown(window, DesignerControl::Commit));
}

TEST_F(HouseDesignerWindow, ClosingTheWindowEndsTheDesignAndTellsTheServerOnce) {
    HouseDesignerGump& window = Designing();
    // Closing runs the whole end of the design: the window is gone, the tool is -1, the house is 0
    // and command 12 goes to the server.
    window.Close();
    EXPECT_EQ(TheHouseDesignerGump(), nullptr);
    EXPECT_EQ(HouseDesigner::Tool(), -1);
    EXPECT_EQ(HouseDesigner::DesignedHouse(), 0u);
    // No window is open any more, so neither this call nor the flush may send a second 12.
    CloseHouseDesignerGump();
    FlushClosedGumps();
    EXPECT_EQ(SentCommands(), (std::vector<std::vector<uint32_t>>{{12}}));

    Designing();
    // The same end reached from the other side: ending the design closes the window, and the two
    // together must still send just one 12.
    HouseDesigner::EndDesign();
    FlushClosedGumps();
    EXPECT_EQ(TheHouseDesignerGump(), nullptr);
    EXPECT_EQ(SentCommands(), (std::vector<std::vector<uint32_t>>{{12}}))
        << "the server's end is answered too";

    // The server begins the design again while the window is open.
    HouseDesignerGump& first = Designing();
    // Kept for comparison only; the old window must not be read through it once the flush has run.
    const HouseDesignerGump* firstAddress = &first;
    // The old window closes while the new design is already running. If it ended the design as a
    // normal close does, the tool would fall to -1, the house to 0 and a 12 would go out.
    HouseDesigner::BeginDesign(HouseSerial);
    FlushClosedGumps();
    EXPECT_NE(TheHouseDesignerGump(), nullptr);
    EXPECT_NE(TheHouseDesignerGump(), firstAddress) << "a new window takes the place of the old";
    EXPECT_EQ(HouseDesigner::Tool(), 6);
    EXPECT_EQ(HouseDesigner::DesignedHouse(), HouseSerial);
    EXPECT_NE(TheHouseDesignerState().validator, nullptr) << "the design is still checked";
    EXPECT_TRUE(SentCommands().empty()) << "the old window's going does not end the design";
    CloseHouseDesignerGump();
    FlushClosedGumps();
    EXPECT_EQ(SentCommands(), (std::vector<std::vector<uint32_t>>{{12}}));
}

TEST_F(HouseDesignerWindow, FloorButtonsShowTheFloorsAndTheCurrentOne) {
    // Expected state for one house and player level. The floor 4 values are compared only where
    // that button is shown, so they have no effect in the rows of the three-floor house.
    struct Case {
        int32_t multiId;
        int32_t level;
        bool floor4Shown;
        int32_t floor4, floor3, floor2, floor1;
        int32_t small4, small3, small2, small1;
    };
    // The up art of each button; the small column swaps up and down for the current floor.
    const Case cases[] = {
        {ThreeFloorHouse, 0, false, 22250, 22250, 22256, 22262, 22224, 22224, 22222, 22221},
        {ThreeFloorHouse, 1, false, 22250, 22250, 22256, 22265, 22224, 22224, 22222, 22225},
        {ThreeFloorHouse, 2, false, 22250, 22250, 22259, 22262, 22224, 22224, 22226, 22221},
        {ThreeFloorHouse, 3, false, 22250, 22253, 22256, 22262, 22224, 22228, 22222, 22221},
        {FourFloorHouse, 0, true, 22250, 22256, 22256, 22262, 22224, 22222, 22222, 22221},
        {FourFloorHouse, 3, true, 22250, 22259, 22256, 22262, 22224, 22226, 22222, 22221},
        {FourFloorHouse, 4, true, 22253, 22256, 22256, 22262, 22228, 22222, 22222, 22221},
    };
    // The art follows the place in the house: 22250 for the top floor, 22256 for one between and
    // 22262 for the ground, plus 3 for the floor the player is on. The small column has 22224,
    // 22222 and 22221, plus 4. Floor 3 is thus 22250 in one house and 22256 in the other. Level 0
    // marks no floor.
    for (const Case& c : cases) {
        const std::string what = "multi " + std::to_string(c.multiId) + " level " + std::to_string(c.level);
        HouseDesignerGump& window = Designing(c.multiId, c.level);
        // Confirms that the player's height gave the wanted floor before the art is judged by it.
        EXPECT_EQ(HouseDesigner::GetCurrentFloor(), c.level) << what;
        EXPECT_EQ(Shown(window, DesignerControl::Floor4), c.floor4Shown) << what;
        EXPECT_EQ(Shown(window, DesignerControl::SmallFloor4), c.floor4Shown) << what;
        EXPECT_EQ(Shown(window, DesignerControl::Floor4View), c.floor4Shown) << what;
        if (c.floor4Shown) {
            EXPECT_EQ(window.Control(DesignerControl::Floor4)->ArtId(), c.floor4) << what;
            EXPECT_EQ(window.Control(DesignerControl::SmallFloor4)->ArtId(), c.small4) << what;
        }
        EXPECT_EQ(window.Control(DesignerControl::Floor3)->ArtId(), c.floor3) << what;
        EXPECT_EQ(window.Control(DesignerControl::Floor2)->ArtId(), c.floor2) << what;
        EXPECT_EQ(window.Control(DesignerControl::Floor1)->ArtId(), c.floor1) << what;
        EXPECT_EQ(window.Control(DesignerControl::SmallFloor3)->ArtId(), c.small3) << what;
        EXPECT_EQ(window.Control(DesignerControl::SmallFloor2)->ArtId(), c.small2) << what;
        EXPECT_EQ(window.Control(DesignerControl::SmallFloor1)->ArtId(), c.small1) << what;
        CloseHouseDesignerGump();
        FlushClosedGumps();
    }
}

TEST_F(HouseDesignerWindow, FloorViewButtonsFollowTheDisplayStates) {
    // Up art of floors 1 to 4 (4: house of four floors; 3 of three) for each state 0 to 6.
    const int32_t ground[] = {22318, 22324, 22321, 22324, 22321, 22324, 22321};
    // States 3 to 6 repeat the pictures of 1 and 2. The ground floor has its two in the other
    // order: state 1 adds 6 to its first id and state 2 adds 3, where the floors above add 3 and
    // then 6.
    const int32_t middle[] = {22309, 22312, 22315, 22312, 22315, 22312, 22315};
    const int32_t top[] = {22300, 22303, 22306, 22303, 22306, 22303, 22306};
    for (const int32_t multiId : {ThreeFloorHouse, FourFloorHouse}) {
        HouseDesignerGump& window = Designing(multiId);
        // The states are reached by clicking and not set directly: the art is read first, then
        // each visible view is clicked once, so the floors go through the seven states together.
        for (int32_t state = 0; state < 7; ++state) {
            const std::string what = "multi " + std::to_string(multiId) + " state " + std::to_string(state);
            EXPECT_EQ(window.Control(DesignerControl::Floor1View)->ArtId(), ground[state]) << what;
            EXPECT_EQ(window.Control(DesignerControl::Floor2View)->ArtId(), middle[state]) << what;
            EXPECT_EQ(window.Control(DesignerControl::Floor3View)->ArtId(),
                      multiId == FourFloorHouse ? middle[state] : top[state])
                << what;
            if (multiId == FourFloorHouse) {
                EXPECT_EQ(window.Control(DesignerControl::Floor4View)->ArtId(), top[state]) << what;
            }
            for (const DesignerControl view : {DesignerControl::Floor1View, DesignerControl::Floor2View,
                                               DesignerControl::Floor3View, DesignerControl::Floor4View}) {
                // The house of three floors hides the fourth view, which is then left out.
                if (window.Control(view)->IsVisible()) {
                    Click(window.Control(view));
                }
            }
        }
        CloseHouseDesignerGump();
        FlushClosedGumps();
    }
}

// The window drawn to a screen, every pixel of it against the layout: the palette's ground, the
// header strip, the counters and the controls a house of three floors shows on level 1.
TEST_F(HouseDesignerWindow, ThePictureOfTheWindow) {
    HouseDesignerGump& window = Designing();
    // The comparison at the end reads the screen at an offset of 50,50, so the position is settled
    // first.
    ASSERT_EQ(window.Left(), 50);
    ASSERT_EQ(window.Top(), 50);
    // One value per window pixel, 0 where nothing is drawn, which is also what the blank screen
    // holds.
    std::vector<uint16_t> expected(640 * 172, 0);
    const auto fill = [&expected](int32_t x, int32_t y, int32_t width, int32_t height, uint16_t colour) {
        // Cut to the 640 by 172 area, so a rectangle near an edge cannot write outside the vector.
        for (int32_t row = std::max(y, 0); row < std::min(y + height, 172); ++row) {
            for (int32_t column = std::max(x, 0); column < std::min(x + width, 640); ++column) {
                expected[static_cast<size_t>(row * 640 + column)] = colour;
            }
        }
    };
    const auto art = [&fill](int32_t id, int32_t x, int32_t y) {
        // The size comes from the same table that the fixture painted the art from, and the id
        // serves as the colour.
        for (const ArtSize& size : ArtSizes) {
            if (id >= size.first && id <= size.last) {
                fill(x, y, size.width, size.height, static_cast<uint16_t>(id));
            }
        }
    };
    fill(121, 36, 397, 120, 3604);
    // The strip fills the gap between the left cap, which is 100 wide, and the right cap at 579.
    fill(100, 17, 579 - 100, 20, 22001);
    art(22000, 0, 17);
    art(22009, 579, 17);
    // The counters in 4 x 6 blocks: "0", ":", "0" and the cost "0".
    fill(75, 152, 4, 6, CounterColour);
    fill(84, 152, 4, 6, CounterColour);
    fill(94, 152, 4, 6, CounterColour);
    // Four pixels for each digit, so the rectangle follows the cost the designer reports.
    fill(524, 152, 4 * static_cast<int32_t>(std::to_string(HouseDesigner::GetCost()).size()), 6,
         CounterColour);
    // The controls in the order they are made, the later over the earlier.
    const int32_t floorX = 640 - FloorArtWidth - 6;
    art(22250, floorX, 20 + 52);
    art(22256, floorX, 40 + 52);
    art(22265, floorX, 60 + 52);
    // These small buttons reach into the big ones: the one at 583,73 is 16 wide and covers columns
    // 594 to 598 of the button at 594,72. Filling them in earlier would give a different picture.
    art(22224, 582, 56);
    art(22222, 583, 73);
    art(22225, 583, 96);
    art(22100, 9, 41);
    art(22103, 39, 40);
    art(22106, 70, 40);
    art(22109, 9, 72);
    art(22408, 39, 72);
    art(22115, 69, 72);
    art(22118, 9, 100);
    art(22121, 39, 100);
    art(22124, 69, 100);
    art(22300, 533, 64);
    art(22309, 533, 86);
    art(22318, 533, 108);
    art(22153, 460, 18);

    std::vector<uint16_t> screen(800 * 600, 0);
    Painter painter(Bitmap16View{screen.data(), 800, 600, 800, PixelLayout::Rgb555});
    window.Draw(painter);
    int32_t wrong = 0;
    std::string first;
    for (int32_t y = 0; y < 172; ++y) {
        for (int32_t x = 0; x < 640; ++x) {
            // The top bit is no part of a 5-5-5 colour and is masked off before the comparison.
            const uint16_t shown = screen[static_cast<size_t>((y + 50) * 800 + x + 50)] & 0x7FFF;
            const uint16_t wanted = expected[static_cast<size_t>(y * 640 + x)];
            // The count goes up only for a pixel that differs, and only the first one is
            // described, so a shifted picture gives one message and not up to 110080.
            if (shown != wanted && wrong++ == 0) {
                first = std::to_string(x) + "," + std::to_string(y) + ": " + std::to_string(shown) + " not " +
                        std::to_string(wanted);
            }
        }
    }
    EXPECT_EQ(wrong, 0) << "first at " << first;
}

TEST_F(HouseDesignerWindow, TheCounterTurnsRedExactlyAtTheLimit) {
    HouseDesignerGump& window = Designing();
    // The cases are built around these two limits of the 8 by 8 foundation, so a wrong limit stops
    // the test here.
    ASSERT_EQ(HouseDesigner::GetMaxComponents(), 302);
    ASSERT_EQ(HouseDesigner::GetMaxDoors(-1), 15);
    const auto colourAt = [&window](int32_t x, int32_t y) {
        return static_cast<uint16_t>(window.LayerPicture(0)->PixelAt(x, y) & 0x7FFF);
    };
    struct Case {
        int32_t pieces, doors;
        uint16_t piecesColour, doorsColour;
    };
    // Doors do not count against the piece limit: 315 pieces with 14 doors leave 301 and stay
    // green, 316 leave 302 and turn red. The doors have their own limit and turn red at 15.
    // Reaching a limit is enough; it need not be passed.
    const Case cases[] = {
        {301, 0, CounterColour, CounterColour},  {302, 0, LimitColour, CounterColour},
        {315, 14, CounterColour, CounterColour}, {316, 14, LimitColour, CounterColour},
        {317, 15, LimitColour, LimitColour},
    };
    for (const Case& c : cases) {
        // The counts are set directly in the shared state, and the next Draw has to pick them up.
        TheHouseDesignerState().componentCount = c.pieces;
        TheHouseDesignerState().doorCount = c.doors;
        std::vector<uint16_t> screen(800 * 600, 0);
        Painter painter(Bitmap16View{screen.data(), 800, 600, 800, PixelLayout::Rgb555});
        window.Draw(painter);
        // The probes fall on the piece count, the door count, the sign between them and the cost.
        // The last two must keep their colour whatever the counts are.
        EXPECT_EQ(colourAt(78, 155), c.piecesColour) << c.pieces;
        EXPECT_EQ(colourAt(95, 155), c.doorsColour) << c.doors;
        EXPECT_EQ(colourAt(85, 155), CounterColour);
        EXPECT_EQ(colourAt(525, 155), CounterColour) << "the cost";
    }
    TheHouseDesignerState().componentCount = 2;
    // No Draw follows from here on, so the window's own picture must be up to date as soon as the
    // view or the level has changed.
    window.SetView(8);
    EXPECT_EQ(colourAt(405, 33), RoofLevelColour) << "level 2 of the roof, in view 8 only";
    EXPECT_NE(colourAt(409, 33), RoofLevelColour);
    // Each level is checked at two pixels, since 405 is coloured by level 2 alone and 409 by level
    // 1 alone. An old digit left standing would show at the other one.
    Click(window.Control(DesignerControl::LowerRoof));
    EXPECT_EQ(colourAt(409, 33), RoofLevelColour) << "level 1 stands 3 pixels further right";
    EXPECT_NE(colourAt(405, 33), RoofLevelColour);
    window.SetView(9);
    EXPECT_NE(colourAt(409, 33), RoofLevelColour);
}

TEST_F(HouseDesignerWindow, TooltipsByRegion) {
    // The two placeholders are filled with the limits of the house, 302 and 15, and not with the
    // current counts.
    MegaCliloc::AddRecords(testkit::EncodeCliloc({{1061039, "Pieces ~1_MAX~ doors ~2_DOORS~"},
                                                  {1061038, "Cost"},
                                                  {1070759, "Roof level"},
                                                  {1061024, "Commands"}}));
    HouseDesignerGump& window = Designing();
    // GetTooltipText takes screen coordinates, so the window's corner is added. A string without
    // text gives a null pointer, which is read as empty here.
    const auto tip = [&window](int32_t x, int32_t y) {
        const WideString text = window.GetTooltipText(window.Left() + x, window.Top() + y);
        return text.c_str() != nullptr ? std::u16string(text.c_str()) : std::u16string();
    };
    struct Case {
        int32_t x, y;
        std::u16string text;
    };
    // The edges belong to the regions: x 38 to 122 for the counters and 522 to 606 for the cost,
    // with 37 and 607 just outside. The roof region answers although no roof pieces are in view.
    const Case cases[] = {
        {38, 115, u"Pieces 302 doors 15"},
        {122, 152, u"Pieces 302 doors 15"},
        {37, 115, u""},
        {522, 115, u"Cost"},
        {606, 152, u"Cost"},
        {607, 152, u""},
        {400, 12, u"Roof level"},
        {424, 36, u"Roof level"},
        {300, 160, u""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(tip(c.x, c.y), c.text) << c.x << "," << c.y;
    }
    // This text serves the points outside the regions, and -1 takes it away again.
    window.SetTooltipId(1061024);
    EXPECT_EQ(tip(300, 160), u"Commands") << "the window's own tooltip elsewhere";
    window.SetTooltipId(-1);
    EXPECT_EQ(tip(300, 160), u"");
    MegaCliloc::Clear();
}

TEST_F(HouseDesignerWindow, APressSelectsFromThePaletteAndMovesTheWindowWhichStaysOnScreen) {
    // Set before the window opens, since the start position depends on it: at the usual 50 the
    // window would reach x 690.
    testkit::SetDisplayGeometry({640, 480});
    HouseDesignerGump& window = Designing();
    EXPECT_EQ(window.Left(), 0) << "640 wide on a screen of 640: it starts at the left edge";
    EXPECT_EQ(window.Top(), 50);
    // A floor in the second cell of the floors' first page.
    constexpr int32_t Floor = 0x0200;
    // One row of 18 values with a single one filled in: index 2 of the row arrives in slot 1 of
    // the palette.
    std::vector<int32_t> floors(18, 0);
    floors[2] = Floor;
    testkit::WriteHouseRuleFile(Install() / HouseRuleFileName(HouseRuleKind::Floors), {floors});
    // The file is written after the set-up, so the lists must be read again before the floors are
    // shown.
    TheHouseRuleLists().Reload();
    window.DesignShowFloors();
    ASSERT_EQ(window.Palette().SlotGraphic(1), Floor);
    // One press does two things: it picks the piece under it and starts a drag of the window.
    window.OnLButtonDown(200, 60);
    EXPECT_EQ(TheHouseDesignerState().selectedGraphic, Floor) << "the press chose the floor under it";
    EXPECT_EQ(HouseDesigner::Tool(), 0);
    EXPECT_TRUE(TheHouseDesignDisplay().targetArmed);
    EXPECT_TRUE(window.IsDragging());
    // 10 left and 400 down from the press would put the window at -10,450. It is held at 0 and at
    // 480 - 172 = 308.
    window.OnMouseDrag(190, 460);
    EXPECT_EQ(window.Left(), 0);
    EXPECT_EQ(window.Top(), 480 - 172) << "kept on screen";
    window.OnLButtonUp(190, 460);
    EXPECT_FALSE(window.IsDragging());
    window.OnMouseDrag(100, 100);
    EXPECT_EQ(window.Top(), 480 - 172) << "no move after the release";

    testkit::SetDisplayGeometry({1280, 1024});
    window.OnLButtonDown(10, 10);
    // Far past the right and top edges at once, which reaches the other two limits: 1280 - 640 =
    // 640 and 0.
    window.OnMouseDrag(2000, -1000);
    EXPECT_EQ(window.Left(), 1280 - 640);
    EXPECT_EQ(window.Top(), 0);
    window.OnLButtonUp(2000, -1000);

    // The screen shrinks while the window stands at x 640, wholly outside the new width. The
    // bitmap keeps the larger size, so Draw has to go by the display geometry when it moves the
    // window back.
    testkit::SetDisplayGeometry({640, 480});
    std::vector<uint16_t> screen(1280 * 1024, 0);
    Painter painter(Bitmap16View{screen.data(), 1280, 1024, 1280, PixelLayout::Rgb555});
    window.Draw(painter);
    EXPECT_EQ(window.Left(), 0) << "back from full screen: drawn on the smaller screen";
}

} // namespace
