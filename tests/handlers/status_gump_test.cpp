/*
 * Drives the status windows, both the full window and the small bar, from end to end: server
 * packets go through the packet handlers, mouse and key events go straight to a window, and
 * results are read from drawn pixels, window state and the bytes sent. StatusWindows builds a data
 * folder of plainly coloured art, so a pixel's colour tells what painted it. StatusGroups adds
 * four bars for snapping and group moves, and DemoStatusWindow loads the demo art to check layout
 * and tooltips. Windows are tied to mobiles by serial, so tests delete and recreate mobiles under
 * open windows.
 */
#include "tests/world/world_fixture.h"

#include "core/stub_trace.h"
#include "display/cursor.h"
#include "display/display_geometry.h"
#include "gfx/painter.h"
#include "handlers/mobile_handlers.h"
#include "net/builders/action_builders.h"
#include "net/network_state.h"
#include "net/packet_fields.h"
#include "net/wire_order.h"
#include "platform/display.h"
#include "platform/events.h"
#include "platform/headless/headless_display.h"
#include "resources/account_features.h"
#include "resources/ascii_font.h"
#include "resources/cliloc.h"
#include "resources/data_file.h"
#include "resources/data_file_paths.h"
#include "resources/hd_cache.h"
#include "resources/hue_table.h"
#include "resources/hues.h"
#include "resources/resources_hooks_install.h"
#include "settings/options.h"
#include "testkit/data_file_set.h"
#include "testkit/demo_art_and_text.h"
#include "testkit/demo_containers.h"
#include "testkit/demo_status.h"
#include "testkit/fonts_writer.h"
#include "testkit/gump_art_writer.h"
#include "testkit/index_writer.h"
#include "testkit/message_boxes.h"
#include "testkit/server_protocol.h"
#include "testkit/temp_install.h"
#include "testkit/test_mobiles.h"
#include "testkit/world_packets.h"
#include "ui/button.h"
#include "ui/gump_list.h"
#include "ui/gump_manager.h"
#include "ui/input_control.h"
#include "ui/key_codes.h"
#include "ui/ui_hooks_install.h"
#include "view/game_area_gump.h"
#include "view/world_actions.h"
#include "windows/character/status_gump.h"
#include "windows/desktop/play_windows.h"
#include "windows/desktop/windows_hooks_install.h"
#include "windows/server/extended_command_windows.h"
#include "world/mobile.h"
#include "world/party_roster.h"
#include "world/play_state.h"
#include "world/player_mobile.h"
#include "world/player_services.h"
#include "world/player_session.h"
#include "world/terrain_services.h"
#include "world/world_model.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr uint32_t PlayerSerial = 0x10;
// The four colours differ from each other and from 0, the value of an undrawn pixel, so one pixel
// is enough to tell background, empty bar, filled bar and text apart.
constexpr uint16_t FullColour = 0x0421;
constexpr uint16_t BarColour = 0x001F;
constexpr uint16_t BackgroundColour = 0x7C00;
constexpr uint16_t TextColour = 0x7FFF;

// Status windows over our own art: the full window and the bars in plain colours, and block fonts
// whose glyphs are solid rectangles.
class StatusWindows : public WorldFixture {
  protected:
    // Builds the environment from the bottom up: display, command line, data files, hues and
    // fonts, hooks, and last the connection and the player. The art has to be on disk before
    // DataFile::Init and the cache start, and the player has to exist before it can be placed.
    void SetUp() override {
        WorldFixture::SetUp();
        platform::InstallDisplay(std::make_unique<platform::HeadlessDisplay>());
        arguments_ = {"qx", "-r", Install().string()};
        // The pointers are taken only after the argument list is complete, since growing the
        // vector could move the strings and leave earlier pointers dangling.
        for (std::string& argument : arguments_) {
            pointers_.push_back(argument.data());
        }
        SetCommandLineArguments(static_cast<int>(pointers_.size()), pointers_.data());
        InstallResourcesHooks();
        std::filesystem::create_directories(Install());
        testkit::WriteRequiredDataFiles(Install());
        WriteArt();
        DataFile::Init();
        CDHDCache::Reset();
        CDHDCache::Init();
        // With every hue entry white, whatever is drawn through a hue comes out as TextColour,
        // while unhued art keeps its own colour. Later tests use this to tell a hued bar from an
        // unhued one.
        for (HueEntry& entry : HueTable()) {
            entry.colours.fill(TextColour);
        }
        // The glyphs are written in 0x3DEF, not in TextColour, so a white pixel in a picture also
        // shows that the text went through a hue.
        for (const int32_t font : {1, 3}) {
            const std::vector<uint8_t> glyphs =
                testkit::EncodeAsciiFontGlyphs(testkit::BlockAsciiFont(4, 6, 0x3DEF));
            size_t position = 0;
            AsciiFont::ReplaceSlot(font, AsciiFont::ReadGlyphs(glyphs, position));
        }
        InstallUiHooks();
        InstallWindowsHooks();
        CreateMainConnection();
        ThePlayerSession().PlayerSerial = PlayerSerial;
        TerrainCentre() = {100, 100, 0};
        ASSERT_TRUE(CreatePlayerMobile(PlayerSerial));
        ThePlayer()->PlaceAt(100, 100, 0);
        // New windows open around the pointer, so a fixed pointer gives fixed positions: a bar of
        // 150 x 56 opens at 300 - 75, 200 - 28, which is (225, 172).
        MoveCursorImage(300, 200);
    }

    // The base fixture is torn down first, while the art cache and data files are still there. The
    // command line is cleared at the end because its pointers refer to strings owned by this
    // fixture.
    void TearDown() override {
        WorldFixture::TearDown();
        CDHDCache::Shutdown();
        DataFile::Shutdown();
        SetCommandLineArguments(0, nullptr);
    }

    std::filesystem::path Install() const { return temp_.Path() / "install"; }

    // Writes each gump as one solid colour. The sizes matter as much as the colours: tests expect
    // a full window made from 420 x 180 art, bars of 150 x 56 and strips exactly
    // StatusGump::BarWidth, 109 pixels, wide.
    void WriteArt() {
        testkit::IndexWriter gumps;
        const auto add = [&](int32_t id, int width, int height, uint16_t colour) {
            testkit::AddGumpArt(gumps, id, width, height,
                                std::vector<uint16_t>(static_cast<size_t>(width * height), colour));
        };
        add(10860, 420, 180, FullColour);
        for (const int32_t bar : {2051, 2052, 2055}) {
            add(bar, 150, 56, FullColour);
        }
        // Two strips in the background colour stand for the empty part of a bar; the four after
        // them, in BarColour, are laid over them for the filled part.
        add(2053, 109, 11, BackgroundColour);
        add(40, 109, 11, BackgroundColour);
        for (const int32_t bar : {2054, 2056, 2057, 41}) {
            add(bar, 109, 11, BarColour);
        }
        for (const int32_t art : {2435, 2437, 2092, 2360, 2361, 2362}) {
            add(art, 10, 10, FullColour);
        }
        gumps.Write(Install() / "gumpidx.mul", Install() / "gumpart.mul");
    }

    // Links the new window into the gump list, which is where FindStatusGumpBySerial and
    // OpenStatusWindows look for it. No test deletes the returned pointer; a window goes by being
    // closed and then flushed.
    static StatusGump* Open(Mobile* mobile, bool asBar) {
        auto* window = new StatusGump(mobile, asBar);
        window->Link(nullptr);
        return window;
    }

    // Takes the packet by value because the length field is converted in place before the handler
    // reads it. A failed assertion here ends only this helper, and the calling test runs on.
    static void Feed(std::vector<uint8_t> packet,
                     PacketStatus (*handler)(PacketReader&) = HandleStatusPacket) {
        // Only packets of variable length carry a length field; converting those bytes in a
        // fixed-size packet would damage its data.
        if (testkit::ServerIsVariable(packet[0])) {
            LengthFieldToHostOrder(packet.data());
        }
        PacketReader reader(packet);
        ASSERT_EQ(handler(reader), PacketStatus::Handled);
    }

    // The bytes sent since the last call.
    std::vector<uint8_t> TakeSent() {
        std::vector<uint8_t> all = SentBytes();
        // The start is clamped to the size of the log, so if the log has become shorter than what
        // was already seen the result is empty instead of an invalid range.
        std::vector<uint8_t> fresh(all.begin() + static_cast<ptrdiff_t>(std::min(seen_, all.size())),
                                   all.end());
        seen_ = all.size();
        return fresh;
    }

    // Counts the messages telling the server that a status window closed. The pattern is 0xBF, the
    // length 9 and the subcommand 0x0C as big-endian 16-bit values, then the serial, high byte
    // first: 0x100 becomes 00 00 01 00.
    static size_t CountCloseRequests(const std::vector<uint8_t>& sent, uint32_t serial) {
        const std::vector<uint8_t> request{0xBF,
                                           0x00,
                                           0x09,
                                           0x00,
                                           0x0C,
                                           static_cast<uint8_t>(serial >> 24),
                                           static_cast<uint8_t>(serial >> 16),
                                           static_cast<uint8_t>(serial >> 8),
                                           static_cast<uint8_t>(serial)};
        size_t count = 0;
        // The search goes on one byte after each match, so requests that directly follow each
        // other are all counted. The increment is reached only after a match, so it never moves
        // past the end.
        for (auto at = sent.begin();
             (at = std::search(at, sent.end(), request.begin(), request.end())) != sent.end(); ++at) {
            ++count;
        }
        return count;
    }

    // The window drawn alone onto a cleared screen.
    static Image16 Picture(StatusGump& window) {
        Image16 screen;
        screen.width = 640;
        screen.height = 480;
        // Zero marks a pixel that nothing was drawn on. The window paints at its own screen
        // position, so callers add Left() and Top() to a coordinate inside the window.
        screen.pixels.assign(640 * 480, 0);
        Painter painter(screen.View());
        window.Draw(painter);
        return screen;
    }

    // How many pixels of a bar of another mobile are filled, read off the screen.
    static int32_t DrawnHitsWidth(StatusGump& window) {
        const Image16 picture = Picture(window);
        int32_t width = 0;
        // Walks right from column 34 along row 40 until the colour changes, and stops at the full
        // width even when the bar is filled to the end. Hits of 35 out of 50 give 76.
        while (width < StatusGump::BarWidth &&
               picture.PixelAt(window.Left() + 34 + width, window.Top() + 40) == BarColour) {
            ++width;
        }
        return width;
    }

    static size_t OpenStatusWindows() {
        size_t count = 0;
        for (Gump* gump = GumpList().front; gump != nullptr; gump = gump->NextSibling()) {
            // A closed window can still be linked in the list until FlushClosedGumps runs, so it
            // has to be skipped by its flag.
            count += gump->Is(StatusGump::kKind) && !gump->IsClosed() ? 1 : 0;
        }
        return count;
    }

  private:
    testkit::TempInstall temp_;
    // Both vectors are members because the command line is handed over as raw pointers into them;
    // they have to live until TearDown clears it.
    std::vector<std::string> arguments_;
    std::vector<char*> pointers_;
    size_t seen_ = 0;
};

TEST_F(StatusWindows, SlotsGoToPartyMembersAndOthersButNotToThePlayerAlone) {
    const auto& slots = StatusBarSlots::Table();
    // The second argument says whether the serial is in the party, the third whether it is the
    // player. Party members get slots from 0 up, others from 10 up, and -1 means no slot.
    EXPECT_EQ(StatusBarSlots::Assign(PlayerSerial, false, true), -1) << "the player outside a party";
    EXPECT_EQ(StatusBarSlots::Assign(0x20, false, false), 10);
    EXPECT_EQ(StatusBarSlots::Assign(0x20, false, false), 10) << "a serial keeps its slot";
    EXPECT_EQ(StatusBarSlots::Assign(0x21, true, false), 0);
    EXPECT_EQ(StatusBarSlots::Assign(PlayerSerial, true, true), 1) << "the player in a party";

    // A member whose bar opened before the party moves over and frees the other slot.
    EXPECT_TRUE(StatusBarSlots::MoveToPartySlot(0x20));
    EXPECT_EQ(slots[2], 0x20u);
    EXPECT_EQ(slots[10], 0u);
    EXPECT_FALSE(StatusBarSlots::MoveToPartySlot(0x20)) << "only from a non-party slot";
    EXPECT_FALSE(StatusBarSlots::MoveToPartySlot(0)) << "never the free serial";

    // With slots 0 to 2 in use, the seven serials 0x30 to 0x36 fill slots 3 to 9, and the party
    // part of the table is full.
    for (uint32_t serial = 0x30; serial < 0x37; ++serial) {
        StatusBarSlots::Assign(serial, true, false);
    }
    EXPECT_EQ(StatusBarSlots::Assign(0x40, true, false), -1) << "no party slot left";
    StatusBarSlots::Assign(0x50, false, false);
    EXPECT_FALSE(StatusBarSlots::MoveToPartySlot(0x50)) << "no free party slot to move to";
}

TEST_F(StatusWindows, TheEleventhBarOfOthersTakesTheFirstSlotAndClosesItsWindowsOnce) {
    std::vector<Mobile*> mobiles;
    // Ten mobiles, 0x100 to 0x109, fill every slot for others, 10 to 19. The extra window opened
    // for the first of them below shares its slot, which makes eleven windows on ten slots.
    for (uint32_t serial = 0x100; serial < 0x10A; ++serial) {
        mobiles.push_back(testkit::AddTestMobile(serial));
        Open(mobiles.back(), true);
    }
    Open(mobiles.front(), true);
    TakeSent();
    StubCalls().clear();
    EXPECT_EQ(OpenStatusWindows(), 11u);

    Mobile* newcomer = testkit::AddTestMobile(0x200);
    // With no slot free, the newcomer takes over slot 10 from 0x100, and that mobile's windows
    // close. Eleven windows less two plus the new one leave ten.
    StatusGump* window = Open(newcomer, true);
    FlushClosedGumps();
    EXPECT_EQ(StatusBarSlots::Table()[10], 0x200u);
    EXPECT_EQ(FindStatusGumpBySerial(0x100), nullptr) << "both windows of the first mobile close";
    EXPECT_EQ(FindStatusGumpBySerial(0x200), window);
    EXPECT_EQ(OpenStatusWindows(), 10u);
    EXPECT_EQ(CountCloseRequests(TakeSent(), 0x100), 1u) << "the server hears of it once";

    // Closing these two windows frees slots 11 and 12 at once, without a flush, and the next
    // serial takes the lower of them.
    for (StatusGump* other : {FindStatusGumpBySerial(0x101), FindStatusGumpBySerial(0x102)}) {
        ASSERT_NE(other, nullptr);
        other->Close();
    }
    EXPECT_EQ(StatusBarSlots::Assign(0x300, false, false), 11) << "a freed slot is taken before any reuse";
}

TEST_F(StatusWindows, ASecondWindowOfAMobileKeepsTheSlotUntilTheLastOneCloses) {
    Mobile* guard = testkit::AddTestMobile(0x20);
    StatusGump* first = Open(guard, true);
    StatusGump* second = Open(guard, true);
    EXPECT_EQ(StatusBarSlots::Table()[10], 0x20u);
    EXPECT_EQ(StatusBarSlots::Table()[11], 0u) << "both windows share one slot";
    TakeSent();

    // Releasing the right button closes the window. As another window still shows the same mobile,
    // the slot stays and the server is told nothing; only the last window to close does both.
    first->OnRButtonUp(5, 5);
    FlushClosedGumps();
    EXPECT_EQ(CountCloseRequests(TakeSent(), 0x20), 0u);
    EXPECT_EQ(StatusBarSlots::Table()[10], 0x20u) << "the second window still shows the mobile";
    EXPECT_EQ(FindStatusGumpBySerial(0x20), second);
    EXPECT_TRUE(HasStatusWindow(guard));

    second->OnRButtonUp(5, 5);
    FlushClosedGumps();
    EXPECT_EQ(CountCloseRequests(TakeSent(), 0x20), 1u);
    EXPECT_EQ(StatusBarSlots::Table()[10], 0u);
    EXPECT_FALSE(HasStatusWindow(guard));
}

TEST_F(StatusWindows, AWindowOutlivesItsMobileAndFindsItAgainBySerial) {
    Mobile* guard = testkit::AddTestMobile(0x20);
    Feed(testkit::StatusPacket({.serial = 0x20, .name = "Guard", .hits = 35, .maxHits = 50}));
    StatusGump* window = Open(guard, true);
    EXPECT_EQ(window->LiveMobile(), guard);
    // The window keeps its own copy of the status, so it stays open and findable by serial after
    // the mobile is gone; only LiveMobile turns null.
    delete guard;
    EXPECT_EQ(window->LiveMobile(), nullptr);
    window->Redraw(true, true, true, true);
    EXPECT_EQ(FindStatusGumpBySerial(0x20), window);
    const Image16 away = Picture(*window);
    EXPECT_EQ(away.PixelAt(window->Left() + 34, window->Top() + 40), BackgroundColour)
        << "an empty bar while out of range";
    TakeSent();

    Mobile* back = testkit::AddTestMobile(0x20);
    back->hits = 50;
    back->maxHits = 50;
    // The redraw names the new mobile, yet it reaches the old window because windows are looked up
    // by serial. Finding its mobile again also makes the window ask for a fresh status.
    RedrawStatusWindows(back, false, true, false, false);
    EXPECT_EQ(window->LiveMobile(), back);
    // The status request is 0x34, four filler bytes, the request type 4 and the serial, high byte
    // first. It is searched for because other bytes may surround it.
    const std::vector<uint8_t> request{0x34, 0xED, 0xED, 0xED, 0xED, 4, 0, 0, 0, 0x20};
    const std::vector<uint8_t> sent = TakeSent();
    EXPECT_NE(std::search(sent.begin(), sent.end(), request.begin(), request.end()), sent.end())
        << "its status is asked for again";
}

TEST_F(StatusWindows, BarWidthsFollowCurrentOverMaximum) {
    struct Case {
        int32_t current, maximum, width;
    };
    // The width is 109 * current / maximum with the fraction dropped: 25 of 50 is 54.5 and gives
    // 54, 35 of 50 is 76.3 and gives 76. Values outside the range are held between 0 and 109, and
    // a maximum of zero gives a full bar instead of a division by zero.
    for (const Case& c : {Case{0, 50, 0}, Case{25, 50, 54}, Case{35, 50, 76}, Case{50, 50, 109},
                          Case{70, 50, 109}, Case{10, 0, 109}, Case{-5, 50, 0}, Case{65535, 65535, 109}}) {
        EXPECT_EQ(StatusGump::FilledWidth(StatusGump::BarWidth, c.current, c.maximum), c.width)
            << c.current << "/" << c.maximum;
    }
}

TEST_F(StatusWindows, TooltipsOfTheFullWindowByRegion) {
    struct Case {
        int32_t x, y, id;
    };
    // The points sit on the edges of the regions. Columns 56 and 121 still answer while 55 and 122
    // do not, and the same goes for 330 against 331 and 382 against 383. The other zero cases fall
    // in the gaps between rows or above them; 0 means no tooltip.
    for (const Case& c :
         {Case{56, 69, 1061146}, Case{121, 123, 1061147}, Case{100, 130, 1061148}, Case{150, 80, 1061149},
          Case{200, 100, 1061153}, Case{330, 151, 1061157}, Case{340, 70, 1061158}, Case{340, 100, 1061159},
          Case{382, 140, 1061162}, Case{55, 80, 0}, Case{122, 80, 0}, Case{100, 96, 0}, Case{331, 80, 0},
          Case{383, 80, 0}, Case{100, 40, 0}, Case{340, 90, 0}}) {
        EXPECT_EQ(StatusGump::TooltipAt(c.x, c.y), c.id) << c.x << "," << c.y;
    }
}

TEST_F(StatusWindows, TheGuardsBarShowsItsHitsAndName) {
    Mobile* guard = testkit::AddTestMobile(0x20);
    guard->notoriety = 3;
    Feed(testkit::StatusPacket({.serial = 0x20, .name = "Guard", .hits = 35, .maxHits = 50}));
    StatusGump* window = Open(guard, true);
    ASSERT_TRUE(window->IsMinimised());
    EXPECT_EQ(window->ShownWidth(), 150);
    const Image16 picture = Picture(*window);
    const int32_t left = window->Left(), top = window->Top();
    // The filled part is 76 pixels, so the last filled column is 34 + 75 and the first empty one
    // is 34 + 76. Checking both sides catches an error of one pixel.
    const int32_t filled = StatusGump::FilledWidth(StatusGump::BarWidth, 35, 50);
    EXPECT_EQ(picture.PixelAt(left + 34, top + 40), BarColour);
    EXPECT_EQ(picture.PixelAt(left + 34 + filled - 1, top + 40), BarColour);
    EXPECT_EQ(picture.PixelAt(left + 34 + filled, top + 40), BackgroundColour);
    EXPECT_EQ(picture.PixelAt(left + 5, top + 5), FullColour) << "the bar's own background";
    int32_t baseline = 0;
    // The height of the name's row depends on the font, so the baseline is measured first and the
    // probe placed from it instead of at a fixed row.
    AsciiFont::MeasureText(1, "Aq", nullptr, nullptr, &baseline);
    EXPECT_EQ(picture.PixelAt(left + 17, top + baseline + 13), TextColour) << "the name in font 1";
    EXPECT_EQ(picture.PixelAt(left + 5, top + 100), 0) << "nothing of the full window below the bar";

    // The maximum comes before the current value in this helper, so these are 60 hits out of 50.
    // Column 34 + 108 is the last of the 109, which shows the bar is full.
    Feed(testkit::HitsPacket(0xA1, 0x20, 50, 60), HandleHitsPacket);
    EXPECT_EQ(Picture(*window).PixelAt(left + 34 + 108, top + 40), BarColour) << "hits above maximum fill it";
    Feed(testkit::HitsPacket(0xA1, 0x20, 50, 0), HandleHitsPacket);
    EXPECT_EQ(Picture(*window).PixelAt(left + 34, top + 40), BackgroundColour) << "no hits, an empty bar";
}

TEST_F(StatusWindows, TheBarShowsTheHitsOfEachStatusAndHitsPacketThatArrives) {
    Mobile* guard = testkit::AddTestMobile(0x20);
    guard->notoriety = 3;
    ThePlayState().StatusSerial = 0;
    StatusGump* window = Open(guard, true);
    struct Step {
        const char* packet;
        std::vector<uint8_t> bytes;
        PacketStatus (*handler)(PacketReader&);
        int32_t filled;
    };
    // The steps run on one window and build on each other. The widths follow from 109 * hits / 50:
    // 35 gives 76, 20 gives 43 and 10 gives 21. The mana packet has to leave the 21 of the step
    // before it.
    const std::vector<Step> steps = {
        {"a short status with only the hits",
         testkit::StatusPacket({.serial = 0x20, .name = "Guard", .hits = 35, .maxHits = 50, .version = 0}),
         HandleStatusPacket, 76},
        {"a hits packet", testkit::HitsPacket(0xA1, 0x20, 50, 20), HandleHitsPacket, 43},
        {"a full status", testkit::StatusPacket({.serial = 0x20, .name = "Guard", .hits = 10, .maxHits = 50}),
         HandleStatusPacket, 21},
        {"a mana packet leaves the hits", testkit::HitsPacket(0xA2, 0x20, 10, 1), HandleManaPacket, 21},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.packet);
        Feed(step.bytes, step.handler);
        EXPECT_EQ(DrawnHitsWidth(*window), step.filled);
        EXPECT_EQ(StatusRecordName(window->Info()), "Guard");
    }
    EXPECT_EQ(window->Info().mana, 1) << "the mana packet reaches the window's record";
    EXPECT_EQ(window->Info().maxMana, 10);
}

TEST_F(StatusWindows, ARedrawRepaintsOnlyWhenSomethingChanged) {
    Mobile* guard = testkit::AddTestMobile(0x20);
    guard->notoriety = 3;
    Feed(testkit::StatusPacket({.serial = 0x20, .name = "Guard", .hits = 35, .maxHits = 50}));
    StatusGump* window = Open(guard, true);
    ASSERT_EQ(DrawnHitsWidth(*window), 76);
    // Each row first changes the hits in the window's record and then redraws with the given
    // flags. Any one flag repaints the whole bar from the record, so a changed name also shows the
    // new hits: 10 of 50 gives 21. Without a flag the old picture stays, 76 in the first row and
    // 109 in the last.
    struct Case {
        const char* changed;
        bool name, hits, mana, stamina;
        int32_t hitsNow;
        int32_t filled;
    } cases[] = {
        {"nothing", false, false, false, false, 10, 76},
        {"the name", true, false, false, false, 10, 21},
        {"the hits", false, true, false, false, 25, 54},
        {"the mana", false, false, true, false, 35, 76},
        {"the stamina", false, false, false, true, 50, 109},
        {"nothing again", false, false, false, false, 0, 109},
    };
    for (const Case& c : cases) {
        window->SetVital(StatusVital::Hits, c.hitsNow, 50);
        window->Redraw(c.name, c.hits, c.mana, c.stamina);
        EXPECT_EQ(DrawnHitsWidth(*window), c.filled) << c.changed;
    }
}

TEST_F(StatusWindows, AWindowOpensAroundThePointerWithItsFarEdgesInsideTheGameArea) {
    struct Case {
        const char* edge;
        bool asBar;
        Point pointer;
        Point expected;
    };
    Mobile* guard = testkit::AddTestMobile(0x20);
    const int32_t right = TheDisplayGeometry().GameAreaSize.width - 1,
                  bottom = TheDisplayGeometry().GameAreaSize.height - 1;
    // Around the pointer means half the bar's size to the left and up, 75 and 28. At the far
    // corner the window is pushed back until its far edge is one short of the last pixel, and at
    // the near corner it stops at 0 instead of going negative.
    const std::vector<Case> cases = {
        {"a bar around the pointer", true, {300, 200}, {300 - 75, 200 - 28}},
        {"a bar at the far corner", true, {right, bottom}, {right - 1 - 150, bottom - 1 - 56}},
        {"a bar at the near corner", true, {0, 0}, {0, 0}},
        {"the full window at the far corner", false, {right, bottom}, {right - 1 - 424, bottom - 1 - 180}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.edge);
        MoveCursorImage(c.pointer.x, c.pointer.y);
        StatusGump* window = Open(c.asBar ? guard : static_cast<Mobile*>(ThePlayer()), c.asBar);
        EXPECT_EQ(window->Left(), c.expected.x);
        EXPECT_EQ(window->Top(), c.expected.y);
        EXPECT_LT(window->Left() + window->ShownWidth(), right);
        EXPECT_LT(window->Top() + window->ShownHeight(), bottom);
        // The window is closed and flushed in each round, so the next one starts without a window
        // left over for the same mobile.
        window->Close();
        FlushClosedGumps();
    }
}

TEST_F(StatusWindows, ABarHeldAtItsCentreFollowsThePointer) {
    StatusGump* bar = Open(testkit::AddTestMobile(0x20), true);
    bar->MoveTo(100, 100, false);
    bar->OnMouseDrag(95, 38);
    EXPECT_EQ(bar->Left(), 100) << "not held, it stays";
    bar->HoldAtBarCentre();
    // The bar is held at (75, 28), its centre. A pointer at (95, 38) inside the bar is 20 and 10
    // further, so the bar moves from (100, 100) to (120, 110).
    bar->OnMouseDrag(95, 38);
    EXPECT_EQ(bar->Left(), 120);
    EXPECT_EQ(bar->Top(), 110);
}

TEST_F(StatusWindows, DoubleClickingAnotherMobilesBarUsesItOnlyWithTheWorldView) {
    Mobile* guard = testkit::AddTestMobile(0x20);
    StatusGump* bar = Open(guard, true);
    const auto doubleClick = [&] {
        // Bytes from opening the bar or an earlier attempt are dropped first, so the result holds
        // only what the two clicks send.
        TakeSent();
        for (int click = 0; click < 2; ++click) {
            bar->OnLButtonDown(10, 10);
            bar->OnLButtonUp(10, 10);
        }
        return TakeSent();
    };
    EXPECT_TRUE(doubleClick().empty()) << "without the world view nothing happens";
    CreateGameAreaGump();
    ASSERT_NE(TheGameAreaGump(), nullptr);
    EXPECT_EQ(doubleClick(), (std::vector<uint8_t>{0x06, 0, 0, 0, 0x20}));
}

TEST_F(StatusWindows, APartySpellWithoutTheMobileAnswersWithNoObjectOnceTheBarIsShown) {
    Mobile* friendly = testkit::AddTestMobile(0x20);
    // The party has to be filled before the window opens, since that is when the bar is given its
    // party form.
    TheParty().members[0].serial = PlayerSerial;
    TheParty().members[1].serial = 0x20;
    StatusGump* bar = Open(friendly, true);
    // The command only starts the spell and remembers that its target is owed. The answer is given
    // later from Animate, once targeting is active and the bar is visible, and by then the mobile
    // has been deleted.
    bar->OnCommand(0);
    delete friendly;
    TakeSent();
    ThePlayerSession().TargetingActive = true;
    bar->SetVisible(false);
    bar->Animate();
    EXPECT_TRUE(TakeSent().empty()) << "a hidden bar waits";
    bar->SetVisible(true);
    bar->Animate();
    ThePlayerSession().TargetingActive = false;
    const std::vector<uint8_t> sent = TakeSent();
    ASSERT_GE(sent.size(), 19u);
    EXPECT_EQ(sent[0], 0x6C);
    EXPECT_EQ(sent[1], 0) << "an object answer";
    // Bytes 7 to 14 of the target answer hold the serial, x and y. All eight being zero means an
    // answer naming no object, which the server gets in place of a cancel.
    EXPECT_EQ(std::vector<uint8_t>(sent.begin() + 7, sent.begin() + 15), std::vector<uint8_t>(8, 0))
        << "serial 0 at 0, 0 rather than a cancel";
}

TEST_F(StatusWindows, ABarTurnedIntoAPartyBarStaysOnScreen) {
    Mobile* friendly = testkit::AddTestMobile(0x20);
    StatusGump* bar = Open(friendly, true);
    // The bar is put 40 pixels beyond the far corner of the game area, so it can pass only if
    // turning it into a party bar moves it back inside.
    bar->MoveTo(TheDisplayGeometry().GameAreaSize.width + 40, TheDisplayGeometry().GameAreaSize.height + 40,
                false);
    TheParty().members[0].serial = PlayerSerial;
    TheParty().members[1].serial = 0x20;
    TurnStatusWindowIntoPartyBar(friendly);
    EXPECT_LE(bar->Left() + bar->ShownWidth(), TheDisplayGeometry().GameAreaSize.width);
    EXPECT_LE(bar->Top() + bar->ShownHeight(), TheDisplayGeometry().GameAreaSize.height);
}

TEST_F(StatusWindows, ThePlayersFullWindowShowsItsValuesAndNegativeResistancesFurtherLeft) {
    ThePlayer()->hits = 40;
    ThePlayer()->maxHits = 60;
    Feed(testkit::StatusPacket({.serial = PlayerSerial,
                                .name = "Rowan",
                                .hits = 40,
                                .maxHits = 60,
                                .strength = 55,
                                .dexterity = 40,
                                .intelligence = 25,
                                .gold = 1234}));
    StatusGump* window = Open(ThePlayer(), false);
    ASSERT_FALSE(window->IsMinimised());
    EXPECT_EQ(window->Width(), 424) << "the width rounds up to a multiple of 8";
    // Redraws the whole window for each probe, so every answer reflects its current contents.
    const auto textAt = [&](int32_t x, int32_t y) {
        return Picture(*window).PixelAt(window->Left() + x, window->Top() + y) == TextColour;
    };
    EXPECT_TRUE(textAt(89, 87)) << "strength";
    EXPECT_TRUE(textAt(281, 115)) << "gold";
    EXPECT_FALSE(textAt(60, 160));

    StatusRecord info = window->Info();
    const auto resistanceLeft = [&](int16_t armour) {
        // The armour value is stored as an unsigned 16-bit number, so -5 goes in as 0xFFFB and the
        // window has to read it back as signed.
        info.afterGold[1] = static_cast<uint16_t>(armour);
        window->SetInfo(info);
        window->Redraw(true, true, true, true);
        const Image16 picture = Picture(*window);
        // Scanning column by column finds the leftmost text pixel whatever row it is on. The
        // figure 5 starts at 355; with its minus sign it starts 7 pixels earlier, at 348.
        for (int32_t x = 340; x < 370; ++x) {
            for (int32_t y = 70; y < 90; ++y) {
                if (picture.PixelAt(window->Left() + x, window->Top() + y) == TextColour) {
                    return x;
                }
            }
        }
        return -1;
    };
    EXPECT_EQ(resistanceLeft(5), 355);
    EXPECT_EQ(resistanceLeft(-5), 348);

    // The rule between a current value and its maximum starts at 145 for hits and 215 for weight.
    const Image16 picture = Picture(*window);
    // Looks for the first text pixel two rows above the given y, within twelve columns, and gives
    // -1 if there is none. The search starts 7 columns before the expected place, so a rule drawn
    // too far left is noticed.
    const auto ruleLeft = [&](int32_t fromX, int32_t y) {
        for (int32_t x = fromX; x < fromX + 12; ++x) {
            if (picture.PixelAt(window->Left() + x, window->Top() + y - 2) == TextColour) {
                return x;
            }
        }
        return -1;
    };
    EXPECT_EQ(ruleLeft(138, 83), 145) << "hits";
    EXPECT_EQ(ruleLeft(208, 139), 215) << "weight";
}

TEST_F(StatusWindows, HostileValuesStayInsideTheWindow) {
    Mobile* guard = testkit::AddTestMobile(0x20);
    // A name filling its whole field, huge values and lock states past the three known ones.
    Feed(testkit::StatusPacket({.serial = 0x20,
                                .name = std::string(40, 'W'),
                                .hits = 65535,
                                .maxHits = 1,
                                .strength = 65535,
                                .stamina = 65535,
                                .maxStamina = 0}));
    StatusGump* window = Open(guard, false);
    // The name field holds 30 characters, so a name of 40 has to be cut to 29 with the terminator
    // at index 29. Without one, reading the name would run into the next field.
    EXPECT_EQ(std::find(window->Info().name.begin(), window->Info().name.end(), '\0') -
                  window->Info().name.begin(),
              29)
        << "the name ends inside its field";
    // The known lock states are 0, 1 and 2. Larger ones, here 7 and 255, are held at 2, while 1
    // passes unchanged.
    SetStatusStatLocks(guard, {7, 255, 1});
    EXPECT_EQ(window->LockState(0), 2);
    EXPECT_EQ(window->LockState(1), 2);
    EXPECT_EQ(window->LockState(2), 1);
    window->Redraw(true, true, true, true);
    (void)Picture(*window);
    // Two quick clicks on a full window that shows another mobile must not close it.
    window->OnLButtonDown(0, 0);
    window->OnLButtonUp(0, 0);
    window->OnLButtonDown(0, 0);
    window->OnLButtonUp(0, 0);
    EXPECT_FALSE(window->IsClosed());
}

TEST_F(StatusWindows, LockButtonsAppearWithTheServersStatesAndCycleOnAClick) {
    Feed(testkit::StatusPacket({.serial = PlayerSerial, .name = "Rowan", .hits = 1, .maxHits = 1}));
    StatusGump* window = Open(ThePlayer(), false);
    std::vector<Button*> locks;
    for (Gump* child = window->FirstChild(); child != nullptr; child = child->NextSibling()) {
        // The lock buttons are recognised by their column, 40. Each is inserted at the front,
        // which reverses the order of the child list and makes locks[0] the button of stat 0.
        if (auto* button = gump_cast<Button>(child); button != nullptr && button->Left() == 40) {
            locks.insert(locks.begin(), button);
        }
    }
    ASSERT_EQ(locks.size(), 3u);
    for (const Button* lock : locks) {
        EXPECT_FALSE(lock->IsVisible()) << "hidden until the server tells the states";
    }
    SetStatusStatLocks(ThePlayer(), {0, 1, 2});
    EXPECT_TRUE(locks[0]->IsVisible());
    EXPECT_EQ(locks[0]->ArtId(), 2435);
    EXPECT_EQ(locks[1]->ArtId(), 2437);
    EXPECT_EQ(locks[2]->ArtId(), 2092);
    TakeSent();

    struct Click {
        size_t stat;
        int32_t state;
        int32_t art;
    };
    // A click moves the state on by one, from 2 back to 0. Stats 1 and 2 start at 1 and 2, so they
    // go to 2 and 0, and the last click, on stat 2 again, goes on from 0 to 1.
    for (const Click& click : {Click{1, 2, 2092}, Click{2, 0, 2435}, Click{2, 1, 2437}}) {
        locks[click.stat]->OnLButtonDown(1, 1);
        locks[click.stat]->OnLButtonUp(1, 1);
        EXPECT_EQ(window->LockState(static_cast<int32_t>(click.stat)), click.state);
        EXPECT_EQ(locks[click.stat]->ArtId(), click.art);
        // Each click tells the server the new state: 0xBF, length 7, subcommand 0x1A, then the
        // stat and its state in one byte each.
        EXPECT_EQ(TakeSent(),
                  (std::vector<uint8_t>{0xBF, 0x00, 0x07, 0x00, 0x1A, static_cast<uint8_t>(click.stat),
                                        static_cast<uint8_t>(click.state)}));
    }
}

TEST_F(StatusWindows, DoubleClickingThePlayersBarRestoresTheFullWindow) {
    Feed(testkit::StatusPacket({.serial = PlayerSerial, .name = "Rowan", .hits = 1, .maxHits = 1}));
    StatusGump* window = Open(ThePlayer(), true);
    ASSERT_TRUE(window->IsMinimised());
    EXPECT_EQ(window->ShownWidth(), 150);
    // Two clicks in a row on the player's own bar count as a double click and bring back the full
    // window, 424 pixels wide in place of 150.
    window->OnLButtonDown(10, 10);
    window->OnLButtonUp(10, 10);
    window->OnLButtonDown(10, 10);
    window->OnLButtonUp(10, 10);
    EXPECT_FALSE(window->IsMinimised());
    EXPECT_EQ(window->ShownWidth(), 424);
}

TEST_F(StatusWindows, APartyMembersBarCastsAtItsMobileAndTurnsGreyOutOfRange) {
    Mobile* friendly = testkit::AddTestMobile(0x20);
    TheParty().members[0].serial = PlayerSerial;
    TheParty().members[1].serial = 0x20;
    Feed(testkit::StatusPacket(
        {.serial = 0x20, .name = "Ailis", .hits = 10, .maxHits = 20, .mana = 5, .maxMana = 10}));
    StatusGump* bar = Open(friendly, true);
    EXPECT_EQ(StatusBarSlots::Table()[0], 0x20u);
    const auto partyButtons = [bar] {
        size_t count = 0;
        for (Gump* child = bar->FirstChild(); child != nullptr; child = child->NextSibling()) {
            const Button* button = gump_cast<Button>(child);
            // The spell buttons of a party bar are the ones whose minimised state value is 1.
            // Closed buttons may still be linked, so they are not counted.
            count += button != nullptr && !button->IsClosed() && button->MinimisedStateValue() == 1 ? 1 : 0;
        }
        return count;
    };
    EXPECT_EQ(partyButtons(), 2u);
    const int32_t left = bar->Left(), top = bar->Top();
    Image16 picture = Picture(*bar);
    // Hits of 10 out of 20 fill 109 / 2 = 54 pixels, so offset 53 is the last filled one and 55
    // lies safely in the empty part. The hits strip keeps its art colour, whereas the mana strip
    // is drawn through a hue and comes out white here.
    EXPECT_EQ(picture.PixelAt(left + 34 + 53, top + 25), BarColour) << "hits, unhued";
    EXPECT_EQ(picture.PixelAt(left + 34 + 55, top + 25), BackgroundColour);
    EXPECT_EQ(picture.PixelAt(left + 34 + 10, top + 38), TextColour) << "mana, hued";

    TakeSent();
    bar->OnCommand(0);
    // The spell is cast first and the target cursor turned on by hand afterwards, the order in
    // which the server would answer. Animate then sends the target.
    ThePlayerSession().TargetingActive = true;
    bar->Animate();
    ThePlayerSession().TargetingActive = false;
    const std::vector<uint8_t> sent = TakeSent();
    bool answered = false;
    // The cast itself also sends bytes, so the target answer can start anywhere. The bound of 11
    // bytes keeps the last one read, the low byte of the serial, inside the buffer.
    for (size_t at = 0; at + 11 <= sent.size(); ++at) {
        answered = answered || (sent[at] == 0x6C && sent[at + 7] == 0 && sent[at + 8] == 0 &&
                                sent[at + 9] == 0 && sent[at + 10] == 0x20);
    }
    EXPECT_TRUE(answered) << "the spell's target is the bar's mobile";

    delete friendly;
    // Without a mobile the bar turns grey: the buttons close and all three strips are drawn full
    // width through a hue. Column 34 + 108 is their last one, so a white pixel there means full.
    bar->Redraw(true, true, true, true);
    FlushClosedGumps();
    EXPECT_EQ(partyButtons(), 0u) << "out of range, no spell buttons";
    picture = Picture(*bar);
    for (const int32_t y : {25, 38, 51}) {
        EXPECT_EQ(picture.PixelAt(left + 34 + 108, top + y), TextColour) << "three full grey bars";
    }
    // A new mobile with the same serial is enough to bring the buttons back, because the bar looks
    // its mobile up by serial.
    testkit::AddTestMobile(0x20);
    bar->Redraw(true, true, true, true);
    EXPECT_EQ(partyButtons(), 2u) << "back in range, the buttons return";
}

TEST_F(StatusWindows, APetsBarTakesANewNameThroughItsEntryAndRefusesABadOne) {
    Mobile* dog = testkit::AddTestMobile(0x20);
    Feed(testkit::StatusPacket({.serial = 0x20, .name = "Dog", .hits = 10, .maxHits = 10}));
    StatusGump* bar = Open(dog, true);
    const auto entries = [bar] {
        std::vector<InputControl*> found;
        for (Gump* child = bar->FirstChild(); child != nullptr; child = child->NextSibling()) {
            if (auto* entry = gump_cast<InputControl>(child); entry != nullptr && !entry->IsClosed()) {
                found.push_back(entry);
            }
        }
        return found;
    };
    EXPECT_TRUE(entries().empty()) << "only a status the server marks renamable makes the entry";
    // A status marked renamable moves the name into a text entry and empties it in the window's
    // record. Doing so again must reuse the entry, as the single entry counted further down shows.
    Feed(
        testkit::StatusPacket({.serial = 0x20, .name = "Dog", .hits = 10, .maxHits = 10, .renamable = true}));
    EXPECT_EQ(StatusRecordName(bar->Info()), "") << "the entry alone holds the name";
    Feed(testkit::HitsPacket(0xA1, 0x20, 10, 5), HandleHitsPacket);
    EXPECT_EQ(StatusRecordName(bar->Info()), "") << "a hits packet leaves the name alone";
    Feed(
        testkit::StatusPacket({.serial = 0x20, .name = "Dog", .hits = 10, .maxHits = 10, .renamable = true}));
    ASSERT_EQ(entries().size(), 1u) << "one entry however often the server says so";
    InputControl* entry = entries().front();
    EXPECT_EQ(entry->GetText(), "Dog");
    EXPECT_TRUE(bar->IsRenaming());

    TakeSent();
    SetKeyboardFocus(entry);
    // This name starts with a digit and is refused: the player sees a message box and nothing goes
    // to the server.
    entry->SetText("9lives");
    entry->OnKey(KeyEnter);
    EXPECT_TRUE(TakeSent().empty()) << "a name the rules refuse is not sent";
    EXPECT_TRUE(IsMessageBoxOpen("Unacceptable name."));

    entry->SetText("Rex");
    entry->OnKey(KeyEnter);
    std::vector<uint8_t> expected{0x75, 0x00, 0x00, 0x00, 0x20, 'R', 'e', 'x'};
    // The rename packet has a fixed size: one byte of id, four of serial and a name field of 30,
    // so the short name is padded with zeros to 35 bytes.
    expected.resize(35, 0);
    EXPECT_EQ(TakeSent(), expected);
    EXPECT_EQ(KeyboardFocusGump(), nullptr);
}

TEST_F(StatusWindows, TargetingFromABarAsksBeforeACriminalActUnderTheFacetsRules) {
    struct Case {
        const char* edge;
        bool query;
        uint32_t listFlags;
        uint8_t kind;
        int32_t notoriety;
        bool asks;
    };
    constexpr uint32_t RuleFlag = 0x04;
    // The kind is 1 for a harmful target, 2 for a beneficial one and 0 for a neutral one. The
    // question appears only when the option and the facet flag are both on and the act would be
    // criminal: harming an innocent, or helping a criminal or a murderer.
    const std::vector<Case> cases = {
        {"harmful on an innocent", true, RuleFlag, 1, 1, true},
        {"harmful on a criminal", true, RuleFlag, 1, 4, false},
        {"beneficial on a criminal", true, RuleFlag, 2, 4, true},
        {"beneficial on a murderer", true, RuleFlag, 2, 6, true},
        {"beneficial on an innocent", true, RuleFlag, 2, 1, false},
        {"neutral target", true, RuleFlag, 0, 1, false},
        {"the option off", false, RuleFlag, 1, 1, false},
        {"a facet without the rules", true, 0, 1, 1, false},
    };
    uint32_t serial = 0x30;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.edge);
        SetBoolOption(u"NotorietyQuery", c.query);
        AccountFeatures::SetCharacterListFlags(c.listFlags);
        // Every case gets a mobile with a serial of its own, from 0x31 up, so no bar or pending
        // target of an earlier case can be mistaken for this one.
        Mobile* mobile = testkit::AddTestMobile(++serial);
        mobile->notoriety = c.notoriety;
        StatusGump* bar = Open(mobile, true);
        TakeSent();
        ThePlayerSession().TargetingActive = true;
        TheNetworkState().TargetRequest.cursorFlags = c.kind;
        bar->OnLButtonDown(5, 5);
        bar->OnLButtonUp(5, 5);
        Gump* question = nullptr;
        for (Gump* gump = GumpList().front; gump != nullptr; gump = gump->NextSibling()) {
            // The question is known by its window name, and closed ones are passed over, so one
            // from an earlier case is not picked up.
            if (std::string(gump->GetName()) == "YesNo gump" && !gump->IsClosed()) {
                question = gump;
            }
        }
        const std::vector<uint8_t> sent = TakeSent();
        EXPECT_EQ(question != nullptr, c.asks);
        // The marker's status request (0x34, 10 bytes) may go out before the target.
        const size_t answerAt = !sent.empty() && sent[0] == 0x34 ? 10 : 0;
        const bool targetSent = sent.size() > answerAt && sent[answerAt] == 0x6C;
        EXPECT_EQ(targetSent, !c.asks) << "the target goes out at once otherwise";
        if (question != nullptr) {
            // While the question is open the target is parked: targeting is switched off and the
            // serial is kept in the world action state until the player answers.
            EXPECT_FALSE(ThePlayerSession().TargetingActive) << "the question holds the target";
            EXPECT_EQ(TheWorldActionState().pendingTargetSerial, serial);
            question->Close();
        }
        bar->Close();
        FlushClosedGumps();
    }
    // The option, the flags and the targeting state are global and outlast the test, so they are
    // put back for the ones that follow.
    ThePlayerSession().TargetingActive = false;
    SetBoolOption(u"NotorietyQuery", true);
    AccountFeatures::SetCharacterListFlags(0);
}

// Bars of four other mobiles, each 150 x 56.
class StatusGroups : public StatusWindows {
  protected:
    void SetUp() override {
        StatusWindows::SetUp();
        for (uint32_t serial = 0x20; serial < 0x24; ++serial) {
            StatusGump* bar = Open(testkit::AddTestMobile(serial), true);
            // All four bars wait at one spot away from where the tests place them. Moving a bar
            // this way joins nothing; snapping happens when a dragged bar is released.
            bar->MoveTo(400, 400, false);
            bars.push_back(bar);
        }
    }

    // Drags the bar by its press point to a position and releases it.
    static void DragTo(StatusGump* bar, int32_t x, int32_t y) {
        bar->OnLButtonDown(10, 10);
        // Drag coordinates are relative to the bar, so the point is the press point plus the
        // distance still to go. Taking a bar from (400, 400) to (180, 110) means dragging to
        // (-210, -280). The release then snaps it to a neighbour if one is close enough.
        bar->OnMouseDrag(10 + x - bar->Left(), 10 + y - bar->Top());
        bar->OnLButtonUp(10, 10);
    }

    // Every side link has its way back, and the head's extremes are the members' extremes.
    static void ExpectConsistent(StatusGump* any) {
        using S = StatusGump;
        const std::vector<S*> members = any->Members();
        for (S* member : members) {
            // The member list begins with the head, and every member has to point to it. A bar on
            // its own is its own only member and has no head.
            EXPECT_EQ(member->GroupHead(), members.size() > 1 ? members.front() : nullptr);
            for (const auto& [side, back] :
                 {std::pair{S::RightOf, S::LeftOf}, std::pair{S::LeftOf, S::RightOf},
                  std::pair{S::Below, S::Above}, std::pair{S::Above, S::Below}}) {
                if (S* neighbour = member->Neighbour(side)) {
                    EXPECT_EQ(neighbour->Neighbour(back), member);
                }
            }
        }
        // A lone bar has no group parts, so the positions below exist only for two or more
        // members.
        if (members.size() < 2) {
            return;
        }
        const auto [left, right] = std::minmax_element(members.begin(), members.end(),
                                                       [](S* a, S* b) { return a->Left() < b->Left(); });
        // Parts 0 and 1 follow the leftmost and rightmost member, parts 2 and 3 the topmost and
        // bottommost. Only the shared coordinate is compared, so it does not matter which of
        // several equal members is found.
        EXPECT_EQ(any->BarPartPosition(0).x, (*left)->Left());
        EXPECT_EQ(any->BarPartPosition(1).x, (*right)->Left());
        const auto [top, bottom] = std::minmax_element(members.begin(), members.end(),
                                                       [](S* a, S* b) { return a->Top() < b->Top(); });
        EXPECT_EQ(any->BarPartPosition(2).y, (*top)->Top());
        EXPECT_EQ(any->BarPartPosition(3).y, (*bottom)->Top());
    }

    std::vector<StatusGump*> bars;
};

TEST_F(StatusGroups, TheSnapTestPicksTheSideByTheLargerOffsetAndAFreeNeighbour) {
    StatusGump& mover = *bars[0];
    StatusGump& candidate = *bars[1];
    candidate.MoveTo(200, 200, false);
    struct Case {
        int32_t dx, dy;
        uint8_t direction;
    };
    // The bars have to overlap, so offsets of 150 across or 56 down are already too far, while 149
    // and 55 still count. The larger offset decides: (100, 10) is to the right, (10, 30) below. An
    // offset of (0, 0) falls to below.
    for (const Case& c :
         {Case{100, 10, StatusGump::RightOf}, Case{-100, 10, StatusGump::LeftOf},
          Case{10, 30, StatusGump::Below}, Case{10, -30, StatusGump::Above}, Case{0, 0, StatusGump::Below},
          Case{150, 0, 0}, Case{-150, 0, 0}, Case{0, 56, 0}, Case{149, 55, StatusGump::RightOf}}) {
        mover.MoveTo(200 + c.dx, 200 + c.dy, false);
        EXPECT_EQ(mover.SnapDirection(candidate), c.direction) << c.dx << "," << c.dy;
    }
    bars[2]->MoveTo(350, 200, false);
    bars[2]->Join(candidate, StatusGump::RightOf);
    // The offset is (100, 10) again, which snapped to the right above. With that side occupied,
    // the answer is 0 and no other side is tried instead.
    mover.MoveTo(300, 210, false);
    EXPECT_EQ(mover.SnapDirection(candidate), 0) << "the right side is taken";
}

TEST_F(StatusGroups, ABarSnappedAboveOrBelowLinesUpWithTheCandidate) {
    struct Case {
        const char* side;
        Point dropped;
        Point snapped;
    };
    // The dropped place decides the side and the snapped place lines up exactly. For below, (120,
    // 140) is 20 across and 40 down from (100, 100), so the bar lands one bar height down, at 100
    // + 56.
    for (const Case& c : {Case{"below", {120, 140}, {100, 156}}, Case{"above", {80, 60}, {100, 44}},
                          Case{"right of", {180, 110}, {250, 100}}}) {
        SCOPED_TRACE(c.side);
        bars[0]->MoveTo(100, 100, false);
        bars[1]->MoveTo(400, 400, false);
        DragTo(bars[1], c.dropped.x, c.dropped.y);
        EXPECT_EQ(bars[1]->Left(), c.snapped.x);
        EXPECT_EQ(bars[1]->Top(), c.snapped.y);
        // Leaving the group frees both bars' sides, so the next case starts without a neighbour.
        bars[1]->Ungroup();
    }
}

TEST_F(StatusGroups, DraggedBarsSnapTogetherMoveTogetherAndCloseTogether) {
    bars[0]->MoveTo(100, 100, false);
    DragTo(bars[1], 180, 110);
    EXPECT_EQ(bars[1]->Left(), 250) << "snapped to the right side";
    EXPECT_EQ(bars[1]->Top(), 100);
    DragTo(bars[2], 100, 140);
    EXPECT_EQ(bars[2]->Left(), 100) << "snapped below";
    EXPECT_EQ(bars[2]->Top(), 156);
    EXPECT_EQ(bars[2]->Neighbour(StatusGump::RightOf), nullptr);
    // This fills the last corner of a square. The bar snaps below bars[1] and lands exactly beside
    // bars[2], which it never overlapped, and the link to that one has to be made as well.
    DragTo(bars[3], 250, 150);
    EXPECT_EQ(bars[3]->Left(), 250);
    EXPECT_EQ(bars[3]->Top(), 156);
    EXPECT_EQ(bars[3]->Neighbour(StatusGump::Above), bars[1]);
    EXPECT_EQ(bars[3]->Neighbour(StatusGump::LeftOf), bars[2]) << "stitched to its diagonal neighbour";
    EXPECT_EQ(bars[0]->Members().size(), 4u);
    ExpectConsistent(bars[0]);

    // Dragging one member from (250, 100) to (260, 120) moves all of them by 10 and 20, so bars[0]
    // goes from 100 to 110 and bars[2] from 156 to 176.
    DragTo(bars[1], 260, 120);
    EXPECT_EQ(bars[0]->Left(), 110) << "the group moves as one";
    EXPECT_EQ(bars[2]->Top(), 176);
    ExpectConsistent(bars[3]);

    // A head leaving hands the group to the next member.
    bars[0]->Ungroup();
    EXPECT_EQ(bars[0]->GroupHead(), nullptr);
    EXPECT_EQ(bars[1]->GroupHead(), bars[1]);
    EXPECT_EQ(bars[1]->Neighbour(StatusGump::LeftOf), nullptr);
    ExpectConsistent(bars[1]);

    bars[3]->OnRButtonUp(5, 5);
    FlushClosedGumps();
    EXPECT_EQ(OpenStatusWindows(), 1u) << "a right click closes the whole group";
    EXPECT_EQ(FindStatusGumpBySerial(0x20), bars[0]);
}

TEST_F(StatusGroups, AltReleaseOrClosingLeavesTheGroupAndALoneBarLosesIt) {
    bars[0]->MoveTo(100, 100, false);
    bars[1]->MoveTo(250, 100, false);
    bars[1]->Join(*bars[0], StatusGump::RightOf);
    ASSERT_EQ(bars[0]->GroupHead(), bars[0]);
    EXPECT_TRUE(bars[1]->HasBarParts());
    // Released with Alt held, a bar leaves its group before anything else.
    auto& display = static_cast<platform::HeadlessDisplay&>(platform::TheDisplay());
    display.SetKeyDown(platform::vk::Menu, true);
    bars[1]->OnLButtonDown(10, 10);
    bars[1]->OnLButtonUp(10, 10);
    // The key state stays in the display until it is changed, so Alt is let go before the bars are
    // joined again.
    display.SetKeyDown(platform::vk::Menu, false);
    EXPECT_EQ(bars[0]->GroupHead(), nullptr);
    EXPECT_EQ(bars[1]->GroupHead(), nullptr);
    bars[1]->Join(*bars[0], StatusGump::RightOf);
    // Closing a member of a pair has to have the same effect as leaving it: the remaining bar has
    // no head, no neighbour and no group parts.
    bars[1]->Close();
    FlushClosedGumps();
    EXPECT_EQ(bars[0]->GroupHead(), nullptr);
    EXPECT_EQ(bars[0]->Neighbour(StatusGump::RightOf), nullptr);
    EXPECT_FALSE(bars[0]->HasBarParts());
    ExpectConsistent(bars[0]);
}

// The full window over the demo installation's own art, fonts and hues.
class DemoStatusWindow : public StatusWindows {
  protected:
    // The base fixture has already loaded the plain art, so the cache and the data files are shut
    // down and started again to pick up the demo files. Loading the hues and fonts last replaces
    // the white hues and block glyphs set up by the base.
    void SetUp() override {
        StatusWindows::SetUp();
        testkit::WriteDemoArtAndText(Install().string());
        CDHDCache::Shutdown();
        DataFile::Shutdown();
        DataFile::Init();
        CDHDCache::Reset();
        CDHDCache::Init();
        LoadHues();
        AsciiFont::LoadAll();
    }
    void TearDown() override {
        // The fonts loaded here are released before the base takes down the cache and the data
        // files.
        AsciiFont::FreeAll();
        StatusWindows::TearDown();
    }
};

// All four edges are inclusive: a single pixel has left equal to right and top equal to bottom.
struct Box {
    int32_t left, top, right, bottom;
};

// The figures a layer holds: pieces of ink closer than three pixels to each other side by side, one
// piece of a line of text each; rules (one row high) are left out.
std::vector<Box> FiguresOf(const Image16& texts) {
    std::vector<Box> figures;
    std::vector<bool> seen(texts.pixels.size(), false);
    // Points outside the image count as empty, so the fill below may look past the edges without
    // checks of its own.
    const auto inked = [&texts](int32_t x, int32_t y) {
        return x >= 0 && y >= 0 && x < texts.width && y < texts.height && texts.PixelAt(x, y) != 0;
    };
    for (int32_t y = 0; y < texts.height; ++y) {
        for (int32_t x = 0; x < texts.width; ++x) {
            if (!inked(x, y) || seen[static_cast<size_t>(y * texts.width + x)]) {
                continue;
            }
            Box box{x, y, x, y};
            std::vector<std::pair<int32_t, int32_t>> open{{x, y}};
            // A pixel is marked when it is put on the stack and not when it is taken off, so it
            // can be queued only once.
            seen[static_cast<size_t>(y * texts.width + x)] = true;
            while (!open.empty()) {
                const auto [px, py] = open.back();
                open.pop_back();
                box = {std::min(box.left, px), std::min(box.top, py), std::max(box.right, px),
                       std::max(box.bottom, py)};
                // The fill reaches three columns to the side but only one row up or down. It
                // crosses two blank columns between digits, so a number stays one piece, while one
                // blank row is enough to separate two lines of text.
                for (int32_t dy = -1; dy <= 1; ++dy) {
                    for (int32_t dx = -3; dx <= 3; ++dx) {
                        const int32_t nx = px + dx, ny = py + dy;
                        if (inked(nx, ny) && !seen[static_cast<size_t>(ny * texts.width + nx)]) {
                            seen[static_cast<size_t>(ny * texts.width + nx)] = true;
                            open.emplace_back(nx, ny);
                        }
                    }
                }
            }
            // A box whose top and bottom are equal is one row high, such as the rule between a
            // value and its maximum, and is dropped.
            if (box.bottom > box.top) {
                figures.push_back(box);
            }
        }
    }
    return figures;
}

// Writing in the art: dark pixels in short runs, which the window's frame and grid lines are not.
bool IsArtLetter(const Image16& art, int32_t x, int32_t y) {
    const auto dark = [&art](int32_t px, int32_t py) {
        if (px < 0 || py < 0 || px >= art.width || py >= art.height) {
            return false;
        }
        const uint16_t pixel = art.PixelAt(px, py);
        // Zero is an empty pixel and not black. The three colour channels of five bits each add up
        // to at most 93, so a sum under 40 takes in the darker shades.
        return pixel != 0 && (pixel >> 10 & 31) + (pixel >> 5 & 31) + (pixel & 31) < 40;
    };
    if (!dark(x, y)) {
        return false;
    }
    // Counts the dark pixels in both directions from this one, itself included. Anything outside
    // the image is not dark, so both loops end at the border.
    const auto run = [&](int32_t dx, int32_t dy) {
        int32_t length = 1;
        for (int32_t step = 1; dark(x + dx * step, y + dy * step); ++step) {
            ++length;
        }
        for (int32_t step = 1; dark(x - dx * step, y - dy * step); ++step) {
            ++length;
        }
        return length;
    };
    // The run has to be short both ways: a horizontal line fails the first test and a vertical one
    // the second, while the strokes of a letter pass both.
    return run(1, 0) < 10 && run(0, 1) < 10;
}

// Every figure of the full window is named by the art, left of it or above it, and no word of the
// art touches a figure.
TEST_F(DemoStatusWindow, EveryFigureOfTheFullWindowHasItsNameBesideIt) {
    Feed(testkit::DemoPlayerStatus(PlayerSerial, "Rowan", 120, 1));
    StatusGump* window = Open(ThePlayer(), false);
    // The layers are read separately, the art from 0 and the texts from 2, so a pixel of the text
    // layer that is not zero belongs to a figure or a rule.
    const Image16* art = window->LayerPicture(0);
    const Image16* texts = window->LayerPicture(2);
    ASSERT_NE(art, nullptr);
    ASSERT_NE(texts, nullptr);
    const std::vector<Box> figures = FiguresOf(*texts);
    ASSERT_GE(figures.size(), 20u) << "the statistics, the fractions' halves, the resistances";
    // Below the line under the name.
    constexpr int32_t FiguresTop = 65;
    // Figures above the limit, such as the name at the top, have no label and are passed over.
    for (const Box& figure : figures) {
        if (figure.top < FiguresTop) {
            continue;
        }
        int32_t letters = 0;
        // Searches the figure's own box plus 24 rows above it and 40 columns to its left. The rows
        // never begin above the limit, so writing in the header cannot count as a label.
        for (int32_t y = std::max(FiguresTop, figure.top - 24); y <= figure.bottom; ++y) {
            for (int32_t x = figure.left - 40; x <= figure.right; ++x) {
                letters += IsArtLetter(*art, x, y) ? 1 : 0;
            }
        }
        // A swatch names a resistance: count it as the word it stands for.
        for (int32_t y = figure.top; y <= figure.bottom; ++y) {
            for (int32_t x = figure.left - 20; x < figure.left; ++x) {
                const uint16_t pixel = x >= 0 ? art->PixelAt(x, y) : 0;
                const int32_t red = pixel >> 10 & 31, green = pixel >> 5 & 31, blue = pixel & 31;
                // A pixel counts as coloured when its strongest and weakest channels differ by 10
                // or more out of 31, which leaves greys out.
                letters += std::max({red, green, blue}) - std::min({red, green, blue}) >= 10 ? 1 : 0;
            }
        }
        EXPECT_GE(letters, 12) << "a figure at (" << figure.left << ", " << figure.top << ") has no name";
        for (int32_t y = figure.top - 1; y <= figure.bottom + 1; ++y) {
            for (int32_t x = figure.left - 1; x <= figure.right + 1; ++x) {
                if (x < 0 || y < 0 || x >= texts->width || y >= texts->height || texts->PixelAt(x, y) == 0) {
                    continue;
                }
                // Each inked pixel is compared with the nine art pixels at and around it, so at
                // least one clear pixel has to lie between a figure and a word, diagonally as
                // well.
                for (int32_t dy = -1; dy <= 1; ++dy) {
                    for (int32_t dx = -1; dx <= 1; ++dx) {
                        EXPECT_FALSE(IsArtLetter(*art, x + dx, y + dy))
                            << "a word of the art touches the figure at (" << figure.left << ", "
                            << figure.top << ")";
                    }
                }
            }
        }
    }
}

// Every figure of the full window tells what it is when the pointer rests on it, the five
// resistances beside their coloured squares too, each in words of its own.
TEST_F(DemoStatusWindow, EveryFigureOfTheFullWindowHasATooltip) {
    // The tooltip texts come from this table; without it the window would have only numbers to go
    // by.
    ASSERT_TRUE(MegaCliloc::Load("cliloc.enu"));
    Feed(testkit::DemoPlayerStatus(PlayerSerial, "Rowan", 120, 1));
    StatusGump* window = Open(ThePlayer(), false);
    struct Figure {
        int32_t x, y;
        const char* what;
    };
    const Figure figures[] = {
        {88, 87, "strength"},  {88, 115, "dexterity"}, {88, 143, "intelligence"}, {160, 75, "hits"},
        {160, 103, "stamina"}, {160, 131, "mana"},     {220, 87, "stat cap"},     {220, 115, "luck"},
        {220, 130, "load"},    {280, 87, "damage"},    {280, 115, "gold"},        {285, 143, "pets"},
        {340, 80, "armour"},   {340, 97, "fire"},      {340, 112, "cold"},        {340, 126, "poison"},
        {340, 143, "energy"},
    };
    // The window is asked at screen points.
    const Rect screen = window->ScreenRect();
    std::set<std::u16string> texts;
    for (const Figure& figure : figures) {
        const std::u16string text(
            window->GetTooltipText(screen.left + figure.x, screen.top + figure.y).c_str());
        EXPECT_FALSE(text.empty()) << figure.what;
        texts.insert(text);
    }
    // The set keeps equal texts once, so it reaches the number of figures only if no two of them
    // share their wording.
    EXPECT_EQ(texts.size(), std::size(figures)) << "each in its own words";
}

// The load the full window shows is what the demo player has on him: a stone for every hundred coins,
// one for each potion and one for the book.
TEST_F(DemoStatusWindow, TheLoadIsTheWeightOfWhatTheBackpackHolds) {
    constexpr uint32_t Backpack = 0x40001002u;
    const testkit::DemoContainers containers{
        Backpack,
        {{.serial = 0x40001011u, .graphic = 0x0F0E, .amount = 3, .containerSerial = Backpack},
         {.serial = 0x40001013u, .graphic = 0x0FF0, .amount = 1, .containerSerial = Backpack},
         {.serial = 0x40001014u, .graphic = 0x0EED, .amount = 250, .containerSerial = Backpack}}};
    // Builds a status request of type 4 for the player and passes its bytes to the demo server's
    // answer function, so the figures arrive by the same route as in play. The serials of the
    // other mobiles are 0 because this request does not concern them.
    PacketWriter request(10);
    BuildStatusRequestPacket(request, 4, PlayerSerial);
    const std::span<const uint8_t> asked = request.Finish();
    const auto answer =
        testkit::DemoStatusAnswer({asked.begin(), asked.end()}, {.playerSerial = PlayerSerial,
                                                                 .playerName = "Rowan",
                                                                 .playerGold = containers.Gold(),
                                                                 .playerWeight = containers.Weight(),
                                                                 .guardSerial = 0,
                                                                 .dogSerial = 0,
                                                                 .dogName = "",
                                                                 .villagerSerial = 0});
    ASSERT_TRUE(answer.has_value());
    Feed(*answer);
    const StatusGump* window = Open(ThePlayer(), false);
    EXPECT_EQ(window->Info().gold, 250u);
    // The 250 coins weigh 250 / 100 = 2 with the rest dropped, the three potions 3 and the book 1,
    // which makes 6.
    EXPECT_EQ(window->Info().afterGold[0], 2 + 3 + 1) << "the load";
}

// A party member's bar draws no ground of its own; its three bars, the last from row 46, show whole in
// the bar's size, which is its art's.
TEST_F(DemoStatusWindow, APartyMembersBarShowsItsThirdBarWhole) {
    Mobile* friendly = testkit::AddTestMobile(0x20);
    TheParty().members[0].serial = PlayerSerial;
    TheParty().members[1].serial = 0x20;
    // All three values are at their maximum, so every strip should be filled from end to end.
    Feed(testkit::StatusPacket({.serial = 0x20,
                                .name = "Mira",
                                .hits = 40,
                                .maxHits = 40,
                                .stamina = 20,
                                .maxStamina = 20,
                                .mana = 10,
                                .maxMana = 10}));
    StatusGump* bar = Open(friendly, true);
    const Image16 picture = Picture(*bar);
    // Each bar is 11 rows high.
    constexpr int32_t ThirdBarBottom = 46 + 11 - 1;
    int32_t drawn = 0;
    // Counts drawn pixels of any colour along row 56, the last of the third strip. A strip cut off
    // by the window's height would leave the row empty, and one cut short at the side would give
    // fewer than 109.
    for (int32_t x = 34; x < 34 + StatusGump::BarWidth; ++x) {
        drawn += picture.PixelAt(bar->Left() + x, bar->Top() + ThirdBarBottom) != 0 ? 1 : 0;
    }
    EXPECT_EQ(drawn, StatusGump::BarWidth) << "the third bar's last row";
}

} // namespace
