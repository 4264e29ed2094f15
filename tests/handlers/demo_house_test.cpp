/*
 * Plays a house-designing visit from both ends in one process: the client's real handlers and
 * designer window on one side, a demo house that answers as the server on the other. What the
 * client queues is read off its connection, given to the house's Answer, and the replies are
 * delivered back to the client, so a step is one round trip. Tests begin with the house's arrival
 * and the reply to what the client asks about it, then the use packet that starts the design.
 * After that they either work the designer window or hand encoded commands straight to the house,
 * and compare the client's pieces with the house's working and committed designs. The count of
 * packets already read is shared by the helpers, so a packet is answered once.
 */
#include "house/house_design_cache.h"
#include "house/house_designer_gump.h"
#include "house/house_designer_services.h"
#include "house/house_designer_state.h"
#include "net/builders/extended_builders.h"
#include "net/connection_registry.h"
#include "net/packet_fields.h"
#include "resources/ascii_font.h"
#include "resources/cliloc.h"
#include "resources/hues.h"
#include "resources/image16.h"
#include "resources/unicode_font.h"
#include "testkit/data_file_set.h"
#include "testkit/demo_art_and_text.h"
#include "testkit/demo_facet.h"
#include "testkit/demo_house.h"
#include "testkit/demo_house_plan.h"
#include "testkit/multi_writer.h"
#include "tests/handlers/login_fixture.h"
#include "ui/button.h"
#include "ui/gump_list.h"
#include "ui/link_destinations.h"
#include "windows/help/context_help_gump.h"
#include "windows/help/help_pages.h"
#include "world/multi_component_list.h"
#include "world/object_lookup.h"
#include "world/player_mobile.h"
#include "world/player_services.h"
#include "world/player_session.h"
#include "world/terrain_services.h"
#include "world/world_update_services.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <span>
#include <string>
#include <vector>

namespace {

using namespace logintest;

// Given to the session, the client's mobile, the demo house's record of the player and the
// hand-built commands, so that both ends mean the same player.
constexpr uint32_t PlayerSerial = 0x1001;
constexpr int16_t StartX = 1088, StartY = 1088;
// The hue in its raw form, as the demo house's record holds it; the client's mobile holds it
// normalised, so the two are compared through NormalizeHue.
constexpr uint16_t SkinHue = 0x83EA;
constexpr uint8_t Facing = 2;

// Joins a logged-in client session to a demo house. The client's mobile and the house's own record
// of the player are set up with the same place, facing and serial, and must agree before the first
// packet passes.
class DemoHouseTest : public LoginFixture {
  protected:
    void SetUp() override {
        LoginFixture::SetUp();
        testkit::WriteRequiredDataFiles(Install());
        testkit::MultiWriter multis;
        std::vector<testkit::MultiPiece> plot = {{testkit::DemoGraphics::Floor, 0, 0, 0, 0}};
        for (const testkit::DemoHousePiece& piece : testkit::DemoHouseFoundation()) {
            plot.push_back({piece.graphic, piece.x, piece.y, piece.z, 1});
        }
        multis.Add(testkit::DemoHouseMulti, plot);
        multis.Write(Install());
        testkit::WriteDemoHouseRules(Install());
        // The table is opened once the required files, the multis and the house rules are on disk.
        // A test that writes more files afterwards has to open it again.
        OpenTableAsWritten();
        main = &AddSession("Shard", false);
        ThePlayerSession().PlayerSerial = PlayerSerial;
        TerrainCentre() = {StartX, StartY, 0};
        // The session's serial is set before this, and the lines below reach through ThePlayer(),
        // so a failure here ends SetUp before they run.
        ASSERT_TRUE(CreatePlayerMobile(PlayerSerial));
        ThePlayer()->x = StartX;
        ThePlayer()->y = StartY;
        // As the world's first update of the player left him.
        ThePlayer()->hue = NormalizeHue(SkinHue);
        ThePlayer()->direction = Facing;
        player.serial = PlayerSerial;
        player.body = 0x190;
        player.hue = SkinHue;
        player.direction = Facing;
        player.x = StartX;
        player.y = StartY;
    }

    // The server's packets, as the client's framing hands them over.
    void Receive(const std::vector<Bytes>& packets) {
        for (const Bytes& packet : packets) {
            Deliver(*TheMainConnection(), packet);
        }
    }
    // What the client sent since the last call, each answered by the demo house.
    void AnswerSent() {
        // The list is taken whole before a reply is delivered. Packets the client queues while it
        // handles those replies are left for the next call, so one call is one round of the
        // exchange.
        const std::vector<Bytes> sent = NewlySent();
        for (const Bytes& packet : sent) {
            Receive(house.Answer(packet, player));
        }
    }
    // The packets queued since the last call.
    std::vector<Bytes> NewlySent() {
        // The queue is read in full each time and the part already handed out is skipped: with 5
        // packets queued and seen at 3, the last 2 are returned. Should the queue have become
        // shorter than seen, std::min starts the copy at its end, so the result is empty instead
        // of reading out of bounds.
        const std::vector<Bytes> all = QueuedPackets(*main->connection);
        const std::vector<Bytes> fresh(all.begin() + static_cast<std::ptrdiff_t>(std::min(seen, all.size())),
                                       all.end());
        seen = all.size();
        return fresh;
    }
    // Picks out the encoded commands, packets with id 0xD7, and skips the rest, so other traffic
    // does not disturb a comparison of command lists.
    static std::vector<uint16_t> SentCommands(const std::vector<Bytes>& packets) {
        std::vector<uint16_t> codes;
        for (const Bytes& packet : packets) {
            if (packet[0] == 0xD7) {
                // The id, a two-byte length and a four-byte serial fill bytes 0 to 6; the command
                // code follows, high byte first. Bytes 0x00 0x06 give command 6.
                codes.push_back(static_cast<uint16_t>(packet[7] << 8 | packet[8]));
            }
        }
        return codes;
    }
    // The house's pieces at a height, as "graphic x,y".
    static std::vector<std::string> PiecesAt(int32_t z) {
        // An empty result has two meanings: no piece stands at this height, or the client does not
        // know the house or holds no components for it.
        std::vector<std::string> pieces;
        const DynamicObject* object = FindObjectBySerial(testkit::DemoHouseSerial);
        if (object == nullptr || object->multiComponents == nullptr) {
            return pieces;
        }
        for (const MultiComponentList::Node& node : object->multiComponents->Nodes()) {
            // The graphic is read through the component, so a node without one is passed over.
            if (node.z == z && node.component) {
                // Positions count from the house's own origin, not the world's: graphic 6 one tile
                // east and two north of it reads "6 1,-2".
                pieces.push_back(std::to_string(node.component.Get()->graphic) + " " +
                                 std::to_string(node.x) + "," + std::to_string(node.y));
            }
        }
        return pieces;
    }

    // The server's moves change where the player stands, not his skin's hue or his facing.
    static void ExpectThePlayerKeptHisLooks(const char* move) {
        EXPECT_EQ(ThePlayer()->hue, NormalizeHue(SkinHue)) << move;
        EXPECT_EQ(ThePlayer()->direction, Facing) << move;
    }

    ShardSession* main = nullptr;
    // How many packets of the queue NewlySent has already returned.
    size_t seen = 0;
    testkit::DemoHouse house;
    testkit::DemoHouse::Player player;
};

// The whole visit: the house arrives, its design is asked for and sent, the sign begins the design,
// a wall is placed, the design is committed and the house stands with its wall.
TEST_F(DemoHouseTest, TheDemoHouseIsDesignedAndCommitted) {
    Receive(house.Arrival(StartX, StartY));
    ASSERT_NE(FindObjectBySerial(testkit::DemoHouseSerial), nullptr);
    // The client reacts to the arrival by asking about the design; the reply to that brings the
    // foundation's 64 pieces at height 0.
    AnswerSent();
    EXPECT_EQ(PiecesAt(0).size(), 64u) << "the revision was asked about and the foundation's design came";

    // A use request for serial 0x40002111, written high byte first. It goes straight to the house
    // without passing through the client's queue, so NewlySent does not report it.
    const Bytes use{0x06, 0x40, 0x00, 0x21, 0x11};
    Receive(house.Answer(use, player));
    EXPECT_TRUE(house.IsCustomising());
    ASSERT_NE(TheHouseDesignerGump(), nullptr) << "the server began the design";
    EXPECT_EQ(ThePlayer()->x, StartX + testkit::DemoHouseOffsetX) << "the player stands in the house";
    EXPECT_EQ(ThePlayer()->z, 7) << "on its first floor";
    ExpectThePlayerKeptHisLooks("taken into the house");
    EXPECT_TRUE(HouseDesigner::IsActive());
    EXPECT_EQ(HouseDesigner::GetCurrentFloor(), 1);
    // Takes up what the client queued while the design began, so that the list read after the wall
    // is placed does not contain it.
    AnswerSent();

    // The wall chosen in the palette by mouse: its category on the walls' first page, then the wall.
    HouseDesignerGump& window = *TheHouseDesignerGump();
    window.DesignShowWalls();
    const DesignerTilePalette& palette = window.Palette();
    // Clicks a palette cell. Cells are 47 pixels apart from x 132, and 20 more lands inside one:
    // cell 0 is pressed at x 152, cell 4 at x 340. Press and release share one point, which makes
    // it a click.
    const auto pressCell = [&window](int32_t cell) {
        window.OnLButtonDown(132 + 47 * cell + 20, 60);
        window.OnLButtonUp(132 + 47 * cell + 20, 60);
    };
    int32_t category = 0;
    // Graphic 0 marks an empty slot. The bound is tested first, so a palette with nothing in it
    // ends at Slots and fails the assertion below instead of being read past its end.
    while (category < DesignerTilePalette::Slots && palette.SlotGraphic(category) == 0) {
        ++category;
    }
    ASSERT_LT(category, DesignerTilePalette::Slots) << "the demo's wall category is shown";
    pressCell(category);
    // The palette is held by reference, so it shows the view the click has just opened.
    ASSERT_EQ(palette.View(), DesignerTilePalette::WallsView);
    ASSERT_EQ(palette.SlotGraphic(4), testkit::DemoGraphics::Wall);
    pressCell(4);
    EXPECT_EQ(TheHouseDesignerState().selectedGraphic, testkit::DemoGraphics::Wall);
    // Placed where the pointer would be, as the placing tool sends it.
    const int32_t houseX = StartX + testkit::DemoHouseOffsetX, houseY = StartY + testkit::DemoHouseOffsetY;
    // Takes world coordinates; the house's origin is the start plus its offset, so this wall comes
    // back as 1,-2 in the house's own terms.
    HouseDesigner::PlaceAt(FindObjectBySerial(testkit::DemoHouseSerial), houseX + 1, houseY - 2);
    // Read here instead of through AnswerSent because the commands are checked first. NewlySent
    // has then counted these packets as seen, so the loop below must answer them itself.
    const std::vector<Bytes> placed = NewlySent();
    EXPECT_EQ(SentCommands(placed), std::vector<uint16_t>{6});
    for (const Bytes& packet : placed) {
        Receive(house.Answer(packet, player));
    }
    EXPECT_EQ(PiecesAt(7), std::vector<std::string>{"6 1,-2"});
    // Kept to show that the commit raises the revision above that of the working copy.
    const uint32_t working = house.Revision();

    window.DesignShowCommands();
    Gump* commit = window.Control(DesignerControl::Commit);
    commit->OnLButtonDown(1, 1);
    commit->OnLButtonUp(1, 1);
    const std::vector<Bytes> sent = NewlySent();
    EXPECT_EQ(SentCommands(sent), std::vector<uint16_t>{4});
    for (const Bytes& packet : sent) {
        Receive(house.Answer(packet, player));
    }
    EXPECT_FALSE(house.IsCustomising());
    EXPECT_GT(house.Revision(), working);
    // Closing a gump is completed by this flush; the check that the window is gone and the close
    // command 12 read below both come after it.
    FlushClosedGumps();
    EXPECT_EQ(TheHouseDesignerGump(), nullptr) << "the server ended the design";
    EXPECT_FALSE(HouseDesigner::IsActive());
    const std::vector<Bytes> after = NewlySent();
    EXPECT_EQ(SentCommands(after), std::vector<uint16_t>{12}) << "the window's close is told";
    // The house has already left the design when the close command reaches it, and answering that
    // command must leave the committed design as it is.
    for (const Bytes& packet : after) {
        Receive(house.Answer(packet, player));
    }
    // The foundation's 64 pieces and the one wall.
    EXPECT_EQ(house.Committed().size(), 65u);
    EXPECT_EQ(PiecesAt(7), std::vector<std::string>{"6 1,-2"}) << "the committed design stands";
}

TEST_F(DemoHouseTest, RevertClearAndFloorsChangeTheWorkingCopyOnly) {
    Receive(house.Arrival(StartX, StartY));
    AnswerSent();
    Receive(house.Answer({0x06, 0x40, 0x00, 0x21, 0x11}, player));
    AnswerSent();
    // Encodes a command as the client would and gives it directly to the house, so the working
    // copy can be driven without the designer window. The values become the arguments in the order
    // given.
    const auto command = [this](uint16_t code, std::vector<uint32_t> values) {
        std::vector<EncodedArgument> arguments(values.size());
        for (size_t i = 0; i < values.size(); ++i) {
            arguments[i].value = values[i];
        }
        PacketWriter packet;
        BuildEncodedCommandPacket(packet, PlayerSerial, code, arguments);
        const std::span<const uint8_t> bytes = packet.Finish();
        // The span looks into the writer's buffer, so its bytes are copied into a packet of their
        // own while the writer is still alive.
        Receive(house.Answer(Bytes(bytes.begin(), bytes.end()), player));
    };
    command(6, {testkit::DemoGraphics::Wall, 0, 0});
    // The backup is taken with the first wall in place, at 65 pieces. The door makes 66, and
    // restoring drops the door but keeps that wall.
    command(2, {});
    command(6, {testkit::DemoGraphics::Door, 1, 0});
    EXPECT_EQ(house.Working().size(), 66u);
    command(3, {});
    EXPECT_EQ(house.Working().size(), 65u) << "restored to the backup";
    command(18, {2});
    // The first floor stands at height 7 and the next 20 higher, which gives 27.
    EXPECT_EQ(ThePlayer()->z, 27) << "the player goes up to floor 2";
    ExpectThePlayerKeptHisLooks("moved to floor 2");
    // Placing carries no height: the house uses the floor the player was moved to, so the wall
    // lands at 27.
    command(6, {testkit::DemoGraphics::Wall, 0, 0});
    EXPECT_EQ(PiecesAt(27), std::vector<std::string>{"6 0,0"});
    // Deleting, unlike placing, names the height as a fourth value.
    command(5, {testkit::DemoGraphics::Wall, 0, 0, 27});
    EXPECT_TRUE(PiecesAt(27).empty()) << "deleted again";
    // Nothing has been committed in this test, so the standing house is still the bare foundation,
    // and the wall restored from the backup goes as well.
    command(26, {});
    EXPECT_EQ(house.Working().size(), 64u) << "reverted to the standing house";
    EXPECT_TRUE(PiecesAt(7).empty());
    // A piece is placed first, so that clearing has something to remove.
    command(6, {testkit::DemoGraphics::Wall, 0, 0});
    command(16, {});
    EXPECT_EQ(house.Working(), testkit::DemoHouseFoundation()) << "cleared to the foundation";
    EXPECT_EQ(house.Committed(), testkit::DemoHouseFoundation()) << "nothing committed";
    // Closes the design without a commit.
    command(12, {});
    EXPECT_FALSE(house.IsCustomising());
}

// A walk takes the player out of the client's range of the house, which forgets it as it forgets
// anything that far; back near it, the server tells of the house again and it stands with the design
// last committed.
TEST_F(DemoHouseTest, TheHouseComesBackWithItsDesignAfterALongWalk) {
    testkit::DemoSight sight;
    sight.SetReach(testkit::DemoHouseSerial, house.Reach());
    // Records the house as already in sight, so that the first walk away and back counts as
    // leaving and returning. The packets for this first sight come from Arrival on the next line.
    sight.Enter(StartX, StartY, house.Sighting(StartX, StartY));
    Receive(house.Arrival(StartX, StartY));
    AnswerSent();
    Receive(house.Answer({0x06, 0x40, 0x00, 0x21, 0x11}, player));
    AnswerSent();
    const auto command = [this](uint16_t code, std::vector<uint32_t> values) {
        std::vector<EncodedArgument> arguments(values.size());
        for (size_t i = 0; i < values.size(); ++i) {
            arguments[i].value = values[i];
        }
        PacketWriter packet;
        BuildEncodedCommandPacket(packet, PlayerSerial, code, arguments);
        const std::span<const uint8_t> bytes = packet.Finish();
        Receive(house.Answer(Bytes(bytes.begin(), bytes.end()), player));
    };
    // Arguments are unsigned, so a negative offset travels as its 32-bit wrapped value; a plain -2
    // would be a narrowing error inside these braces.
    command(6, {testkit::DemoGraphics::Wall, 1, -2u});
    command(4, {});
    // Lets the designer window finish closing, so that its close command is queued and answered
    // here and not in the middle of the first walk.
    FlushClosedGumps();
    AnswerSent();
    ASSERT_EQ(PiecesAt(7), std::vector<std::string>{"6 1,-2"});

    // Standing where the walk takes him, and the world's pass that follows his steps.
    const auto standAt = [&](int32_t x, int32_t y) {
        ThePlayer()->x = static_cast<int16_t>(x);
        ThePlayer()->y = static_cast<int16_t>(y);
        TerrainCentre() = {x, y, 0};
        // The client's pass runs before the server's refresh: it has to drop the house that is out
        // of range before anything can tell of it again.
        UpdateWorld();
        sight.SetReach(testkit::DemoHouseSerial, house.Reach());
        // The sighting is taken from the start and not from where the player now stands, because
        // the house does not move with him.
        Receive(sight.Refresh(x, y, house.Sighting(StartX, StartY)));
        // The house's return makes the client ask for the design again; without this reply its
        // pieces would not be there to check.
        AnswerSent();
    };
    struct Walk {
        int32_t dx, dy;
    };
    // A walk is measured from the start, to which the player returns between walks: {0, -34}
    // stands him at 1088,1054. The four lead out on different sides of the house.
    for (const Walk walk : {Walk{0, 45}, Walk{0, -34}, Walk{-40, 0}, Walk{45, 17}}) {
        standAt(StartX + walk.dx, StartY + walk.dy);
        EXPECT_EQ(FindObjectBySerial(testkit::DemoHouseSerial), nullptr)
            << walk.dx << "," << walk.dy << " from the start is out of the house's range";
        standAt(StartX, StartY);
        ASSERT_NE(FindObjectBySerial(testkit::DemoHouseSerial), nullptr)
            << "back from " << walk.dx << "," << walk.dy << " the house is there again";
        EXPECT_EQ(PiecesAt(0).size(), 64u) << "its floor";
        EXPECT_EQ(PiecesAt(7), std::vector<std::string>{"6 1,-2"}) << "and the wall committed";
    }
    EXPECT_TRUE(sight.Holds(testkit::DemoHouseSignSerial));
}

// A stair block is placed whole on the floor being built, its steps climbing to the floor above.
TEST_F(DemoHouseTest, AStairBlockIsPlacedWholeOnTheFloorBeingBuilt) {
    Receive(house.Arrival(StartX, StartY));
    AnswerSent();
    Receive(house.Answer({0x06, 0x40, 0x00, 0x21, 0x11}, player));
    AnswerSent();
    PacketWriter packet;
    std::vector<EncodedArgument> arguments(3);
    // The second of the four stair blocks, the one that climbs east.
    arguments[0].value = testkit::DemoStairMulti + 1;
    // A west offset of one tile, sent as 0xFFFFFFFF in the unsigned argument.
    arguments[1].value = static_cast<uint32_t>(-1);
    arguments[2].value = 1;
    BuildEncodedCommandPacket(packet, PlayerSerial, 13, arguments);
    const std::span<const uint8_t> bytes = packet.Finish();
    Receive(house.Answer(Bytes(bytes.begin(), bytes.end()), player));
    const std::string east = std::to_string(testkit::DemoGraphics::StairsEast);
    // A step is one tile further east and 5 higher than the one before: 7, 12, 17, 22. Another 5
    // would reach 27, the height of the second floor.
    const std::pair<int32_t, std::string> steps[] = {
        {7, east + " -1,1"}, {12, east + " 0,1"}, {17, east + " 1,1"}, {22, east + " 2,1"}};
    for (const auto& [z, piece] : steps) {
        EXPECT_EQ(PiecesAt(z), std::vector<std::string>{piece}) << "the step at z " << z;
    }
    // The 64 pieces of the foundation and the four steps, although one command placed them.
    EXPECT_EQ(house.Working().size(), 68u);
}

// Each gallery of the designer offers the demo's pieces: the walls, roofs and misc galleries their
// category first, which opens onto its pieces; the floors and doors theirs at once; the stairs
// gallery its four stair blocks.
TEST_F(DemoHouseTest, EveryGalleryOffersTheDemosPieces) {
    Receive(house.Arrival(StartX, StartY));
    AnswerSent();
    Receive(house.Answer({0x06, 0x40, 0x00, 0x21, 0x11}, player));
    AnswerSent();
    ASSERT_NE(TheHouseDesignerGump(), nullptr);
    HouseDesignerGump& window = *TheHouseDesignerGump();
    const DesignerTilePalette& palette = window.Palette();
    // Lists the filled cells from left to right and leaves out the empty ones, so gaps between
    // pieces do not matter to the comparison.
    const auto shown = [&palette] {
        std::vector<int32_t> graphics;
        for (int32_t cell = 0; cell < DesignerTilePalette::Slots; ++cell) {
            if (palette.SlotGraphic(cell) != 0) {
                graphics.push_back(palette.SlotGraphic(cell));
            }
        }
        return graphics;
    };
    using namespace testkit::DemoGraphics;
    // What one gallery is expected to show: the window's method that opens it, whether a category
    // must be clicked before its pieces appear, and those pieces in palette order.
    struct Gallery {
        const char* name;
        void (HouseDesignerGump::*show)();
        bool categories;
        std::vector<int32_t> pieces;
    };
    const Gallery galleries[] = {
        {"walls", &HouseDesignerGump::DesignShowWalls, true, {Post, Wall}},
        {"floors", &HouseDesignerGump::DesignShowFloors, false, {Floor, Planks}},
        {"doors", &HouseDesignerGump::DesignShowDoors, false, {Door}},
        {"roofs", &HouseDesignerGump::DesignShowRoofs, true, {Roof}},
        {"misc", &HouseDesignerGump::DesignShowMisc, true, {Torch}},
        // The four blocks by the way they climb, then the single piece that climbs north.
        {"stairs",
         &HouseDesignerGump::DesignShowStairs,
         false,
         {Stairs, StairsEast, StairsSouth, StairsWest, Stairs}},
    };
    for (int32_t floor = 1; floor <= 4; ++floor) {
        // The change of floor is told to the house and answered before the galleries are opened,
        // so both ends are on the same floor.
        HouseDesigner::SwitchFloor(floor);
        AnswerSent();
        for (const Gallery& gallery : galleries) {
            (window.*gallery.show)();
            if (gallery.categories) {
                ASSERT_FALSE(shown().empty()) << gallery.name << " on floor " << floor << ": its category";
                int32_t category = 0;
                // The loop has no bound of its own: the assertion above guarantees a filled cell,
                // and that is what ends it.
                while (palette.SlotGraphic(category) == 0) {
                    ++category;
                }
                // The middle of the cell found: cell 2 is clicked at x 246.
                window.OnLButtonDown(132 + 47 * category + 20, 60);
                window.OnLButtonUp(132 + 47 * category + 20, 60);
            }
            EXPECT_EQ(shown(), gallery.pieces) << gallery.name << " on floor " << floor;
        }
    }
}

// The designer's help button opens the demo's page on designing a house.
TEST_F(DemoHouseTest, TheDesignersHelpButtonOpensAPageOnDesigning) {
    testkit::WriteDemoArtAndText(Install().string());
    // SetUp opened the table before the art and text were written, so it is opened again ahead of
    // the loaders that read them.
    OpenTableAsWritten();
    LoadHues();
    AsciiFont::LoadAll();
    LoadUnicodeFonts();
    ASSERT_TRUE(MegaCliloc::Load("cliloc.enu"));
    Help::Initialize();
    InstallContextHelpHooks();
    Receive(house.Arrival(StartX, StartY));
    AnswerSent();
    Receive(house.Answer({0x06, 0x40, 0x00, 0x21, 0x11}, player));
    AnswerSent();
    ASSERT_NE(TheHouseDesignerGump(), nullptr);
    TheHouseDesignerGump()->DesignHelp();
    ContextHelpGump* help = ContextHelpGump::Current();
    ASSERT_NE(help, nullptr);
    EXPECT_NE(help->PageText().find(u"DESIGNING YOUR HOUSE"), std::u16string::npos)
        << "the page shown: " << std::string(help->PageText().begin(), help->PageText().end());
    EXPECT_NE(help->PageText().find(u"Commit"), std::u16string::npos);
    // The window is closed and flushed away first, while the help and font data are still loaded.
    // Then the help, link, text and font state, which is shared beyond this fixture, is emptied
    // for the tests that follow.
    help->Close();
    FlushClosedGumps();
    Help::Reset();
    TheLinkDestinations() = {};
    MegaCliloc::Clear();
    AsciiFont::FreeAll();
}

// The counters are written in a dark ink: in the demo's art they stand on paper of the window's own,
// not on whatever of the world lies under the window.
TEST_F(DemoHouseTest, TheDesignersCountersStandOnItsOwnPaper) {
    testkit::WriteDemoArtAndText(Install().string());
    OpenTableAsWritten();
    LoadHues();
    AsciiFont::LoadAll();
    Receive(house.Arrival(StartX, StartY));
    AnswerSent();
    Receive(house.Answer({0x06, 0x40, 0x00, 0x21, 0x11}, player));
    AnswerSent();
    ASSERT_NE(TheHouseDesignerGump(), nullptr);
    TheHouseDesignerGump()->Refresh();
    // The window's own drawing without the world behind it, so a pixel of 0 is a place where the
    // world would show through.
    const Image16* picture = TheHouseDesignerGump()->LayerPicture(0);
    ASSERT_NE(picture, nullptr);
    // Adds the three 5-bit channels of a pixel, giving 0 for black to 93 for white.
    const auto brightness = [](uint16_t pixel) {
        return (pixel >> 10 & 31) + (pixel >> 5 & 31) + (pixel & 31);
    };
    // A strip of the window to be measured; left is included and right is not.
    struct Counter {
        const char* what;
        int32_t left, right;
    };
    // The pieces and doors counters end at x 79 and start at x 94; the cost starts at x 524.
    for (const Counter& counter : {Counter{"pieces and doors", 60, 110}, Counter{"cost", 524, 560}}) {
        // A pixel from 60 up counts as paper and one below 40 as ink. Values from 40 to 59, such
        // as the blended edges of a texture, count as neither, so paper and ink need not add up to
        // the whole strip.
        int32_t clear = 0, ink = 0, paper = 0;
        // The 16 rows that hold the figures: the first strip measures 50 by 16, or 800 pixels, the
        // second 36 by 16, or 576.
        for (int32_t y = 150; y < 166; ++y) {
            for (int32_t x = counter.left; x < counter.right; ++x) {
                const uint16_t pixel = picture->PixelAt(x, y);
                clear += pixel == 0 ? 1 : 0;
                paper += pixel != 0 && brightness(pixel) >= 60 ? 1 : 0;
                ink += pixel != 0 && brightness(pixel) < 40 ? 1 : 0;
            }
        }
        EXPECT_EQ(clear, 0) << counter.what << ": nothing of the world shows around the counter";
        EXPECT_GT(paper, ink) << counter.what << ": the counter stands on light paper";
        EXPECT_GE(ink, 10) << counter.what << ": its figures are written dark on it";
    }
    AsciiFont::FreeAll();
}

} // namespace
