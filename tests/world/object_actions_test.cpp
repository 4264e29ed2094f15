/*
 * Tests what using, lifting and naming an object does, judged by the bytes sent, the requests made
 * to the interface and the state left in the world model. SetUp installs a headless display, a
 * connection and a player at 50, 50, and replaces the targeted-command request with a recorder.
 * Objects are then created around the player and passed to UseObject, PickUpObject or
 * ShowStaticObjectName. A lift takes the item out of the world and leaves its details in
 * LiftedItemState.
 */
#include "tests/world/world_fixture.h"

#include "platform/display.h"
#include "platform/headless/headless_display.h"
#include "world/container.h"
#include "world/game_window_requests.h"
#include "world/map_item.h"
#include "world/object_lookup.h"
#include "world/object_use.h"
#include "world/player_mobile.h"
#include "world/player_services.h"

#include <memory>

namespace {

constexpr uint32_t ItemBit = 0x40000000u;
constexpr uint16_t Coins = 0x0EED;

class ObjectActions : public WorldFixture {
  protected:
    void SetUp() override {
        WorldFixture::SetUp();
        auto headless = std::make_unique<platform::HeadlessDisplay>();
        // The raw pointer is taken before ownership moves to InstallDisplay, so that tests can
        // still press keys on the display.
        display = headless.get();
        platform::InstallDisplay(std::move(headless));
        CreateMainConnection();
        CreatePlayerMobile(0x10);
        ThePlayer()->PlaceAt(50, 50, 0);
        TerrainCentre() = {50, 50, 0};
        // The recorder is static and keeps its entries between tests, so each test starts by
        // emptying it.
        commands().clear();
        ThePointerRequests().beginTargetedCommand = [](const char* text, int kind, int id) {
            commands().push_back(std::string(text) + " " + std::to_string(kind) + " " + std::to_string(id));
        };
    }

    static std::vector<std::string>& commands() {
        static std::vector<std::string> recorded;
        return recorded;
    }

    static DynamicObject* ItemAt(uint32_t serial, uint16_t graphic, int32_t x, int32_t y,
                                 uint16_t amount = 1) {
        DynamicObject* item = NewDynamicObject(serial, graphic, 0);
        item->amount = amount;
        item->PlaceAt(x, y, 0);
        return item;
    }

    static std::vector<uint8_t> Packet(std::initializer_list<uint8_t> bytes) { return bytes; }

    platform::HeadlessDisplay* display = nullptr;
};

TEST_F(ObjectActions, UsingSendsTheUseRequestAndRemembersTheObject) {
    DynamicObject* door = ItemAt(ItemBit | 0x0102, 0x0675, 51, 50);
    UseObject(door);
    // The use request is the byte 0x06 followed by the serial, high byte first.
    EXPECT_EQ(SentBytes(), Packet({0x06, 0x40, 0x00, 0x01, 0x02}));
    EXPECT_EQ(TheWorldModel().LastObjectUsed.serial, ItemBit | 0x0102);
    EXPECT_EQ(TheWorldModel().LastObjectUsed.graphic, 0x0675);

    StaticObject* tree = NewStaticObject(0x0CCA);
    UseObject(tree);
    UseObject(nullptr);
    // Still the five bytes of the door's request: neither the static nor the null pointer sent
    // anything, and the remembered object stays the door.
    EXPECT_EQ(SentBytes().size(), 5u) << "a map static cannot be used";
    EXPECT_EQ(TheWorldModel().LastObjectUsed.serial, ItemBit | 0x0102);
}

TEST_F(ObjectActions, ScrollsStartTheirTextCommandInsteadOfAUse) {
    struct Row {
        uint16_t graphic;
        int kind;
    };
    // The kind does not follow the order of the graphics: 3829, 3830 and 3833 share kind 0, while
    // 3831 and 3832 between them have kind 2.
    const Row rows[] = {{3829, 0}, {3830, 0}, {3833, 0}, {3827, 1},
                        {3828, 1}, {899, 2},  {3831, 2}, {3832, 2}};
    uint32_t serial = ItemBit | 1;
    for (const Row& row : rows) {
        commands().clear();
        UseObject(ItemAt(serial, row.graphic, 50, 51));
        EXPECT_EQ(commands(), (std::vector<std::string>{"scroll " + std::to_string(row.kind) + " " +
                                                        std::to_string(static_cast<int>(serial))}))
            << row.graphic;
        // Each scroll needs a serial of its own, because the earlier ones are still in the world.
        ++serial;
    }
    EXPECT_TRUE(SentBytes().empty());
    // 7981 is not among the graphics above, so it sends an ordinary use request.
    UseObject(ItemAt(ItemBit | 0x40, 7981, 50, 51));
    EXPECT_EQ(SentBytes().size(), 5u) << "other scroll graphics are used like anything else";
}

TEST_F(ObjectActions, AMapWithoutAWindowIsUsed) {
    Tile(0x14EB).flags = TileFlags::MapItem;
    auto* map = new MapItem(ItemBit | 5, 0x14EB, 0, true);
    map->PlaceAt(50, 51, 0);
    // The map has no window open, so using it falls through to the same request as any other item.
    UseObject(map);
    EXPECT_EQ(SentBytes(), Packet({0x06, 0x40, 0x00, 0x00, 0x05}));
}

TEST_F(ObjectActions, AStackTakenWithShiftLiftsTheWholeStack) {
    Tile(Coins).flags = TileFlags::Stackable;
    DynamicObject* coins = ItemAt(ItemBit | 7, Coins, 52, 50, 10);
    coins->hue = 33;
    coins->statusFlags = 0x20;
    // The stub reads the serial when it is called, so the lift record has to be filled in before
    // the drag window is created.
    TheGameWindowRequests().createDragWindow = [] {
        RecordStubCall("DragGump " + std::to_string(TheWorldModel().LiftedItemState.serial));
    };
    display->SetKeyDown(platform::vk::Shift, true);
    // No amount is given, and with Shift held the whole stack is taken. The packet ends in 0x000A,
    // the ten coins.
    PickUpObject(coins, 0);
    EXPECT_EQ(SentBytes(), Packet({0x07, 0x40, 0x00, 0x00, 0x07, 0x00, 0x0A}));
    EXPECT_EQ(FindObjectBySerial(ItemBit | 7), nullptr) << "it leaves the world while it is dragged";
    const WorldModel& model = TheWorldModel();
    EXPECT_TRUE(model.ItemLiftPending);
    const LiftedItemRecord& lifted = model.LiftedItemState;
    EXPECT_EQ(lifted.serial, ItemBit | 7);
    EXPECT_EQ(lifted.amount, 10);
    EXPECT_EQ(lifted.x, 52);
    EXPECT_EQ(lifted.graphic, Coins);
    EXPECT_EQ(lifted.hue, 33);
    EXPECT_EQ(lifted.statusFlags, 0x20);
    EXPECT_EQ(lifted.tileFlags, TileFlags::Stackable);
    EXPECT_EQ(lifted.containerSerial, 0u);
    EXPECT_EQ(StubCallCount("DragGump " + std::to_string(ItemBit | 7)), 1u)
        << "the drag window reads the lift";
}

TEST_F(ObjectActions, ALiftRemembersWhereTheItemWas) {
    Mobile* wearer = new Mobile(0x20, 400, 0);
    wearer->PlaceAt(51, 51, 0);
    DynamicObject* helmet = NewDynamicObject(ItemBit | 8, 0x1408, 0);
    ASSERT_TRUE(DynamicObject::EquipOnLayer(helmet, wearer, 6));
    PickUpObject(helmet, 0);
    // A worn item records its wearer and layer, and the wearer's slot is emptied.
    EXPECT_EQ(TheWorldModel().LiftedItemState.holderSerial, 0x20u);
    EXPECT_EQ(TheWorldModel().LiftedItemState.layer, 6);
    EXPECT_EQ(wearer->layers[6], nullptr);

    Tile(0x0E75).flags = TileFlags::Container;
    auto* bag = new Container(ItemBit | 9, 0x0E75, 0, true);
    bag->PlaceAt(50, 49, 0);
    DynamicObject* gem = NewDynamicObject(ItemBit | 10, 0x0F10, 0);
    Container::InsertChild(gem, bag, 30, 40, 0);
    PickUpObject(gem, 3);
    EXPECT_EQ(TheWorldModel().LiftedItemState.containerSerial, ItemBit | 9);
    // The holder from the helmet's lift must not carry over: an item from a container records only
    // the container.
    EXPECT_EQ(TheWorldModel().LiftedItemState.holderSerial, 0u);
    EXPECT_EQ(TheWorldModel().LiftedItemState.amount, 3) << "the amount asked for";
    EXPECT_EQ(bag->CountChildren(), 0);
}

TEST_F(ObjectActions, OnlyWhatThePlayerCanReachIsLifted) {
    // Four cells from the player is out of reach, though the coins at two cells could be lifted. A
    // refused lift sends nothing, leaves the item in the world and sets no pending flag.
    DynamicObject* far = ItemAt(ItemBit | 11, 0x0F10, 54, 50);
    PickUpObject(far, 0);
    EXPECT_TRUE(SentBytes().empty());
    EXPECT_EQ(FindObjectBySerial(ItemBit | 11), far);
    EXPECT_FALSE(TheWorldModel().ItemLiftPending);
}

TEST_F(ObjectActions, AStaticShowsItsNameOnceAsALabel) {
    static std::vector<std::string> shown;
    shown.clear();
    // Records graphic, hue, font and text kind in place of drawing, and returns no window.
    TheOverheadTextRequests().showUnicodeOverheadText = [](StaticObject* object, const char16_t*,
                                                           uint16_t hue, uint16_t font, const char*,
                                                           WorldTextKind kind) -> Gump* {
        shown.push_back(std::to_string(object->graphic) + " " + std::to_string(hue) + " " +
                        std::to_string(font) + (kind == WorldTextKind::ObjectName ? " name" : " again"));
        return nullptr;
    };
    StaticObject* tree = NewStaticObject(0x0CCA);
    ShowStaticObjectName(tree);
    ShowStaticObjectName(ItemAt(ItemBit | 12, 0x0F10, 50, 50));
    // Only the static reaches the label request, as 3274 (0x0CCA) in hue 995 and font 3.
    EXPECT_EQ(shown, (std::vector<std::string>{"3274 995 3 name"})) << "a server object names itself";
}

} // namespace
