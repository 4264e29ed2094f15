#include "core/call_hook.h"
#include "tests/world/world_fixture.h"
#include "world/overhead_text_requests.h"

#include "platform/display.h"
#include "platform/headless/headless_display.h"
#include "ui/gump.h"
#include "ui/gump_list.h"
#include "ui/gump_openers.h"
#include "ui/ui_hooks_install.h"
#include "windows/containers/stack_gump.h"
#include "windows/desktop/windows_hooks_install.h"
#include "world/kept_overhead_texts.h"
#include "world/map_item.h"
#include "world/object_lookup.h"
#include "world/object_updates.h"
#include "world/object_use.h"
#include "world/player_mobile.h"
#include "world/player_services.h"
#include "world/world_update_services.h"

#include <memory>

namespace {

// Set in the serial of each item made here; the player's serial, 0x10, lacks it.
constexpr uint32_t ItemBit = 0x40000000u;

// An overhead text window that shows a text and keeps its timing, and whether it was asked to write a
// journal line.
class TextStandIn : public Gump {
  public:
    TextStandIn(OverheadTextContent shown, bool written) : content(std::move(shown)), journalled(written) {}
    OverheadTextContent content;
    bool journalled;
};

// A map's window: the kind the window list matches to its object.
class MapWindowStandIn : public Gump {
  public:
    // The map is handed to the base class as the window's object. The lookup needs both that
    // object and the kind added below to find this window.
    explicit MapWindowStandIn(WorldObject* map) : Gump(0, 0, map, 1, 10, 10) {
        AddKind(GumpKind::CourseGump);
    }
};

// World objects with the window framework's own lookups and the game windows behind the hooks.
class ObjectActionWindows : public WorldFixture {
  protected:
    void SetUp() override {
        WorldFixture::SetUp();
        InstallUiHooks();
        InstallWindowsHooks();
        platform::InstallDisplay(std::make_unique<platform::HeadlessDisplay>());
        CreateMainConnection();
        CreatePlayerMobile(0x10);
        // The player and the terrain centre share one tile, and the tests place their objects
        // within three tiles of it.
        ThePlayer()->PlaceAt(50, 50, 0);
        TerrainCentre() = {50, 50, 0};
        // The captured window lives in a function's static variable and outlasts a test, so a
        // stale pointer is cleared here.
        Captured() = nullptr;
        ThePointerRequests().setMouseCapture = [](Gump* gump) { Captured() = gump; };

        TheOverheadTextRequests().createOverheadText = [](StaticObject*, const char16_t* text, uint16_t hue,
                                                          uint16_t font, uint32_t, bool,
                                                          JournalLine journal) {
            OverheadTextContent content;
            for (; *text != 0; ++text) {
                // Narrowing to char is enough for the plain letters that the tests pass through
                // this hook.
                content.text.push_back(static_cast<char>(*text));
            }
            content.hue = hue;
            content.font = font;
            // Fixed values that no test expects later, so a different tick read back must have
            // been set through the timing hook.
            content.createdTick = 1;
            content.lifetime = 2;
            return Weak<Gump>(new TextStandIn(content, journal == JournalLine::Written));
        };
        TheOverheadTextRequests().deleteOverheadText = [](Gump* text) { delete text; };
        TheOverheadTextRequests().readOverheadText = [](const Gump* text, OverheadTextContent& content) {
            // The cast holds because both creating hooks make a TextStandIn, and the same goes for
            // the timing hook below.
            content = static_cast<const TextStandIn*>(text)->content;
            return true;
        };
        TheOverheadTextRequests().setOverheadTextTiming = [](Gump* text, uint32_t createdTick,
                                                             uint32_t lifetime) {
            static_cast<TextStandIn*>(text)->content.createdTick = createdTick;
            static_cast<TextStandIn*>(text)->content.lifetime = lifetime;
        };
        TheOverheadTextRequests().showUnicodeOverheadText =
            [](StaticObject* object, const char16_t* text, uint16_t hue, uint16_t font, const char* language,
               WorldTextKind kind) -> Gump* {
            OverheadTextContent content;
            content.unicode = true;
            content.unicodeText = text;
            content.hue = hue;
            content.font = font;
            // Copies exactly three characters, so the language passed in must have at least three.
            std::copy_n(language, 3, content.language.begin());
            // A text shown again was written to the journal the first time, so that kind alone
            // leaves the flag false.
            auto* window = new TextStandIn(content, kind != WorldTextKind::ShownAgain);
            // This hook adds the window to the object's list itself, while createOverheadText only
            // returns the window to its caller.
            object->overheadTexts.emplace_back(window);
            return window;
        };
    }
    // The world fixture's tear-down empties every hook table after the world's objects are gone, so
    // the stand-in texts are deleted through their hook first.

    static Gump*& Captured() {
        static Gump* captured = nullptr;
        return captured;
    }
};

TEST_F(ObjectActionWindows, AStackTakenWithoutShiftOpensTheAmountWindowAndSendsNothing) {
    // The amount window needs a stackable tile as well as an amount above one, so the flag is set
    // before the pick-up.
    Tile(0x0EED).flags = TileFlags::Stackable;
    DynamicObject* coins = NewDynamicObject(ItemBit | 1, 0x0EED, 0);
    coins->amount = 10;
    coins->PlaceAt(51, 50, 0);
    PickUpObject(coins, 0);
    Gump* amountWindow = GumpList().front;
    ASSERT_NE(amountWindow, nullptr);
    EXPECT_TRUE(amountWindow->Is(StackGump::kKind));
    EXPECT_EQ(Captured(), amountWindow) << "the window takes the mouse";
    // The coins are still in the world and no lift is pending: nothing is asked of the server
    // until an amount is chosen.
    EXPECT_EQ(FindObjectBySerial(ItemBit | 1), coins);
    EXPECT_FALSE(TheWorldModel().ItemLiftPending);
    EXPECT_TRUE(SentBytes().empty());

    // The tile is still stackable, so the amount alone makes the difference. The 7 bytes are the
    // lift request that now goes out at once.
    coins->amount = 1;
    Captured() = nullptr;
    PickUpObject(coins, 0);
    EXPECT_EQ(Captured(), nullptr) << "a single item is lifted at once";
    EXPECT_EQ(SentBytes().size(), 7u);
}

TEST_F(ObjectActionWindows, AMapWithAnOpenWindowBringsItToTheFront) {
    Tile(0x14EB).flags = TileFlags::MapItem;
    auto* map = new MapItem(ItemBit | 2, 0x14EB, 0, true);
    map->PlaceAt(50, 51, 0);
    auto* mapWindow = new MapWindowStandIn(map);
    // Link with null puts a window at the front, so linking the other window second leaves the
    // map's window behind it.
    mapWindow->Link(nullptr);
    auto* other = new Gump(20, 20, nullptr, 1, 10, 10);
    other->Link(nullptr);
    ASSERT_EQ(GumpList().front, other);
    UseObject(map);
    EXPECT_EQ(GumpList().front, mapWindow);
    // The open window answers the use, so the server is not asked for the map again.
    EXPECT_TRUE(SentBytes().empty());
}

TEST_F(ObjectActionWindows, ADeletedObjectMadeAgainWithinFourSecondsShowsItsTextsAgain) {
    ObjectDescription description;
    description.serial = ItemBit | 3;
    description.graphic = 0x0F10;
    description.x = 52;
    description.y = 50;
    ASSERT_TRUE(UpdateWorldObject(description));
    DynamicObject* gem = FindObjectBySerial(ItemBit | 3);
    gem->AddOverheadText(u"shiny", 40, 1, 0, false);
    // Replaces the 1 that the creating hook set, so finding 777 on the new object proves that the
    // old timing was carried over.
    static_cast<TextStandIn*>(gem->OverheadText(0))->content.createdTick = 777;
    // The second text takes the Unicode path, with a letter outside ASCII and a language, to show
    // that neither is lost.
    CallHook(&OverheadTextRequests::showUnicodeOverheadText, gem, u"\u00e9clat", 41, 2, "FRA",
             WorldTextKind::ObjectName);
    // The texts must be kept before the release, while the object still has them to read.
    KeepOverheadTexts(gem);
    gem->Release();

    // Each call stands for one second. Four calls leave the texts available, and the fifth, in the
    // second half of the test, drops them.
    for (int second = 0; second < 4; ++second) {
        AgeKeptOverheadTexts();
    }
    ASSERT_TRUE(UpdateWorldObject(description));
    // The old object was released, so its pointer must be replaced by a new lookup.
    gem = FindObjectBySerial(ItemBit | 3);
    ASSERT_EQ(gem->OverheadTextCount(), 2u);
    const auto& first = static_cast<TextStandIn*>(gem->OverheadText(0))->content;
    EXPECT_EQ(first.text, "shiny");
    EXPECT_EQ(first.hue, 40);
    EXPECT_EQ(first.createdTick, 777u) << "the timing is the old text's";
    const auto& second = static_cast<TextStandIn*>(gem->OverheadText(1))->content;
    EXPECT_TRUE(second.unicode);
    EXPECT_EQ(second.unicodeText, u"\u00e9clat");
    EXPECT_STREQ(second.language.data(), "FRA");
    EXPECT_TRUE(TheWorldModel().keptOverheadTexts.empty()) << "shown again once";
    EXPECT_FALSE(static_cast<TextStandIn*>(gem->OverheadText(0))->journalled)
        << "journalled when first shown";
    EXPECT_FALSE(static_cast<TextStandIn*>(gem->OverheadText(1))->journalled);

    // The texts now come from the recreated object, which shows that a text shown again can be
    // kept again.
    KeepOverheadTexts(gem);
    gem->Release();
    for (int second = 0; second < 5; ++second) {
        AgeKeptOverheadTexts();
    }
    EXPECT_TRUE(TheWorldModel().keptOverheadTexts.empty()) << "gone after five seconds";
    ASSERT_TRUE(UpdateWorldObject(description));
    EXPECT_EQ(FindObjectBySerial(ItemBit | 3)->OverheadTextCount(), 0u);
}

TEST_F(ObjectActionWindows, KeptTextsComeBackOnlyToANewObjectOfTheirSerial) {
    ObjectDescription description;
    description.serial = ItemBit | 4;
    description.graphic = 0x0F10;
    description.x = 52;
    description.y = 50;
    ASSERT_TRUE(UpdateWorldObject(description));
    DynamicObject* gem = FindObjectBySerial(ItemBit | 4);
    gem->AddOverheadText(u"mine", 0, 3, 0, false);
    // The object is not released here, so the kept copy and the living object exist side by side.
    KeepOverheadTexts(gem);
    // The serial is still in the world, so this update moves the gem. A count of 2 would mean that
    // the kept copy had been added to it.
    description.x = 53;
    ASSERT_TRUE(UpdateWorldObject(description));
    EXPECT_EQ(gem->OverheadTextCount(), 1u) << "an update is no new object";
    description.serial = ItemBit | 5;
    ASSERT_TRUE(UpdateWorldObject(description));
    EXPECT_EQ(FindObjectBySerial(ItemBit | 5)->OverheadTextCount(), 0u);
    // Neither update used up the entry, which still waits for its own serial.
    EXPECT_EQ(TheWorldModel().keptOverheadTexts.size(), 1u);
}

} // namespace
