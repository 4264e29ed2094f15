/*
 * Drives item drags from lift to release and checks the request bytes that go out, the refusal
 * sounds recorded and the windows left open. A test builds objects near the player, opens windows
 * where it needs them, lifts an item or opens the amount picker, then moves or releases the
 * pointer. What is compared is shared by the whole run: the outgoing bytes, the recorded stub
 * calls, the tile table, the window list and several global hooks. The tests therefore call
 * TakeSent and clear the stub calls just before the step they measure. Closed windows stay in
 * memory until FlushClosedGumps, so a pointer to one must not be used after that call.
 */
#include "tests/windows/item_drag_fixture.h"

#include "core/call_hook.h"
#include "display/cursor.h"
#include "display/display_geometry.h"
#include "display/pointer_input.h"
#include "display/system_lines.h"
#include "platform/events.h"
#include "platform/geometry.h"
#include "resources/account_features.h"
#include "resources/ascii_font.h"
#include "settings/option_values.h"
#include "settings/options.h"
#include "testkit/fonts_writer.h"
#include "ui/game_window_kinds.h"
#include "ui/gump_hit_test.h"
#include "ui/gump_ids.h"
#include "ui/thumb.h"
#include "windows/books/spellbook_gump.h"
#include "windows/books/spellbook_source.h"
#include "windows/containers/stack_gump.h"
#include "windows/desktop/opened_windows.h"
#include "windows/help/object_help.h"
#include "windows/properties/item_props_gump.h"
#include "windows/view_overlays/bark_gump.h"
#include "world/object_lookup.h"
#include "world/play_state.h"
#include "world/player_moved.h"
#include "world/world_view_requests.h"

#include <optional>
#include <string>
#include <vector>

namespace {

// A paperdoll that takes drops, as the real one does.
class DollStandIn : public PaperdollGump {
  public:
    // The test's install has no paperdoll art, so the doll gets its size here.
    explicit DollStandIn(WorldObject* mobile) : PaperdollGump(200, 200, nullptr, mobile, "", false) {
        // The rectangle covers 200 to 259 on both axes, so the points (220, 220), (225, 225) and
        // (230, 230) used by the tests lie on the doll.
        SetBounds(200, 200, 60, 60);
    }
    // Without this the drag would have no reason to treat the doll as a target, and the equip and
    // preview tests would see a silent release.
    bool AcceptsDrop() const override { return true; }
    // Takes coordinates relative to the window. There are no pixels to test here, so the whole
    // rectangle counts as solid.
    bool HitTest(int32_t x, int32_t y) const override {
        return x >= 0 && y >= 0 && x < Width() && y < Height();
    }
};

// An open spellbook with a size of its own, the test's install having no book art.
class SpellbookStandIn : public SpellbookGump {
  public:
    // Covers x 300 to 359 and y 20 to 79; the spellbook test releases at (320, 40), which is
    // inside it.
    explicit SpellbookStandIn(DynamicObject* book) : SpellbookGump(300, 20, book, GameSpellbookSource()) {
        SetBounds(300, 20, 60, 60);
    }
    // Solid over its whole rectangle for the same reason as the doll: without a picture no pixel
    // could be hit.
    bool HitTest(int32_t x, int32_t y) const override {
        return x >= 0 && y >= 0 && x < Width() && y < Height();
    }
};

// Builds the 14 bytes of a drop request: 0x08, item serial, x, y, z and target serial, with the
// high byte first. The target is a container, a stack, a mobile, or 0xFFFFFFFF for the ground.
// Drops into an object that give no spot carry 0xFFFF for both x and y.
std::vector<uint8_t> DropBytes(uint32_t serial, uint16_t x, uint16_t y, int8_t z, uint32_t container) {
    // Converted apart because a braced list does not accept narrowing from a signed value; the
    // cast keeps the bit pattern, so a height of -1 goes out as 0xFF.
    const auto z8 = static_cast<uint8_t>(z);
    return {0x08,
            static_cast<uint8_t>(serial >> 24),
            static_cast<uint8_t>(serial >> 16),
            static_cast<uint8_t>(serial >> 8),
            static_cast<uint8_t>(serial),
            static_cast<uint8_t>(x >> 8),
            static_cast<uint8_t>(x),
            static_cast<uint8_t>(y >> 8),
            static_cast<uint8_t>(y),
            z8,
            static_cast<uint8_t>(container >> 24),
            static_cast<uint8_t>(container >> 16),
            static_cast<uint8_t>(container >> 8),
            static_cast<uint8_t>(container)};
}

// Tests of releases over windows, objects and paperdolls. They count refusals by the recorded
// sound calls, so a test that loops over cases clears those calls in each pass.
class ItemDragging : public ItemDragFixture {
  protected:
    void SetUp() override {
        ItemDragFixture::SetUp();
        // Cleared after the base set-up, so that calls recorded while the fixture was being built
        // do not count as refusals.
        StubCalls().clear();
    }
    void TearDown() override {
        // The flags are global and change which layer an item is equipped on, so a value set by
        // one test must not reach the next.
        AccountFeatures::SetCharacterListFlags(0);
        ItemDragFixture::TearDown();
    }
    // Counts since the stub calls were last cleared. A refused drop is expected to add exactly
    // one; a drop that is taken, or a release nobody answers, adds none.
    static size_t Refusals() { return StubCallCount("PlaySound 81"); }

    // The player's paperdoll open at (200, 200), and a shirt from the ground lifted over it.
    DollStandIn* OpenDollAndLiftShirt() {
        auto* doll = new DollStandIn(ThePlayer());
        doll->Link(nullptr);
        DynamicObject* shirt = NewDynamicObject(ItemBit | 9, ShirtGraphic, 0);
        shirt->PlaceAt(50, 51, 0);
        // The lift point is on the doll, so the drag works out its paperdoll highlight at once,
        // before any mouse movement. Anything the highlight depends on, such as the shirt's tile
        // layer, has to be set before this helper runs.
        Lift(shirt, 220, 220);
        return doll;
    }
};

TEST_F(ItemDragging, LiftingAndDroppingIntoAWindowSendTheirExactBytes) {
    Container* box = PlaceBox(1);
    DynamicObject* herbs = Put(box, 2, HerbGraphic, 40, 40, 20);
    ContainerGump* window = OpenWindow(box);
    // Empties what building the scene may have sent, so that the next comparison sees the lift
    // request alone.
    TakeSent();

    DragGump* drag = Lift(herbs, 150, 150);
    ASSERT_NE(drag, nullptr);
    // The lift request is 0x07, the serial 0x40000002 and the amount as two bytes: 20 is 0x0014.
    EXPECT_EQ(TakeSent(), (std::vector<uint8_t>{0x07, 0x40, 0x00, 0x00, 0x02, 0x00, 0x14}));
    EXPECT_EQ(FindObjectBySerial(ItemBit | 2), nullptr) << "the lifted item leaves the world model";
    EXPECT_TRUE(drag->IsStack());
    // A stack is drawn as two copies of its picture, the second 5 pixels right and down, which
    // makes the carried picture 5 pixels wider than a single item.
    EXPECT_EQ(drag->Width(), ItemSize + 5);
    EXPECT_EQ(MouseCaptureGump(), drag);
    EXPECT_EQ(drag->Left(), 150 - (ItemSize + 5) / 2) << "centred on the pointer";

    // The request names the top-left corner of the carried picture and not the pointer. The
    // picture is 15 pixels wide, so 80 - 15 / 2 gives 73 on both axes, counted from the window's
    // corner.
    ReleaseAt(window->Left() + 80, window->Top() + 80);
    EXPECT_EQ(TakeSent(), DropBytes(ItemBit | 2, 73, 73, 0, ItemBit | 1));
    EXPECT_EQ(TheDragGump(), nullptr);
    EXPECT_EQ(MouseCaptureGump(), nullptr);
    EXPECT_EQ(Refusals(), 0u);
}

TEST_F(ItemDragging, DropsOnAContainerWindowFollowTheTargetUnderThePointer) {
    Tile(CrateGraphic).flags = 0;
    Container* box = PlaceBox(1);
    auto* nested = new Container(ItemBit | 3, BoxGraphic, 0, true);
    Container::InsertChild(nested, box, 50, 50, 0);
    Put(box, 4, HerbGraphic, 90, 90, 5);
    Put(box, 5, HerbGraphic, 110, 40, 5, 0x21);
    ContainerGump* window = OpenWindow(box);

    // One release inside the window. The point is relative to the window, and an empty optional
    // means the drop must be refused: no bytes, one sound and the item still carried.
    struct Case {
        const char* what;
        uint16_t graphic;
        uint16_t hue;
        int32_t x, y;
        std::optional<std::vector<uint8_t>> sent;
    };
    // Every pass reuses this serial, which lets the expected bytes be written down beforehand.
    // That works because a lifted item leaves the world model, and a refused one is deleted with
    // its drag window.
    const uint32_t lifted = ItemBit | 9;
    // Three rules meet here. A container or a matching stack under the pointer becomes the target,
    // and a stack also gives its own position, (90, 90). A different hue makes the pile no match,
    // so the item lands in the box at 115 - 7 = 108 and 45 - 7 = 38. Elsewhere the corner is held
    // inside the drop area: 165 - 7 = 158 becomes 122, and 2 - 7 = -5 becomes 29. For the crate,
    // which is too wide to fit, the left and top limits win.
    const std::vector<Case> cases = {
        {"into the nested box", HerbGraphic, 0, 55, 55, DropBytes(lifted, 0xFFFF, 0xFFFF, 0, ItemBit | 3)},
        {"onto a stack of its kind", HerbGraphic, 0, 95, 95, DropBytes(lifted, 90, 90, 0, ItemBit | 4)},
        {"onto a stack of another hue", HerbGraphic, 0, 115, 45, DropBytes(lifted, 108, 38, 0, ItemBit | 1)},
        {"near the bottom right", HerbGraphic, 0, 165, 135, DropBytes(lifted, 122, 113, 0, ItemBit | 1)},
        {"near the top left", HerbGraphic, 0, 2, 2, DropBytes(lifted, 29, 34, 0, ItemBit | 1)},
        {"too wide for the nested box", CrateGraphic, 0, 55, 55, std::nullopt},
        {"too wide for the window's area", CrateGraphic, 0, 150, 20,
         DropBytes(lifted, 29, 34, 0, ItemBit | 1)},
    };
    for (const Case& test : cases) {
        DynamicObject* item = NewDynamicObject(lifted, test.graphic, 0);
        // An amount above one makes the herbs travel as a stack, 15 pixels wide instead of 10; the
        // expected positions rest on that width.
        item->amount = 3;
        item->hue = test.hue;
        item->PlaceAt(50, 51, 0);
        ASSERT_NE(Lift(item, 10, 10), nullptr) << test.what;
        // Drops the lift request from the record, leaving only what the release sends.
        TakeSent();
        StubCalls().clear();
        ReleaseAt(window->Left() + test.x, window->Top() + test.y);
        if (test.sent) {
            EXPECT_EQ(TakeSent(), *test.sent) << test.what;
            EXPECT_EQ(TheDragGump(), nullptr) << test.what;
            EXPECT_EQ(Refusals(), 0u) << test.what;
        } else {
            EXPECT_TRUE(TakeSent().empty()) << test.what;
            EXPECT_NE(TheDragGump(), nullptr) << test.what << ": the item stays under the pointer";
            EXPECT_EQ(Refusals(), 1u) << test.what;
            // A refused item is still on the pointer, and the next pass lifts another with the
            // same serial. The drag therefore has to be deleted and flushed first.
            DeleteDragGump();
            FlushClosedGumps();
        }
    }
}

TEST_F(ItemDragging, AWindowOfABoxOutOfReachRefusesWithTheSound) {
    // Ten cells from the player on both axes, while the lifted item lies right beside the player.
    // The refusal can then only come from the distance of the box.
    Container* far = PlaceBox(1, 60, 60);
    ContainerGump* window = OpenWindow(far);
    DynamicObject* item = NewDynamicObject(ItemBit | 9, BottleGraphic, 0);
    item->PlaceAt(50, 51, 0);
    Lift(item, 10, 10);
    TakeSent();
    ReleaseAt(window->Left() + 60, window->Top() + 60);
    EXPECT_TRUE(TakeSent().empty());
    EXPECT_EQ(Refusals(), 1u);
    EXPECT_NE(TheDragGump(), nullptr);
}

// The graphic alone decides here: the same item at the same spot is taken or refused as its
// graphic changes. A taken scroll goes to the book's serial with 0xFFFF for x and y, since a book
// has no spot to choose.
TEST_F(ItemDragging, AnOpenSpellbookTakesScrollsAndRefusesAnythingElse) {
    DynamicObject* book = NewDynamicObject(ItemBit | 7, 0x0EFA, 0);
    book->PlaceAt(50, 51, 0);
    (new SpellbookStandIn(book))->Link(nullptr);
    struct Case {
        const char* what;
        uint16_t graphic;
        bool taken;
    };
    const uint32_t lifted = ItemBit | 9;
    // 8044 is 0x1F6C, so the two scrolls stand at 0x1F2D and at the upper end of the accepted
    // graphics. The bottle is the counterexample.
    for (const Case& test : {Case{"a scroll", 0x1F2D, true}, Case{"the last scroll", 8044, true},
                             Case{"a bottle", BottleGraphic, false}}) {
        DynamicObject* item = NewDynamicObject(lifted, test.graphic, 0);
        item->PlaceAt(50, 51, 0);
        ASSERT_NE(Lift(item, 10, 10), nullptr) << test.what;
        TakeSent();
        StubCalls().clear();
        ReleaseAt(320, 40);
        if (test.taken) {
            EXPECT_EQ(TakeSent(), DropBytes(lifted, 0xFFFF, 0xFFFF, 0, ItemBit | 7)) << test.what;
            EXPECT_EQ(TheDragGump(), nullptr) << test.what;
            // The drag window holds the mouse while it carries an item. Were the capture kept
            // after the drop, the next mouse events would still go to a window about to be
            // deleted.
            EXPECT_EQ(MouseCaptureGump(), nullptr) << test.what;
            EXPECT_EQ(Refusals(), 0u) << test.what;
        } else {
            EXPECT_TRUE(TakeSent().empty()) << test.what;
            EXPECT_NE(TheDragGump(), nullptr) << test.what;
            EXPECT_EQ(Refusals(), 1u) << test.what;
            DeleteDragGump();
            FlushClosedGumps();
        }
    }
}

// Lifts one piece whose picture is absent and one whose picture exists. The size of the drag
// window tells which art was used, without looking at pixels.
TEST_F(ItemDragging, ABoardPieceWithoutItsPictureIsCarriedAsTheFallbackArt) {
    DynamicObject* piece = NewDynamicObject(ItemBit | 9, PieceWithoutArtGraphic, 0);
    piece->PlaceAt(50, 51, 0);
    const DragGump* drag = Lift(piece, 100, 100);
    ASSERT_NE(drag, nullptr);
    EXPECT_EQ(drag->Width(), FallbackWidth);
    EXPECT_EQ(drag->Height(), FallbackHeight);
    // The first drag must be gone before the second lift, because only one item is carried at a
    // time.
    DeleteDragGump();
    FlushClosedGumps();

    piece = NewDynamicObject(ItemBit | 10, PieceGraphic, 0);
    piece->PlaceAt(50, 51, 0);
    drag = Lift(piece, 100, 100);
    ASSERT_NE(drag, nullptr);
    EXPECT_EQ(drag->Width(), ItemSize) << "a piece with its picture shows that";
}

TEST_F(ItemDragging, AReleaseOverAWindowThatTakesNoDropsKeepsTheItemSilently) {
    auto* plain = new Gump(300, 300, nullptr, 1, 50, 50);
    // Fills the picture with a nonzero colour so that the window has pixels to be hit on; a
    // release at (320, 320) falls 20 pixels inside it.
    plain->CreateLayerPicture(0)->pixels.assign(plain->RowStride() * 50, 1);
    plain->Link(nullptr);
    DynamicObject* item = NewDynamicObject(ItemBit | 9, BottleGraphic, 0);
    item->PlaceAt(50, 51, 0);
    Lift(item, 10, 10);
    TakeSent();
    ReleaseAt(320, 320);
    // This second release is over no window at all. Both must leave the item on the pointer
    // without a request and without the sound, unlike a target that refuses.
    ReleaseAt(600, 20);
    EXPECT_TRUE(TakeSent().empty());
    EXPECT_EQ(Refusals(), 0u);
    EXPECT_NE(TheDragGump(), nullptr);
}

// Calls DropOntoObject directly, without a release. Its result says whether the object settled the
// drop, by a request or by a refusal; false leaves the decision to the caller, as for a surface or
// for no object.
TEST_F(ItemDragging, DroppingOntoWorldObjectsFollowsWhatTheyAre) {
    // The two graphics differ only in the surface flag: with it the object is passed over for a
    // ground drop, without it the drop is refused.
    Tile(0x0B8A).flags = TileFlags::Surface;
    Tile(0x0B8B).flags = 0;
    auto* mobile = new Mobile(0x20, 0x190, 0);
    mobile->PlaceAt(51, 51, 0);
    // Eight cells from the player, against one for the other mobile, so distance is what separates
    // the two mobile cases.
    auto* farMobile = new Mobile(0x21, 0x190, 0);
    farMobile->PlaceAt(58, 50, 0);
    Container* chest = PlaceBox(1, 49, 50);
    DynamicObject* pile = NewDynamicObject(ItemBit | 5, HerbGraphic, 0);
    pile->amount = 4;
    pile->PlaceAt(50, 49, 3);
    DynamicObject* table = NewDynamicObject(ItemBit | 6, 0x0B8A, 0);
    table->PlaceAt(52, 50, 0);
    DynamicObject* lamp = NewDynamicObject(ItemBit | 7, 0x0B8B, 0);
    lamp->PlaceAt(52, 51, 0);

    // An empty list of bytes means nothing is sent, and then the item has to stay on the pointer,
    // whether or not the sound was played.
    struct Case {
        const char* what;
        WorldObject* object;
        bool handled;
        std::vector<uint8_t> sent;
        size_t refusals;
    };
    const uint32_t lifted = ItemBit | 9;
    // A mobile and a container are named with 0xFFFF for x and y, while the pile passes on its own
    // position (50, 49, 3) along with its serial.
    const std::vector<Case> cases = {
        {"a mobile", mobile, true, DropBytes(lifted, 0xFFFF, 0xFFFF, 0, 0x20), 0},
        {"a mobile out of reach", farMobile, true, {}, 1},
        {"a container", chest, true, DropBytes(lifted, 0xFFFF, 0xFFFF, 0, ItemBit | 1), 0},
        {"a stack of its kind", pile, true, DropBytes(lifted, 50, 49, 3, ItemBit | 5), 0},
        {"a surface", table, false, {}, 0},
        {"anything else", lamp, true, {}, 1},
        {"nothing", nullptr, false, {}, 0},
    };
    for (const Case& test : cases) {
        DynamicObject* item = NewDynamicObject(lifted, HerbGraphic, 0);
        item->amount = 2;
        item->PlaceAt(50, 51, 0);
        DragGump* drag = Lift(item, 10, 10);
        ASSERT_NE(drag, nullptr);
        TakeSent();
        StubCalls().clear();
        EXPECT_EQ(drag->DropOntoObject(test.object), test.handled) << test.what;
        FlushClosedGumps();
        EXPECT_EQ(TakeSent(), test.sent) << test.what;
        EXPECT_EQ(Refusals(), test.refusals) << test.what;
        // Ties the two outcomes together: the drag window goes exactly when a request went out.
        EXPECT_EQ(TheDragGump() == nullptr, !test.sent.empty()) << test.what;
        // Also reached after a successful drop, when no drag is left, so the call has to put up
        // with having nothing to delete.
        DeleteDragGump();
        FlushClosedGumps();
    }
}

// Checks which layer an equip request would name, with and without bit 0x20 of the character list
// flags. For example, animation 921 on tile layer 13 gives 5 without the bit and 13 with it.
// Animations 400 and 920 give the tile's own layer both times.
TEST_F(ItemDragging, TheEquipLayerOfWideItemsDependsOnTheServer) {
    struct Case {
        uint16_t anim;
        uint8_t tileLayer;
        int32_t old, newer;
    };
    for (const Case& test : {Case{921, 13, 5, 13}, Case{925, 13, 5, 13}, Case{926, 20, 23, 20},
                             Case{529, 20, 24, 20}, Case{400, 7, 7, 7}, Case{920, 12, 12, 12}}) {
        // One tile entry is rewritten for each case, so the animation and the layer are the only
        // inputs that change besides the flags.
        Tile(0x2000).animationId = test.anim;
        Tile(0x2000).layer = test.tileLayer;
        AccountFeatures::SetCharacterListFlags(0);
        EXPECT_EQ(EquipLayerOf(0x2000), test.old) << test.anim;
        AccountFeatures::SetCharacterListFlags(0x20);
        EXPECT_EQ(EquipLayerOf(0x2000), test.newer) << test.anim;
    }
}

TEST_F(ItemDragging, AHostileLayerByteNeverIndexesTheWornLayers) {
    // The layer is a byte from the tile data and may hold a value beyond the worn layers. It is
    // set before the helper runs, because the lift already looks it up for the highlight.
    Tile(ShirtGraphic).layer = 200;
    DollStandIn* doll = OpenDollAndLiftShirt();
    DragGump* drag = TheDragGump();
    ASSERT_NE(drag, nullptr);
    EXPECT_EQ(drag->HighlightedPaperdoll(), nullptr);
    TakeSent();
    ReleaseAt(230, 230);
    EXPECT_TRUE(TakeSent().empty());
    // The bad layer is treated as a refusal: no equip request, one sound, and the item stays
    // carried, which the second half of the test relies on.
    EXPECT_EQ(Refusals(), 1u);

    // A layer the doll's mobile leaves free shows the preview and is what the equip request names.
    Tile(ShirtGraphic).layer = 5;
    PointAt(225, 225);
    // The highlight is worked out again only when the drag is told of a movement; the new tile
    // layer would otherwise go unnoticed.
    drag->OnMouseDrag(5, 5);
    EXPECT_EQ(drag->HighlightedPaperdoll(), doll);
    EXPECT_EQ(doll->HighlightedLayer(), 5);
    ReleaseAt(230, 230);
    EXPECT_EQ(doll->HighlightedLayer(), PaperdollGump::NoLayer) << "the preview ends with the drop";
    // The equip request is 0x13, the item serial 0x40000009, the layer 5 and the serial of the
    // doll's mobile, 0x00000010.
    EXPECT_EQ(TakeSent(), (std::vector<uint8_t>{0x13, 0x40, 0x00, 0x00, 0x09, 0x05, 0x00, 0x00, 0x00, 0x10}));
    EXPECT_EQ(TheDragGump(), nullptr);
}

// Follows the doll's dirty flag through three steps: the preview appears, the pointer moves on the
// same doll, the pointer leaves. A redraw for every movement would show up in the second step.
TEST_F(ItemDragging, ThePaperdollPreviewIsRedrawnOnlyWhenTheHighlightedDollChanges) {
    DollStandIn* doll = OpenDollAndLiftShirt();
    DragGump* drag = TheDragGump();
    ASSERT_NE(drag, nullptr);
    ASSERT_EQ(drag->HighlightedPaperdoll(), doll);
    EXPECT_TRUE(doll->IsDirty());
    // Clears the dirty flag, so that a later dirty state can only come from the movements that
    // follow.
    doll->Redraw();
    ASSERT_FALSE(doll->IsDirty());

    PointAt(230, 230);
    // The arguments are the same here and in the later call over empty ground, yet the results
    // differ: the target is found from the pointer position set by PointAt, not from these
    // coordinates.
    drag->OnMouseDrag(5, 5);
    EXPECT_EQ(drag->HighlightedPaperdoll(), doll);
    EXPECT_FALSE(doll->IsDirty()) << "moving over the same doll keeps its picture";

    PointAt(600, 20);
    drag->OnMouseDrag(5, 5);
    EXPECT_EQ(drag->HighlightedPaperdoll(), nullptr);
    EXPECT_TRUE(doll->IsDirty()) << "leaving the doll takes the preview away";
    EXPECT_EQ(doll->HighlightedLayer(), PaperdollGump::NoLayer);
}

TEST_F(ItemDragging, TheDragWindowClosingItselfInItsOwnReleaseIsSafe) {
    Container* box = PlaceBox(1);
    ContainerGump* window = OpenWindow(box);
    DynamicObject* item = NewDynamicObject(ItemBit | 9, BottleGraphic, 0);
    item->PlaceAt(50, 51, 0);
    DragGump* drag = Lift(item, 10, 10);
    // The weak handle reads as null once the window is deleted, so the end of its life can be
    // checked without touching freed memory.
    const Weak<Gump> handle(drag);
    PointAt(window->Left() + 60, window->Top() + 60);
    // The release closes the window; the event goes on to read it until the list lets it go.
    drag->OnLButtonUp(0, 0);
    EXPECT_TRUE(drag->IsClosed());
    // Movement and idle calls may still reach a closed window before the flush. They must neither
    // bring the drag back nor need the item that was dropped.
    drag->OnMouseDrag(0, 0);
    drag->OnIdle();
    EXPECT_EQ(TheDragGump(), nullptr);
    FlushClosedGumps();
    EXPECT_EQ(handle.Get(), nullptr);
    // With no drag left this has to do nothing; a second delete of the flushed window would be a
    // double free.
    DeleteDragGump();
}

} // namespace

namespace {

// Tests of the window that asks how many of a stack to lift. They share one herb serial, so a
// stack has to leave the world before the next one is made.
class AmountPicker : public ItemDragFixture {
  protected:
    // Opens the picker the way a lift without Shift does.
    StackGump* Open(DynamicObject* stack) {
        // Yields null when the front window is not a picker, so the tests check the result before
        // using it.
        PickUpObject(stack, 0);
        return gump_cast<StackGump>(GumpList().front);
    }
    // Lies one cell from the player, within reach of a lift, and has the fixed serial that the
    // expected request bytes contain.
    DynamicObject* Herbs(uint16_t amount) {
        DynamicObject* herbs = NewDynamicObject(ItemBit | 2, HerbGraphic, 0);
        herbs->amount = amount;
        herbs->PlaceAt(51, 50, 0);
        return herbs;
    }
};

TEST_F(AmountPicker, TypedDigitsStayWithinTheStack) {
    struct Case {
        const char* keys;
        const char* text;
        int32_t amount;
    };
    // The picker opens with the whole amount, and the first digit replaces it. "300" on a stack of
    // 250 goes 3, 30, and the last 0 is ignored because 300 is too many. "12\b7" goes 1, 12, 1,
    // 17. A leading zero is not kept, a first backspace empties the whole text, and a letter
    // changes nothing.
    const std::vector<Case> cases = {
        {"300", "30", 30}, {"250", "250", 250}, {"0", "", 0},      {"05", "5", 5},
        {"\b", "", 0},     {"1\b\b", "", 0},    {"x", "250", 250}, {"12\b7", "17", 17},
    };
    for (const Case& test : cases) {
        StackGump* picker = Open(Herbs(250));
        ASSERT_NE(picker, nullptr);
        EXPECT_EQ(picker->AmountText(), "250");
        for (const char* key = test.keys; *key != 0; ++key) {
            picker->OnKey(*key);
        }
        EXPECT_EQ(picker->AmountText(), test.text) << test.keys;
        EXPECT_EQ(picker->Amount(), test.amount) << test.keys;
        picker->Close();
        FlushClosedGumps();
        // The picker is closed and flushed first, then its stack is released, so that the next
        // pass can create herbs with the same serial.
        FindObjectBySerial(ItemBit | 2)->Release();
    }
}

TEST_F(AmountPicker, TheSliderScalesItsPositionToTheStack) {
    StackGump* picker = Open(Herbs(250));
    ASSERT_NE(picker, nullptr);
    // The amount is position times stack size over track length, in whole numbers: 54 * 250 / 108
    // is 125, and 1 * 250 / 108 is 2.3, which gives 2. The text must follow each step.
    for (const auto& [position, range, amount] : {std::tuple{0, 108, 0}, std::tuple{108, 108, 250},
                                                  std::tuple{54, 108, 125}, std::tuple{1, 108, 2}}) {
        picker->OnScroll(position, range, picker->Slider());
        EXPECT_EQ(picker->Amount(), amount) << position;
        EXPECT_EQ(picker->AmountText(), std::to_string(amount));
    }
    // A track of length 0 would mean a division by zero, so the call has to be ignored; the 2 from
    // the last position stays.
    picker->OnScroll(5, 0, picker->Slider());
    EXPECT_EQ(picker->Amount(), 2) << "an empty track changes nothing";
}

// Takes the picker through its three endings: a typed amount is lifted, an emptied text lifts
// nothing, and a stack that has gone meanwhile lifts nothing either.
TEST_F(AmountPicker, EnterLiftsTheTypedAmountAndNothingIsLiftedForZeroOrAVanishedStack) {
    TakeSent();
    StackGump* picker = Open(Herbs(50));
    ASSERT_NE(picker, nullptr);
    EXPECT_TRUE(picker->IsDragging()) << "it follows the pointer until the release";
    // Opening the picker must not send a request, since the amount is known only after it is
    // confirmed.
    EXPECT_TRUE(TakeSent().empty());
    // The first digit replaces the 50 shown, so Enter confirms 7 and the request ends in 0x0007.
    picker->OnKey('7');
    picker->OnKey('\r');
    FlushClosedGumps();
    EXPECT_EQ(TakeSent(), (std::vector<uint8_t>{0x07, 0x40, 0x00, 0x00, 0x02, 0x00, 0x07}));
    EXPECT_NE(TheDragGump(), nullptr);
    EXPECT_EQ(gump_cast<StackGump>(GumpList().front), nullptr);
    DeleteDragGump();
    FlushClosedGumps();

    picker = Open(Herbs(50));
    picker->OnKey('\b');
    picker->Confirm();
    FlushClosedGumps();
    EXPECT_TRUE(TakeSent().empty());
    EXPECT_EQ(TheDragGump(), nullptr);

    // The stack can still be found by its serial because confirming an empty amount left it in the
    // world.
    picker = Open(FindObjectBySerial(ItemBit | 2));
    ASSERT_NE(picker, nullptr);
    // The stack goes while the picker object still exists, as it is deleted only by the flush
    // below. Confirm must therefore notice the loss and not use a pointer to the stack.
    FindObjectBySerial(ItemBit | 2)->Release();
    picker->Confirm();
    FlushClosedGumps();
    EXPECT_TRUE(TakeSent().empty());
}

// The picker opens at the pointer less (50, 37), and whole inside the game area when the pointer is
// near an edge.
TEST_F(AmountPicker, ThePickerOpensWholeInsideTheGameArea) {
    struct Case {
        const char* what;
        int32_t x, y;
        bool atThePointer;
    };
    // The edge cases put the pointer so close to an edge that the usual offset cannot hold: from
    // (4, 4) the corner would be (-46, -33).
    const Case cases[] = {
        {"in the middle", 300, 200, true},
        {"at the right edge", TheDisplayGeometry().GameAreaSize.width - 3, 200, false},
        {"at the bottom edge", 300, TheDisplayGeometry().GameAreaSize.height - 2, false},
        {"at the top-left corner", 4, 4, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PointAt(c.x, c.y);
        int32_t pointerX = 0, pointerY = 0;
        // The position is read back from the cursor, so the expected corner is measured from what
        // the picker itself can ask for.
        GetCursorPointerPosition(pointerX, pointerY);
        // Opened by its id and not by a lift, so the picker does not follow the pointer and its
        // opening place can be checked.
        auto* picker = gump_cast<StackGump>(OpenGumpById(Herbs(5), StackGumpId));
        ASSERT_NE(picker, nullptr);
        ASSERT_GT(picker->Width(), 0);
        EXPECT_GE(picker->Left(), 0);
        EXPECT_GE(picker->Top(), 0);
        EXPECT_LE(picker->Left() + picker->Width(), TheDisplayGeometry().GameAreaSize.width);
        EXPECT_LE(picker->Top() + picker->Height(), TheDisplayGeometry().GameAreaSize.height);
        if (c.atThePointer) {
            EXPECT_EQ(picker->Left(), pointerX - 50);
            EXPECT_EQ(picker->Top(), pointerY - 37);
        }
        picker->Close();
        FlushClosedGumps();
        FindObjectBySerial(ItemBit | 2)->Release();
    }
}

// Covers the picker's ties to other parts: the mouse during a lift, the keyboard focus that shows
// its caret, and the stack that holds a handle to it.
TEST_F(AmountPicker, ThePickerFollowsALiftLosesItsCaretWithTheFocusAndIsKeptByItsStack) {
    StackGump* picker = Open(Herbs(50));
    ASSERT_NE(picker, nullptr);
    EXPECT_TRUE(picker->IsDragging());
    picker->OnLButtonUp(0, 0);
    EXPECT_FALSE(picker->IsDragging());
    // One stack has at most one picker: the same pointer comes back, in front and dragging again,
    // where a second window could have been opened.
    EXPECT_EQ(Open(FindObjectBySerial(ItemBit | 2)), picker) << "a second lift raises the open picker";
    EXPECT_TRUE(picker->IsDragging()) << "and it follows the pointer again";
    picker->OnLButtonUp(0, 0);

    // A font made of solid blocks gives the text visible pixels, so pictures with and without the
    // caret can be compared.
    const std::vector<uint8_t> glyphs = testkit::EncodeAsciiFontGlyphs(testkit::BlockAsciiFont(4, 6, 0x3DEF));
    size_t position = 0;
    AsciiFont::ReplaceSlot(1, AsciiFont::ReadGlyphs(glyphs, position));
    SetKeyboardFocus(picker);
    picker->Redraw();
    // This is a copy and not a reference: losing the focus redraws the same picture, and a
    // reference would compare it with itself.
    const std::vector<uint16_t> focused = picker->LayerPicture(0)->pixels;
    ClearKeyboardFocus();
    EXPECT_NE(picker->LayerPicture(0)->pixels, focused) << "the caret goes with the focus";
    // The font slots are global, so the font is released here to keep it out of later tests.
    AsciiFont::FreeAll();

    EXPECT_EQ(FindObjectBySerial(ItemBit | 2)->attachedWindow.Get(), picker)
        << "the stack keeps its picker, to close it when the stack leaves the world";
    picker->Close();
    FlushClosedGumps();
    FindObjectBySerial(ItemBit | 2)->Release();

    auto* opened = gump_cast<StackGump>(OpenGumpById(Herbs(5), StackGumpId));
    ASSERT_NE(opened, nullptr);
    EXPECT_FALSE(opened->IsDragging()) << "only a lift makes it follow the pointer";
}

// Tests of the container window itself: placing, drawing, hit testing, hovering and clicks. The
// hook that hides item properties is replaced by one that records its name, which makes hiding
// visible in the stub calls.
class ContainerWindow : public ItemDragFixture {
  protected:
    void SetUp() override {
        ItemDragFixture::SetUp();
        TheGameWindowKinds().hideItemProps = [] { RecordStubCall("ItemProps::Hide"); };
        StubCalls().clear();
    }
    void TearDown() override {
        // These hooks, keys, options and flags are global. Left as they are, a held Shift or an
        // offered menu would change what a click sends in the next test.
        ThePointerInput().getMouseDownObjectSerial = nullptr;
        Display().SetKeyDown(platform::vk::Shift, false);
        SetBoolOption(u"ShiftForContext", false);
        AccountFeatures::SetCharacterListFlags(0);
        ItemDragFixture::TearDown();
    }
    // The cast is unchecked and relies on the tests running with the headless display, whose keys
    // can be set by hand.
    static platform::HeadlessDisplay& Display() {
        return static_cast<platform::HeadlessDisplay&>(platform::TheDisplay());
    }
    // The pointer input remembers the item under a press the way the shell does.
    static uint32_t& PressedSerial() {
        static uint32_t serial = 0;
        return serial;
    }
    static void RecordPresses() {
        PressedSerial() = 0;
        // The lambda captures nothing and reads the static serial whenever it is asked, so a later
        // Press changes the answer without setting the hook again.
        ThePointerInput().getMouseDownObjectSerial = [] { return PressedSerial(); };
    }
    // Stores the serial before passing the press on, so that the window already finds it when it
    // handles the button. A press on an empty spot stores 0.
    static void Press(ContainerGump* window, int32_t x, int32_t y) {
        const DynamicObject* item = window->ItemAt(x, y);
        PressedSerial() = item != nullptr ? item->Serial() : 0;
        window->OnLButtonDown(x, y);
    }
};

// The look request that a single click sends: 0x09 and the serial, 5 bytes with the high byte
// first.
std::vector<uint8_t> LookAtBytes(uint32_t serial) {
    return {0x09, static_cast<uint8_t>(serial >> 24), static_cast<uint8_t>(serial >> 16),
            static_cast<uint8_t>(serial >> 8), static_cast<uint8_t>(serial)};
}

// The context menu request: 0xBF, its total length 0x0009, the subcommand 0x0013 and the serial,
// which add up to 1 + 2 + 2 + 4 = 9 bytes.
std::vector<uint8_t> ContextMenuBytes(uint32_t serial) {
    return {0xBF,
            0x00,
            0x09,
            0x00,
            0x13,
            static_cast<uint8_t>(serial >> 24),
            static_cast<uint8_t>(serial >> 16),
            static_cast<uint8_t>(serial >> 8),
            static_cast<uint8_t>(serial)};
}

TEST_F(ContainerWindow, ItemsAreKeptInsideTheDropAreaTheRightAndBottomRulesLast) {
    Container* box = PlaceBox(1);
    OpenWindow(box);
    struct Case {
        uint16_t graphic;
        int32_t x, y;
        int32_t placedX, placedY;
    };
    uint32_t serial = 10;
    // The limits for a 10 pixel bottle are 30 and 35 at the top left, and 127 and 118 at the
    // bottom right. The crate shows the order: pulled back from the right edge it ends at x 17,
    // left of the usual minimum of 30, because the right rule is applied last.
    for (const Case& test : {Case{BottleGraphic, 50, 50, 50, 50}, Case{BottleGraphic, 29, 34, 30, 35},
                             Case{BottleGraphic, 0, 0, 30, 35}, Case{BottleGraphic, 130, 125, 127, 118},
                             Case{CrateGraphic, 50, 50, 17, 50}}) {
        DynamicObject* item = Put(box, serial++, test.graphic, test.x, test.y);
        EXPECT_EQ(item->x, test.placedX) << test.x << "," << test.y;
        EXPECT_EQ(item->y, test.placedY) << test.x << "," << test.y;
    }
}

// Draws the same scene in both pixel formats. If the background were converted and the items were
// not, or a hue were applied after the conversion, one of the four pixels would differ.
TEST_F(ContainerWindow, With565OnTheItemsAreConvertedAsTheBackgroundIs) {
    uint32_t serial = 1;
    for (const bool use565 : {false, true}) {
        TheOptionValues().use565 = use565;
        // Closing the window lets go of the box's contents, so each pass fills a box of its own.
        Container* box = PlaceBox(serial++);
        Put(box, serial++, BottleGraphic, 40, 40);
        Put(box, serial++, HerbGraphic, 80, 60, 1, 33);
        // Expected colours are written in 555 and converted only when the option is on: full red
        // is 0x7C00 in 555 and 0xF800 in 565.
        const auto shown = [use565](uint16_t stored) { return use565 ? Convert555To565(stored) : stored; };
        ContainerGump* window = OpenWindow(box);
        const Image16& surface = *window->LayerPicture(0);
        EXPECT_EQ(surface.PixelAt(5, 5), shown(0x0421)) << "background, 565 " << use565;
        EXPECT_EQ(surface.PixelAt(45, 45), shown(0x7C00)) << "plain item, 565 " << use565;
        EXPECT_EQ(surface.PixelAt(85, 65), shown(0x4210)) << "hued item, 565 " << use565;
        EXPECT_EQ(surface.PixelAt(40, 40), shown(0x0421)) << "the item's transparent pixel, 565 " << use565;
        window->Close();
        FlushClosedGumps();
    }
    // Put back because the option is global and the other tests expect 555 colours.
    TheOptionValues().use565 = false;
}

TEST_F(ContainerWindow, ItemsAreHitOnTheirPixelsAndTheStackCopy) {
    // With this flag and layer 11 an item inside a container cannot be hit: (105, 105) finds
    // nothing although the item is placed at (100, 100).
    Tile(0x203B).flags = 0x400000;
    Tile(0x203B).layer = 11;
    Container* box = PlaceBox(1);
    DynamicObject* bottle = Put(box, 2, BottleGraphic, 40, 40);
    DynamicObject* herbs = Put(box, 3, HerbGraphic, 80, 60, 5);
    Put(box, 4, 0x203B, 100, 100);
    ContainerGump* window = OpenWindow(box);
    struct Case {
        int32_t x, y;
        DynamicObject* item;
    };
    // The bottle covers 40 to 49, but its corner pixel is transparent, so (40, 40) misses. The
    // herbs start at (80, 60) and their second copy at (85, 65): (94, 74) is on the copy, while
    // (90, 60) is right of the first copy and above the second. A negative position must miss and
    // not read outside the picture.
    for (const Case& test :
         {Case{40, 40, nullptr}, Case{41, 40, bottle}, Case{49, 49, bottle}, Case{50, 50, nullptr},
          Case{94, 74, herbs}, Case{90, 60, nullptr}, Case{105, 105, nullptr}, Case{-1, 41, nullptr}}) {
        EXPECT_EQ(window->ItemAt(test.x, test.y), test.item) << test.x << "," << test.y;
    }
    EXPECT_EQ(ContainerItemSerialAt(window, 45, 45), ItemBit | 2);
}

TEST_F(ContainerWindow, APressMovedMoreThanFourPixelsLiftsTheItem) {
    Container* box = PlaceBox(1);
    Put(box, 2, BottleGraphic, 40, 40);
    ContainerGump* window = OpenWindow(box);
    TakeSent();
    window->OnLButtonDown(45, 45);
    // Both movements are exactly 4 pixels from the press, one along each axis, and must not lift
    // yet; x 50 is 5 pixels away and does.
    window->OnMouseDrag(49, 45);
    window->OnMouseDrag(45, 41);
    EXPECT_TRUE(TakeSent().empty());
    EXPECT_EQ(TheDragGump(), nullptr);
    window->OnMouseDrag(50, 45);
    EXPECT_EQ(TakeSent(), (std::vector<uint8_t>{0x07, 0x40, 0x00, 0x00, 0x02, 0x00, 0x01}));
    EXPECT_NE(TheDragGump(), nullptr);
    EXPECT_EQ(window->ItemAt(45, 45), nullptr) << "the lifted item left the window";
    // 0x0421 is the background colour, so the area of the lifted item was redrawn and not merely
    // taken out of the hit test.
    EXPECT_EQ(window->LayerPicture(0)->PixelAt(45, 45), 0x0421) << "and its picture with it";
}

// Closes the window from both sides. A right click closes it and drops the contents from the world
// while the box stays; releasing the box takes the window along.
TEST_F(ContainerWindow, ClosingTheWindowReleasesTheContentsOfAllButACorpse) {
    Container* box = PlaceBox(1);
    Put(box, 2, BottleGraphic, 40, 40);
    ContainerGump* window = OpenWindow(box);
    EXPECT_EQ(box->window.Get(), window);
    window->OnRButtonUp(10, 10);
    FlushClosedGumps();
    EXPECT_EQ(FindObjectBySerial(ItemBit | 2), nullptr);
    EXPECT_EQ(box->window.Get(), nullptr);
    EXPECT_EQ(FindObjectBySerial(ItemBit | 1), box);

    // A window whose box goes first is closed with it and leaves the going box alone.
    window = OpenWindow(box);
    const Weak<Gump> handle(window);
    box->Release();
    FlushClosedGumps();
    EXPECT_EQ(handle.Get(), nullptr);
}

TEST_F(ContainerWindow, TextsThatMoveWithTheWindowCloseWithIt) {
    const std::vector<uint8_t> glyphs = testkit::EncodeAsciiFontGlyphs(testkit::BlockAsciiFont(4, 6, 0x3DEF));
    size_t position = 0;
    AsciiFont::ReplaceSlot(3, AsciiFont::ReadGlyphs(glyphs, position));
    ContainerGump* window = OpenWindow(PlaceBox(1));
    // Passing the window ties this text to it, while the other one has no owner and must outlive
    // the close. Weak handles allow both checks after the flush.
    const Weak<Gump> attached(BarkGump::Create(nullptr, "Locked", 10, 3, window, false));
    const Weak<Gump> loose(BarkGump::Create(nullptr, "Hello", 10, 3, nullptr, false));
    ASSERT_NE(attached.Get(), nullptr);
    ASSERT_NE(loose.Get(), nullptr);
    window->OnRButtonUp(10, 10);
    FlushClosedGumps();
    EXPECT_EQ(attached.Get(), nullptr);
    EXPECT_NE(loose.Get(), nullptr);
    AsciiFont::FreeAll();
}

TEST_F(ContainerWindow, ABoardDrawsOnlyItsBackgroundLowerAndItsPiecesWhereTheyLie) {
    Container* box = PlaceBox(1);
    auto* board = new ContainerGump(100, 100, nullptr, box, 1, BoardWidth, BoardHeight, BoardArt, 0);
    board->Link(nullptr);
    // The board window is 20 pixels taller than its art: only the background is moved down, and
    // the pieces keep the positions stored in them.
    ASSERT_EQ(board->Height(), BoardHeight + 20);
    DynamicObject* piece = Put(box, 2, PieceGraphic, 40, 40);
    board->RedrawItems({0, 0, board->Width(), board->Height()});
    // The position is read back from the piece, since putting it into the container may have moved
    // it into the drop area.
    const int32_t x = piece->x, y = piece->y;
    const Image16* surface = board->LayerPicture(0);
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(surface->PixelAt(0, 0), 0) << "above the background";
    EXPECT_EQ(surface->PixelAt(0, 20), BoardColour);
    EXPECT_EQ(surface->PixelAt(x + 1, y + 1), PieceColour);
    // One row below the piece's own height the board shows again. If the piece were drawn 20
    // pixels lower like the background, this pixel and the hit test below would tell.
    EXPECT_EQ(surface->PixelAt(x + 1, y + ItemSize + 1), BoardColour);
    EXPECT_EQ(board->ItemAt(x + 1, y + 1), piece);
    EXPECT_EQ(board->ItemAt(x + 1, y + ItemSize + 1), nullptr);

    DynamicObject* bottle = NewDynamicObject(ItemBit | 9, BottleGraphic, 0);
    bottle->PlaceAt(50, 51, 0);
    ASSERT_NE(Lift(bottle, 10, 10), nullptr);
    TakeSent();
    ReleaseAt(board->Left() + 80, board->Top() + 70);
    // The bottle is 10 pixels wide, so the release gives 80 - 5 = 75 and 70 - 5 = 65; the 20 pixel
    // shift of the background does not enter the request.
    EXPECT_EQ(TakeSent(), DropBytes(ItemBit | 9, 75, 65, 0, ItemBit | 1));
}

TEST_F(ContainerWindow, ItemsOfAWholeContentsPacketWaitForTheWindowsOneRedraw) {
    Container* box = PlaceBox(1);
    ContainerGump* window = OpenWindow(box);
    // While this flag is set, a new item joins the container without being drawn. Drawing each
    // item of a long list would repaint the window many times over.
    ThePlayState().ContainerContentsBatch = true;
    const DynamicObject* bottle = Put(box, 2, BottleGraphic, 40, 40);
    ThePlayState().ContainerContentsBatch = false;
    const Image16* surface = window->LayerPicture(0);
    EXPECT_NE(surface->PixelAt(bottle->x + 2, bottle->y + 2), 0x7C00);
    // Paints the whole window once, which is what the items added during the batch depend on to be
    // seen.
    window->RedrawItems({0, 0, window->Width(), window->Height()});
    EXPECT_EQ(surface->PixelAt(bottle->x + 2, bottle->y + 2), 0x7C00);

    const DynamicObject* herbs = Put(box, 3, HerbGraphic, 80, 40);
    EXPECT_EQ(surface->PixelAt(herbs->x + 2, herbs->y + 2), 0x7C00) << "a single item is drawn at once";
}

TEST_F(ContainerWindow, AMinimisedPouchShowsItsSmallPictureAtThatPicturesSize) {
    auto* pouch = new ContainerGump(100, 100, nullptr, PlaceBox(1), 1, 170, 140, PouchArt, 0);
    pouch->Link(nullptr);
    // Layer 0 holds the open window and layer 1 the minimised picture. The latter has to take the
    // size of its own art and not the 170 by 140 passed for the window.
    const Image16* minimised = pouch->LayerPicture(1);
    ASSERT_NE(minimised, nullptr);
    EXPECT_EQ(minimised->width, PouchMinimisedWidth);
    EXPECT_EQ(minimised->height, PouchMinimisedHeight);
    EXPECT_EQ(minimised->PixelAt(1, 1), 0x0421);
}

TEST_F(ContainerWindow, HoveringAnItemAsksForItsPropertiesAndLeavingItHidesThem) {
    Container* box = PlaceBox(1);
    Put(box, 2, BottleGraphic, 40, 40);
    ContainerGump* window = OpenWindow(box);
    StubCalls().clear();
    // The state is global, so it is emptied to make sure that the pending hover below comes from
    // this window.
    TheItemPropsState() = {};
    window->OnMouseHover(45, 45);
    window->OnMouseHover(46, 46);
    EXPECT_TRUE(TheItemPropsState().hoverPending);
    EXPECT_EQ(TheItemPropsState().candidateSerial, ItemBit | 2);
    EXPECT_TRUE(TheItemPropsState().fullTitle) << "containers show the amount in the title";
    StubCalls().clear();
    // Nothing lies at this point. Moving off the item must hide its properties exactly once, as
    // the comparison is with the whole list of calls.
    window->OnMouseHover(100, 100);
    EXPECT_EQ(StubCalls(), std::vector<std::string>{"ItemProps::Hide"});
    // Hovers the item again, so that leaving the window has something to hide.
    window->OnMouseHover(45, 45);
    StubCalls().clear();
    window->OnMouseLeave();
    EXPECT_EQ(StubCalls(), std::vector<std::string>{"ItemProps::Hide"});
    EXPECT_EQ(window->HoveredItem(), nullptr);
}

TEST_F(ContainerWindow, AQuickClickThenLeavingTheWindowClicksThePressedItem) {
    Container* box = PlaceBox(1);
    Put(box, 2, BottleGraphic, 40, 40);
    ContainerGump* window = OpenWindow(box);
    RecordPresses();
    // With no flags the server offers no context menus, so the click is expected to send the look
    // request alone.
    AccountFeatures::SetCharacterListFlags(0);
    TakeSent();
    Press(window, 45, 45);
    window->OnLButtonUp(45, 45);
    EXPECT_TRUE(TakeSent().empty()) << "a first click waits for a second";
    // Leaving the window ends the wait for a second click, and the held click is sent for the item
    // that was pressed.
    window->OnMouseLeave();
    EXPECT_EQ(TakeSent(), LookAtBytes(ItemBit | 2));
}

TEST_F(ContainerWindow, AClickAsksForTheContextMenuWhenShiftMatchesTheOptionAndTheServerOffersMenus) {
    Container* box = PlaceBox(1);
    Put(box, 2, BottleGraphic, 40, 40);
    ContainerGump* window = OpenWindow(box);
    RecordPresses();
    struct Case {
        bool shiftHeld;
        bool shiftForContext;
        uint32_t characterListFlags;
        bool menu;
    };
    // A menu is asked for when the held Shift equals the option and bit 0x08 is set. The last case
    // sets every other bit of the low byte, 0xF7, to show that only that one counts.
    for (const Case& test :
         {Case{false, false, 0x08, true}, Case{true, true, 0x08, true}, Case{true, false, 0x08, false},
          Case{false, true, 0x08, false}, Case{false, false, 0x00, false}, Case{false, false, 0xF7, false}}) {
        Display().SetKeyDown(platform::vk::Shift, test.shiftHeld);
        SetBoolOption(u"ShiftForContext", test.shiftForContext);
        AccountFeatures::SetCharacterListFlags(test.characterListFlags);
        TakeSent();
        Press(window, 45, 45);
        window->OnLButtonUp(45, 45);
        window->OnMouseLeave();
        // The look request goes out in every case; when a menu is wanted, its request comes first.
        std::vector<uint8_t> expected = test.menu ? ContextMenuBytes(ItemBit | 2) : std::vector<uint8_t>{};
        const std::vector<uint8_t> look = LookAtBytes(ItemBit | 2);
        expected.insert(expected.end(), look.begin(), look.end());
        EXPECT_EQ(TakeSent(), expected)
            << test.shiftHeld << test.shiftForContext << " flags " << test.characterListFlags;
    }
}

// A drag by a dead player must end as neither a lift nor a click. Otherwise the release could
// leave a click waiting, which the idle call or leaving the window would then send.
TEST_F(ContainerWindow, AGhostsDragLiftsNothingAndIsNoClick) {
    Container* box = PlaceBox(1);
    Put(box, 2, BottleGraphic, 40, 40);
    ContainerGump* window = OpenWindow(box);
    ThePlayer()->dead = true;
    TakeSent();
    window->OnLButtonDown(45, 45);
    // Seven pixels is past the 4 pixel limit, so the refusal comes from the dead player and not
    // from too short a movement; the same drag lifts once the player lives again.
    window->OnMouseDrag(52, 45);
    window->OnLButtonUp(52, 45);
    window->OnIdle();
    window->OnMouseLeave();
    EXPECT_TRUE(TakeSent().empty());
    EXPECT_EQ(TheDragGump(), nullptr);
    EXPECT_NE(window->ItemAt(45, 45), nullptr) << "the item stays in the window";

    ThePlayer()->dead = false;
    window->OnLButtonDown(45, 45);
    window->OnMouseDrag(52, 45);
    EXPECT_EQ(TakeSent(), (std::vector<uint8_t>{0x07, 0x40, 0x00, 0x00, 0x02, 0x00, 0x01}));
}

} // namespace

namespace {

// The world view as the drag window sees it: a window over the screen's corner that takes drops.
class WorldViewStandIn : public Gump {
  public:
    // The kind marks the window as the world view for the drag. It covers 90 by 90 pixels at the
    // corner, which includes the release points (40, 40) and (60, 70).
    WorldViewStandIn() : Gump(0, 0, nullptr, 1, 90, 90) { AddKind(GumpKind::GameAreaGump); }
    bool AcceptsDrop() const override { return true; }
    bool HitTest(int32_t x, int32_t y) const override {
        return x >= 0 && y >= 0 && x < Width() && y < Height();
    }
};

// Returns a reference, so a test can set what the pick hook will answer after the hook has been
// installed.
WorldObject*& GroundUnderPointer() {
    static WorldObject* ground = nullptr;
    return ground;
}

// Where the ground was last looked for, in the view's coordinates.
Point& GroundAskedAt() {
    static Point point;
    return point;
}

// Collects the system lines in order. A test clears the list after each case, so every comparison
// covers one drop.
std::vector<std::string>& SaidLines() {
    static std::vector<std::string> lines;
    return lines;
}

class GroundDrops : public ItemDragFixture {
  protected:
    void SetUp() override {
        ItemDragFixture::SetUp();
        (new WorldViewStandIn())->Link(nullptr);
        // Only the ground pick (land included) finds something; no object lies under the pointer.
        TheWorldViewRequests().pickObjectAtScreen = [](int32_t x, int32_t y, bool skipLand) {
            if (!skipLand) {
                GroundAskedAt() = {x, y};
            }
            return skipLand ? nullptr : GroundUnderPointer();
        };
        SaidLines().clear();
        // The text is copied into a string, so the pointer handed to the hook need not stay valid
        // after the call.
        TheSystemLines().showSystemMessage = [](int, int, const char* text) { SaidLines().push_back(text); };
    }
    void TearDown() override {
        // The pointer is static and would otherwise still name an object of a scene that has been
        // taken down.
        GroundUnderPointer() = nullptr;
        TheSystemLines().showSystemMessage = nullptr;
        ItemDragFixture::TearDown();
    }
    DynamicObject* Thing(uint32_t serial, uint16_t graphic, int32_t x, int32_t z) {
        DynamicObject* thing = NewDynamicObject(ItemBit | serial, graphic, 0);
        thing->PlaceAt(x, 50, z);
        // Cuts the thing off from its neighbours in the cell, so that a search downwards meets
        // only what a test links by hand.
        thing->cellPrevious = nullptr;
        return thing;
    }
};

// A refused drop keeps the item on the pointer, sounds, and says why in a system line.
TEST_F(GroundDrops, TheHeightComesFromTheFirstSurfaceBelowAndImpassableThingsRefuse) {
    constexpr uint16_t Table = 0x0B8A, Lamp = 0x0B8B, Stone = 0x0B8C, Wall = 0x0B8D;
    // The table stands at height 5 and is 6 high, so whatever is put on it rests at 11.
    Tile(Table).flags = TileFlags::Surface;
    Tile(Table).height = 6;
    Tile(Stone).flags = TileFlags::Impassable;
    Tile(Wall).flags = TileFlags::Impassable;
    Tile(Wall).height = 20;
    DynamicObject* table = Thing(20, Table, 51, 5);
    DynamicObject* lamp = Thing(21, Lamp, 51, 0);
    // The lamp is no surface, so the search goes on to the table linked below it and gives 11
    // again. The stone has the same table below, but is impassable and stops the drop.
    lamp->cellPrevious = table;
    DynamicObject* stone = Thing(22, Stone, 51, 0);
    stone->cellPrevious = table;
    DynamicObject* loose = Thing(23, Lamp, 52, 0);
    DynamicObject* farTable = Thing(24, Table, 54, 5);
    DynamicObject* highTable = Thing(25, Table, 50, 125);
    DynamicObject* behindWall = Thing(26, Lamp, 50, 0);
    behindWall->PlaceAt(50, 52, 0);
    // Stands between the player at (50, 50) and the lamp at (50, 52), and its height of 20 blocks
    // the view.
    Thing(27, Wall, 50, 0)->PlaceAt(50, 51, 0);

    struct Case {
        const char* what;
        WorldObject* picked;
        std::vector<uint8_t> sent;
        std::vector<std::string> said;
    };
    const uint32_t lifted = ItemBit | 9;
    // Taken drops name 0xFFFFFFFF as target, which means the ground. With no surface below, the
    // height is that of the picked object, here 0. The high table gives 125 + 6 = 131, more than
    // the signed byte of the request holds, so 127 is sent. When nothing is picked there is no
    // request, no sound and no text.
    const std::vector<Case> cases = {
        {"on a table", table, DropBytes(lifted, 51, 50, 11, 0xFFFFFFFFu), {}},
        {"beside a lamp on a table", lamp, DropBytes(lifted, 51, 50, 11, 0xFFFFFFFFu), {}},
        {"on a stone", stone, {}, {"You can not put that there."}},
        {"where nothing bears it", loose, DropBytes(lifted, 52, 50, 0, 0xFFFFFFFFu), {}},
        {"four cells away", farTable, {}, {"That is too far away."}},
        {"behind a wall", behindWall, {}, {"That is out of sight."}},
        {"on a table too high for the request", highTable, DropBytes(lifted, 50, 50, 127, 0xFFFFFFFFu), {}},
        {"where the view shows nothing", nullptr, {}, {}},
    };
    for (const Case& test : cases) {
        DynamicObject* item = NewDynamicObject(lifted, BottleGraphic, 0);
        item->PlaceAt(50, 51, 0);
        ASSERT_NE(Lift(item, 40, 40), nullptr);
        TakeSent();
        StubCalls().clear();
        GroundUnderPointer() = test.picked;
        ReleaseAt(40, 40);
        EXPECT_EQ(TakeSent(), test.sent) << test.what;
        // Separates the two ways of sending nothing: a picked object that refuses makes the sound,
        // an empty pick stays silent.
        const bool refused = test.sent.empty() && test.picked != nullptr;
        EXPECT_EQ(StubCallCount("PlaySound 81"), refused ? 1u : 0u) << test.what;
        EXPECT_EQ(TheDragGump() == nullptr, !test.sent.empty()) << test.what;
        EXPECT_EQ(SaidLines(), test.said) << test.what;
        SaidLines().clear();
        DeleteDragGump();
        FlushClosedGumps();
    }
}

// Items stand centred on their cell's column with their foot on its bottom corner: the ground is
// looked for under the pointer, half a cell above the foot of the picture it carries, so that the
// item lands where its picture was let go.
TEST_F(GroundDrops, TheGroundIsLookedForWhereTheCarriedPictureStands) {
    DynamicObject* item = NewDynamicObject(ItemBit | 9, BottleGraphic, 0);
    item->PlaceAt(50, 51, 0);
    DragGump* drag = Lift(item, 60, 70);
    ASSERT_NE(drag, nullptr);
    ASSERT_EQ(drag->Height(), ItemSize);
    // With nothing to land on the drop goes no further, and only the position asked for is left to
    // check.
    GroundUnderPointer() = nullptr;
    ReleaseAt(60, 70);
    // The pointer holds the middle of the picture, so its foot is 5 pixels lower, at 75, and half
    // a cell of 22 above that is 53.
    EXPECT_EQ(GroundAskedAt(), (Point{60, 70 + ItemSize / 2 - 22}));
    DeleteDragGump();
    FlushClosedGumps();
}

// Walks the player along x past two open boxes. At 54 the boxes at 51 and 53 are 3 and 1 cells
// away and both windows stay; at 55 they are 4 and 2 away, and only the first closes.
TEST_F(ContainerWindow, AStepAwayClosesTheWindowsOfContainersLeftOutOfReachOnly) {
    Container* left = PlaceBox(1, 51, 50);
    Container* ahead = PlaceBox(2, 53, 50);
    const Weak<Gump> leftWindow(OpenWindow(left));
    const Weak<Gump> aheadWindow(OpenWindow(ahead, 300, 100));
    struct Step {
        int32_t x;
        bool leftOpen, aheadOpen;
    };
    // Three cells away is still within reach; four is not.
    for (const Step& step : {Step{54, true, true}, Step{55, false, true}}) {
        ThePlayer()->PlaceAt(step.x, 50, 0);
        // The terrain centre moves along with the player before the signal goes out, so that its
        // listeners find both at the new cell.
        TerrainCentre() = {step.x, 50, 0};
        PlayerMoved().Emit();
        FlushClosedGumps();
        EXPECT_EQ(leftWindow.Get() != nullptr, step.leftOpen) << step.x;
        EXPECT_EQ(aheadWindow.Get() != nullptr, step.aheadOpen) << step.x;
    }
}

} // namespace
