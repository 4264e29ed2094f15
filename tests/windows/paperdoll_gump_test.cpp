/*
 * Drives paperdoll windows with mouse events and server packets, and checks their pictures, hit
 * tests, requests and placement. Tests that need clothing dress a mobile with Wear, open its doll
 * with Open, and then compare Pixel, LayerAt or Sent with expected values. The doll keeps a
 * finished picture, so a changed hue or highlighted layer shows in Pixel only after a Redraw. Sent
 * bytes pile up until ClearSent, which is why tests that check several requests clear them in
 * between. The placement tests build the 0x88 packet by hand and let its handler create or find
 * the window.
 */
#include "core/hook_tables.h"
#include "core/stub_trace.h"
#include "display/display_geometry.h"
#include "net/packet_fields.h"
#include "resources/gump_art.h"
#include "resources/tile_data.h"
#include "testkit/demo_art_paint.h"
#include "testkit/demo_paperdoll.h"
#include "tests/windows/book_window_fixture.h"
#include "ui/desktop_layout.h"
#include "ui/gump_hit_test.h"
#include "ui/gump_manager.h"
#include "ui/gump_openers.h"
#include "windows/character/paperdoll_gump.h"
#include "windows/character/paperdoll_handlers.h"
#include "windows/containers/drag_gump.h"
#include "windows/desktop/menu_bar_gump.h"
#include "windows/desktop/windows_hooks_install.h"
#include "windows/server/server_requested_windows.h"
#include "windows/social/party_gump.h"
#include "windows/view_overlays/bark_gump.h"
#include "world/mobile.h"
#include "world/object_lookup.h"
#include "world/player_mobile.h"
#include "world/player_services.h"
#include "world/player_session.h"
#include "world/world_model.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr uint32_t PlayerSerial = 0x00001001u;
constexpr uint32_t OtherSerial = 0x00002003u;
constexpr uint16_t ShirtGraphic = 0x1517;
constexpr uint16_t TrousersGraphic = 0x1539;
constexpr uint16_t PackGraphic = 0x0E75;
constexpr uint16_t RingGraphic = 0x108A;
constexpr int32_t ShirtAnim = 435;
constexpr int32_t TrousersAnim = 436;
constexpr int32_t PackAnim = testkit::DemoWear::BackpackAnim;
// Where the demo art puts the shirt (chest), the trousers (a leg) and nothing but the body (the head),
// in window coordinates.
constexpr Point Chest{8 + 80, 19 + 90};
// Each point is the picture's offset (8, 19) plus a place inside the picture, so Leg is (74, 199).
constexpr Point Leg{8 + 66, 19 + 180};
constexpr Point Head{8 + 80, 19 + 30};

// Sets up a player with tile data for the shirt, the trousers and the backpack. The ring gets no
// tile data here; it serves as the worn item without a picture.
class PaperdollWindow : public windowstest::BookWindowFixture {
  protected:
    void SetUp() override {
        BookWindowFixture::SetUp();
        SetTile(ShirtGraphic, 5, ShirtAnim);
        SetTile(TrousersGraphic, 4, TrousersAnim);
        SetTile(PackGraphic, 21, PackAnim);
        ThePlayerSession().PlayerSerial = PlayerSerial;
        ASSERT_TRUE(CreatePlayerMobile(PlayerSerial));
        ThePlayer()->graphic = 400;
    }
    // The tests change process-wide state, such as the session's player serial, so it is reset
    // once the base fixture has finished.
    void TearDown() override {
        BookWindowFixture::TearDown();
        ResetProcessState();
    }
    // The layers given in SetUp (5 shirt, 4 trousers, 21 backpack) are the same ones the tests
    // pass to Wear; keep the two in step.
    static void SetTile(uint16_t graphic, uint8_t layer, int32_t anim) {
        StaticTileData[graphic].layer = layer;
        StaticTileData[graphic].animationId = static_cast<uint16_t>(anim);
        StaticTileData[graphic].flags = 0x400000;
    }
    // The amount of 1 lets a later drag lift the item at once, without asking how many; a test
    // that wants a stack raises it afterwards. A failed equip is reported, but the test goes on.
    static DynamicObject* Wear(Mobile* mobile, uint32_t serial, uint16_t graphic, int32_t layer,
                               uint16_t hue) {
        DynamicObject* item = NewDynamicObject(serial, graphic, 0);
        item->hue = hue;
        item->amount = 1;
        EXPECT_TRUE(DynamicObject::EquipOnLayer(item, mobile, layer));
        return item;
    }
    // Draws at once because Pixel reads the finished picture and does not draw one itself. Items
    // worn before this call are therefore already in the picture.
    static PaperdollGump* Open(Mobile* mobile) {
        auto* doll = new PaperdollGump(10, 10, nullptr, mobile, "Visitor, a demo guest", false);
        doll->Link(nullptr);
        doll->Redraw();
        return doll;
    }
    // Coordinates are relative to the doll, not the screen. After a change to the doll or its
    // items, call Redraw first, or this returns the old colour.
    static uint16_t Pixel(const PaperdollGump& doll, Point at) {
        return doll.LayerPicture(0)->PixelAt(at.x, at.y);
    }
    // Two full press and release pairs at one spot, with no pause between them, make the double
    // click.
    static void DoubleClick(PaperdollGump* doll, int32_t x, int32_t y) {
        doll->OnLButtonDown(x, y);
        doll->OnLButtonUp(x, y);
        doll->OnLButtonDown(x, y);
        doll->OnLButtonUp(x, y);
    }
    // Collects the open labels front to back. The pointers are meant for immediate use, as a
    // closed label does not outlive the next flush.
    static std::vector<BarkGump*> Barks() {
        std::vector<BarkGump*> barks;
        for (Gump* gump = GumpList().front; gump != nullptr; gump = gump->NextSibling()) {
            if (auto* bark = gump_cast<BarkGump>(gump)) {
                barks.push_back(bark);
            }
        }
        return barks;
    }
    // The return value may be ignored: the mobile can then be reached through its serial, as the
    // packet test for the saved place does.
    static Mobile* AddOther() {
        auto* other = new Mobile(OtherSerial, 401, 0);
        return other;
    }
};

TEST_F(PaperdollWindow, TheOwnDollShowsTheBodyAndTheHuedEquipment) {
    PlayerMobile* player = ThePlayer();
    Wear(player, 0x40000001u, ShirtGraphic, 5, 0x0021);
    Wear(player, 0x40000002u, TrousersGraphic, 4, 0);
    PaperdollGump* doll = Open(player);
    WritePicture(*doll, "paperdoll.png");
    EXPECT_EQ(Pixel(*doll, {1, 1}) != 0, true) << "the background";
    const uint16_t head = Pixel(*doll, Head);
    const uint16_t chest = Pixel(*doll, Chest);
    const uint16_t leg = Pixel(*doll, Leg);
    EXPECT_NE(head, 0);
    EXPECT_NE(chest, 0);
    EXPECT_NE(chest, head) << "the shirt covers the body";
    EXPECT_NE(chest, testkit::Rgb(24, 24, 24)) << "and is drawn in its hue";
    EXPECT_EQ(leg, testkit::Rgb(9, 9, 12)) << "the unhued trousers keep their own colours";
    // Two points 24 pixels apart in the same row differ, so a picture is there and not just flat
    // background.
    EXPECT_NE(Pixel(*doll, {80 + 16, 4 + 16}), Pixel(*doll, {80 + 40, 4 + 16})) << "the seeker art";
    EXPECT_FALSE(doll->IsDirty());
    EXPECT_EQ(doll->Title(), "Visitor, a demo guest");
    EXPECT_NE(doll->WarButton(), nullptr);

    // An item worn later redraws the doll before its next blit.
    DynamicObject::EquipOnLayer(NewDynamicObject(0x40000003u, PackGraphic, 0), player, 21);
    // Open left the doll clean, so the dirty flag checked next comes from the steps after it.
    // Marking the doll dirty does not draw it.
    InvalidatePaperdollWindowsOf(player);
    EXPECT_TRUE(doll->IsDirty());
}

TEST_F(PaperdollWindow, LayerAtFindsTheFrontMostItemAndTheSideSlots) {
    PlayerMobile* player = ThePlayer();
    Wear(player, 0x40000001u, ShirtGraphic, 5, 0x0021);
    Wear(player, 0x40000002u, TrousersGraphic, 4, 0);
    // Side-slot items have no picture on the figure.
    Wear(player, 0x40000004u, RingGraphic, 18, 0);
    PaperdollGump* doll = Open(player);
    struct Case {
        const char* place;
        Point at;
        bool backpack;
        int32_t layer;
    };
    // The two side-slot points lie 20 pixels apart in one column, and the ring on layer 18 fills
    // just the first. The last row asks for the backpack too, to show that the flag alone does not
    // produce a hit when none is worn.
    const std::vector<Case> cases{
        {"chest", Chest, false, 5},
        {"leg", Leg, false, 4},
        {"head, only the body", Head, false, PaperdollGump::NoLayer},
        {"first side slot", {10, 85}, false, 18},
        {"second side slot, nothing worn", {10, 105}, false, PaperdollGump::NoLayer},
        {"outside the figure", {250, 300}, true, PaperdollGump::NoLayer},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(doll->LayerAt(c.at.x, c.at.y, c.backpack), c.layer) << c.place;
    }
    doll->Minimize();
    EXPECT_EQ(doll->LayerAt(Chest.x, Chest.y, false), PaperdollGump::NoLayer) << "a minimised doll has none";
}

TEST_F(PaperdollWindow, AHuedBackpackIsDrawnAndHitFivePixelsRightOfAnUnhuedOne) {
    PlayerMobile* player = ThePlayer();
    DynamicObject* pack = Wear(player, 0x40000005u, PackGraphic, 21, 0);
    PaperdollGump* doll = Open(player);
    // The art's first column is 120: drawn at 3 unhued, at 8 hued.
    const int32_t y = 19 + 80;
    EXPECT_NE(Pixel(*doll, {123, y}), 0);
    EXPECT_EQ(doll->LayerAt(123, y, true), 21);
    EXPECT_EQ(doll->LayerAt(123, y, false), PaperdollGump::NoLayer) << "the backpack only when asked for";
    // x is 157 here. With the unhued picture starting at 3 that is column 154, where the art has
    // nothing; with the hued one starting at 8 it is column 149, which is part of the backpack.
    EXPECT_EQ(doll->LayerAt(8 + 149, y, true), PaperdollGump::NoLayer);

    const uint16_t unhued = Pixel(*doll, {123, y});
    // Setting the hue directly changes only the item, so the doll has to be redrawn before its
    // pixels are compared. Now x 123 falls on column 115, left of the art's first column at 120,
    // and the hit turns into a miss.
    pack->hue = 0x0021;
    doll->Redraw();
    EXPECT_NE(Pixel(*doll, {123, y}), unhued) << "the backpack moved away from there";
    EXPECT_NE(Pixel(*doll, {8 + 149, y}), 0);
    EXPECT_EQ(doll->LayerAt(8 + 149, y, true), 21) << "the hit test follows the picture";
    EXPECT_EQ(doll->LayerAt(123, y, true), PaperdollGump::NoLayer);
}

TEST_F(PaperdollWindow, ClicksOnTheBoxesTheSeekerAndItems) {
    PlayerMobile* player = ThePlayer();
    Wear(player, 0x40000001u, ShirtGraphic, 5, 0);
    PaperdollGump* doll = Open(player);
    DoubleClick(doll, 90, 10);
    // Values go out high byte first: 0x0017 is the packet's length of 23 bytes, and the player's
    // serial 0x00001001 appears twice, after the length and at the end.
    EXPECT_EQ(Sent(),
              (std::vector<uint8_t>{0xB1, 0x00, 0x17, 0x00, 0x00, 0x10, 0x01, 0x00, 0x00, 0x01, 0xCD, 0x00,
                                    0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x10, 0x01}));
    ClearSent();
    // The profile page is hit at x 25 and the party page at x 40 in the same row. Only the first
    // asks the server; the second opens a local window and sends nothing.
    DoubleClick(doll, 25, 200);
    EXPECT_EQ(Sent(), (std::vector<uint8_t>{0xB8, 0x00, 0x08, 0x00, 0x00, 0x00, 0x10, 0x01}))
        << "profile request";
    ClearSent();
    DoubleClick(doll, 40, 200);
    EXPECT_NE(PartyGump::Open(), nullptr) << "the party manifest opens";
    EXPECT_TRUE(Sent().empty());
    DoubleClick(doll, Chest.x, Chest.y);
    EXPECT_EQ(Sent(), (std::vector<uint8_t>{0x06, 0x40, 0x00, 0x00, 0x01})) << "a worn item is used";

    // The use request from the living player is still recorded and would hide whether the same
    // double click sends anything for a dead one.
    ClearSent();
    player->dead = true;
    DoubleClick(doll, Chest.x, Chest.y);
    EXPECT_TRUE(Sent().empty()) << "a ghost only says it cannot";
    bool said = false;
    // Other windows share the list, so one label with the right text anywhere in it is enough.
    for (Gump* gump = GumpList().front; gump != nullptr; gump = gump->NextSibling()) {
        if (auto* bark = gump_cast<BarkGump>(gump)) {
            said = said || bark->Text() == "I am dead and cannot do that.";
        }
    }
    EXPECT_TRUE(said);
}

// The profile and party pages drawn on the own doll are answered wherever they show: a click on any
// of their pixels gives one of the two labels.
TEST_F(PaperdollWindow, EveryPixelOfTheProfileAndPartyPagesTakesAClick) {
    PaperdollGump* doll = Open(ThePlayer());
    int32_t width = 0, height = 0;
    ASSERT_TRUE(GetGumpArtSize(2002, &width, &height));
    constexpr int32_t PagesTop = 196, PagesLeft = 23, PartyPageLeft = 37;
    // Takes the background colour at (18, 198), just left of the first page. The scan below skips
    // pixels of exactly this colour, so it tests what is drawn on the background and not the whole
    // rectangle.
    const uint16_t paper = Pixel(*doll, {PagesLeft - 5, PagesTop + 2});
    std::vector<Point> unanswered;
    int32_t shown = 0;
    for (int32_t y = PagesTop; y < PagesTop + height; ++y) {
        // The pages start 14 pixels apart, so one scan from the left edge of the first to the
        // right edge of the second covers both, including any overlap.
        for (int32_t x = PagesLeft; x < PartyPageLeft + width; ++x) {
            if (Pixel(*doll, {x, y}) == paper) {
                continue;
            }
            ++shown;
            doll->SingleClick(x, y);
            const std::vector<BarkGump*> labels = Barks();
            if (labels.empty()) {
                unanswered.push_back({x, y});
            }
            // A label already shown would take the next click's label in.
            for (BarkGump* label : labels) {
                label->Close();
            }
            FlushClosedGumps();
        }
    }
    EXPECT_GT(shown, 0) << "the pages are drawn";
    // The streamed text is evaluated only when the check fails, so front() is not reached while
    // the vector is empty.
    EXPECT_TRUE(unanswered.empty()) << unanswered.size()
                                    << " pixels of the pages take no click, the first at "
                                    << unanswered.front().x << ", " << unanswered.front().y;
}

TEST_F(PaperdollWindow, ASingleClickOnABoxShowsItsLabelAndOnAnItemAsksForItsName) {
    PlayerMobile* player = ThePlayer();
    Wear(player, 0x40000001u, ShirtGraphic, 5, 0);
    Wear(player, 0x40000009u, PackGraphic, 21, 0);
    PaperdollGump* doll = Open(player);
    doll->SingleClick(25, 200);
    doll->SingleClick(40, 200);
    std::vector<std::string> labels;
    for (Gump* gump = GumpList().front; gump != nullptr; gump = gump->NextSibling()) {
        if (auto* bark = gump_cast<BarkGump>(gump)) {
            labels.push_back(bark->Text());
            EXPECT_EQ(bark->TextHue(), PaperdollGump::LabelHue);
        }
    }
    // The list is read from the front and the newest label is in front, so the party label comes
    // first although it was clicked second.
    EXPECT_EQ(labels, (std::vector<std::string>{"Party Manifest", "Character Profile"}));
    doll->SingleClick(Chest.x, Chest.y);
    // This is the whole record since the test began, so it also shows that the two label clicks
    // sent nothing.
    EXPECT_EQ(Sent(), (std::vector<uint8_t>{0x09, 0x40, 0x00, 0x00, 0x01}));
    doll->Close();
    FlushClosedGumps();
    for (Gump* gump = GumpList().front; gump != nullptr; gump = gump->NextSibling()) {
        EXPECT_FALSE(gump->Is(BarkGump::kKind)) << "the labels go with the doll";
    }
}

TEST_F(PaperdollWindow, LiftingFromTheOwnDollSendsTheLiftAndKeepsAPreview) {
    // Installed because this test expects a drag window to appear; the test for another mobile's
    // doll looks only at the lift request and does without.
    InstallWindowsHooks();
    PlayerMobile* player = ThePlayer();
    Wear(player, 0x40000001u, ShirtGraphic, 5, 0x0021);
    PaperdollGump* doll = Open(player);
    const uint16_t dressed = Pixel(*doll, Chest);
    doll->OnLButtonDown(Chest.x, Chest.y);
    doll->OnMouseDrag(Chest.x + 10, Chest.y);
    // The request is 0x07, the item's serial, and the amount 0x0001 that Wear gave the shirt.
    EXPECT_EQ(Sent(), (std::vector<uint8_t>{0x07, 0x40, 0x00, 0x00, 0x01, 0x00, 0x01}));
    ASSERT_NE(TheDragGump(), nullptr);
    EXPECT_EQ(TheDragGump()->HighlightedPaperdoll(), doll);
    EXPECT_EQ(doll->HighlightedLayer(), 5) << "the preview stays on the layer the item came from";
    EXPECT_EQ(doll->Left(), 10) << "a pressed layer does not move the window";
    EXPECT_TRUE(doll->IsDirty());

    // The drag window marks the layer the item came from while it is carried.
    doll->SetHighlightedLayer(5);
    doll->Redraw();
    // The preview has to differ from both the bare body and the fully drawn shirt; matching either
    // would mean that it is missing or opaque.
    const uint16_t preview = Pixel(*doll, Chest);
    EXPECT_NE(preview, Pixel(*doll, Head)) << "a preview shows on the empty layer";
    EXPECT_NE(preview, dressed) << "translucent";
    doll->SetHighlightedLayer(PaperdollGump::NoLayer);
    doll->Redraw();
    // Without the shirt, the chest and the point 10 pixels above it both show the same body
    // colour, so equality proves that no preview is left.
    EXPECT_EQ(Pixel(*doll, Chest), Pixel(*doll, {Chest.x, Chest.y - 10}))
        << "only the body once it is dropped";
}

TEST_F(PaperdollWindow, AWornStackOpensTheAmountWindowAndNoDragWindowIsAssumed) {
    InstallWindowsHooks();
    // Adds to the flags SetTile stored instead of replacing them. Together with the amount of 5,
    // this makes the drag ask for an amount before anything is lifted.
    StaticTileData[ShirtGraphic].flags |= TileFlags::Stackable;
    DynamicObject* shirts = Wear(ThePlayer(), 0x40000001u, ShirtGraphic, 5, 0);
    shirts->amount = 5;
    PaperdollGump* doll = Open(ThePlayer());
    StubCalls().clear();
    doll->OnLButtonDown(Chest.x, Chest.y);
    doll->OnMouseDrag(Chest.x + 10, Chest.y);
    EXPECT_TRUE(Sent().empty()) << "nothing is lifted before an amount is chosen";
    EXPECT_EQ(TheDragGump(), nullptr);
    EXPECT_FALSE(TheWorldModel().ItemLiftPending) << "the stack waits for the amount window";
}

TEST_F(PaperdollWindow, AnotherMobilesDollLiftsOnlyWithTheServersLeave) {
    Mobile* other = AddOther();
    Wear(other, 0x40000011u, ShirtGraphic, 5, 0);
    PaperdollGump* doll = Open(other);
    EXPECT_FALSE(doll->IsOwn());
    EXPECT_EQ(doll->WarButton(), nullptr) << "only the status button";
    doll->OnLButtonDown(Chest.x, Chest.y);
    doll->OnMouseDrag(Chest.x + 20, Chest.y + 20);
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(doll->Left(), 10) << "nor does the window move: a layer was pressed";
    // Ends the first press, so the next attempt starts from a fresh one and differs only in the
    // permission.
    doll->OnLButtonUp(Chest.x + 20, Chest.y + 20);

    // Flag 1 grants the lift. The drag on the same layer that was ignored above now sends a
    // request for serial 0x40000011.
    SetPaperdollFlags(doll, 1);
    doll->OnLButtonDown(Chest.x, Chest.y);
    doll->OnMouseDrag(Chest.x + 20, Chest.y);
    EXPECT_EQ(Sent(), (std::vector<uint8_t>{0x07, 0x40, 0x00, 0x00, 0x11, 0x00, 0x01}));
}

TEST_F(PaperdollWindow, ThePaperdollPacketOpensOnceAndTheButtonsSendTheirRequests) {
    std::vector<uint8_t> packet{0x88, 0x00, 0x00, 0x10, 0x01};
    const std::string title = "Visitor of sixty bytes or fewer";
    packet.insert(packet.end(), title.begin(), title.end());
    // The title field has a fixed 60 bytes after the 5 bytes of packet id and serial. The 31
    // characters are padded here with 29 zeros, and the flags byte then brings the packet to 66
    // bytes.
    packet.resize(5 + 60, 0);
    packet.push_back(0x03);
    PacketReader reader(packet, 0);
    ASSERT_EQ(HandlePaperdollPacket(reader), PacketStatus::Handled);
    auto* doll = gump_cast<PaperdollGump>(GumpList().front);
    ASSERT_NE(doll, nullptr);
    EXPECT_EQ(doll->Title(), title);
    EXPECT_TRUE(doll->CanLift());
    EXPECT_TRUE(doll->IsOwn());
    doll->Minimize();
    // The first reader has already moved through the bytes, so the repeat needs a new one starting
    // at 0.
    PacketReader again(packet, 0);
    HandlePaperdollPacket(again);
    EXPECT_FALSE(doll->IsMinimised()) << "a second packet restores the open doll";
    // The same pointer in front shows that the open doll was reused, not replaced by a new window.
    EXPECT_EQ(gump_cast<PaperdollGump>(GumpList().front), doll);

    struct Press {
        Point at;
        std::vector<uint8_t> sent;
    };
    // The two requests differ in one byte, 0x04 or 0x05; both end with the player's serial.
    const std::vector<Press> presses{
        {{190, 238}, {0x34, 0xED, 0xED, 0xED, 0xED, 0x04, 0x00, 0x00, 0x10, 0x01}},
        {{190, 156}, {0x34, 0xED, 0xED, 0xED, 0xED, 0x05, 0x00, 0x00, 0x10, 0x01}},
    };
    doll->Redraw();
    for (const Press& press : presses) {
        ClearSent();
        // A press on empty doll area could return the doll itself, so that result counts as a miss
        // too.
        Gump* button = doll->ChildAtPoint(press.at.x, press.at.y, nullptr);
        ASSERT_TRUE(button != nullptr && button != doll);
        // These coordinates are the button's own, while press.at is relative to the doll.
        button->OnLButtonDown(1, 1);
        button->OnLButtonUp(1, 1);
        EXPECT_EQ(Sent(), press.sent);
    }
}

TEST_F(PaperdollWindow, TheDollOpensAtTheRightEdgeBelowTheMenuBar) {
    for (const bool withBar : {false, true}) {
        SCOPED_TRACE(withBar ? "with the menu bar" : "without it");
        // The loop ends only because Close takes a window off the list at once; the flush
        // afterwards disposes of the closed ones.
        while (Gump* gump = GumpList().front) {
            gump->Close();
        }
        FlushClosedGumps();
        if (withBar) {
            (new MenuBarGump())->Link(nullptr);
        }
        std::vector<uint8_t> packet{0x88, 0x00, 0x00, 0x10, 0x01};
        // Title and flags stay zero, since only the position matters here.
        packet.resize(5 + 60 + 1, 0);
        PacketReader reader(packet, 0);
        ASSERT_EQ(HandlePaperdollPacket(reader), PacketStatus::Handled);
        // Looks the doll up by its object, because with the menu bar open the list holds more than
        // one window.
        const Gump* doll = FindGumpForObject(ThePlayer(), true, false, GumpList().front, false);
        ASSERT_NE(doll, nullptr);
        EXPECT_EQ(doll->Left() + doll->Width(), TheDisplayGeometry().GameAreaSize.width);
        // The bar pushes the doll down to 27; without it the doll starts at the top. The right
        // edge meets the game area's edge in both runs.
        EXPECT_EQ(doll->Top(), withBar ? 27 : 0);
    }
}

TEST_F(PaperdollWindow, TheServersDollOfThePlayerTakesThePlaceTheDesktopLayoutSaved) {
    // Splits the serial high byte first, so 0x00002003 becomes 00 00 20 03. The result is the
    // front window, or null if that is not a paperdoll, which the callers check.
    const auto answer = [](uint32_t serial) {
        std::vector<uint8_t> packet{0x88, static_cast<uint8_t>(serial >> 24),
                                    static_cast<uint8_t>(serial >> 16), static_cast<uint8_t>(serial >> 8),
                                    static_cast<uint8_t>(serial)};
        packet.resize(5 + 60 + 1, 0);
        PacketReader reader(packet, 0);
        EXPECT_EQ(HandlePaperdollPacket(reader), PacketStatus::Handled);
        return gump_cast<PaperdollGump>(GumpList().front);
    };
    // The skills record stands first in the pending list, so the test can tell taking the matching
    // record from merely taking the first one.
    PendingWindowRecord skills;
    skills.tag = DesktopRecordTag::Skills;
    PendingWindowRecord doll;
    doll.tag = DesktopRecordTag::OwnPaperdoll;
    doll.x = 30;
    doll.y = 40;
    struct Case {
        const char* edge;
        bool minimised;
    };
    AddOther();
    for (const Case c : {Case{"open", false}, Case{"minimised", true}}) {
        while (Gump* gump = GumpList().front) {
            gump->Close();
        }
        FlushClosedGumps();
        TheDesktopLayout().Reset();
        doll.minimised = c.minimised;
        // Fills the list afresh for each run, because the own doll uses up its record.
        TheDesktopLayout().pending = {skills, doll};

        // The other character's doll is answered first, while the saved record is still pending,
        // to show that it neither uses nor removes it.
        PaperdollGump* others = answer(OtherSerial);
        ASSERT_NE(others, nullptr) << c.edge;
        EXPECT_NE(others->Left(), 30) << c.edge << ": another character's doll leaves the saved place";
        EXPECT_EQ(TheDesktopLayout().pending.size(), 2u) << c.edge;

        PaperdollGump* own = answer(PlayerSerial);
        ASSERT_NE(own, nullptr) << c.edge;
        ASSERT_TRUE(own->IsOwn()) << c.edge;
        EXPECT_EQ(own->IsMinimised(), c.minimised) << c.edge;
        EXPECT_EQ(own->Left(), 30) << c.edge;
        EXPECT_EQ(own->Top(), 40) << c.edge;
        // Opening the own doll takes out exactly its record; the skills record must remain for its
        // own window.
        ASSERT_EQ(TheDesktopLayout().pending.size(), 1u) << c.edge;
        EXPECT_EQ(TheDesktopLayout().pending[0].tag, DesktopRecordTag::Skills) << c.edge;
        if (c.minimised) {
            // Left was already 30 while minimised, so this checks that restoring does not move the
            // doll to a default place.
            own->Restore();
            EXPECT_EQ(own->Left(), 30) << c.edge << ": restored where it was saved";
        }
    }
    // The layout is shared by the whole process, and the skills record left in it must not reach a
    // later test.
    TheDesktopLayout().Reset();
}

} // namespace
