/*
 * Builds a small vendor world in memory and drives the buy window, the sell window and their bill
 * through direct calls. The Shop fixture writes one-colour art, installs a headless display and
 * captures system messages; its helpers stock a vendor's two containers and open a linked window.
 * Clicks, scrolls, bill buttons and signing steps then change the shopping list, and the tests
 * read the outcome from the list, the bill's total, the bytes in Sent(), Messages() or a drawn
 * picture. Many expected numbers come from the fixture's picture sizes, serial numbering and
 * prices, so a change there moves expectations in several tests.
 */
#include "core/live_objects.h"
#include "core/stub_trace.h"
#include "display/system_lines.h"
#include "gfx/painter.h"
#include "net/account_session.h"
#include "platform/events.h"
#include "platform/headless/headless_display.h"
#include "resources/account_features.h"
#include "resources/art_entries.h"
#include "resources/cliloc.h"
#include "resources/language.h"
#include "testkit/cliloc_writer.h"
#include "testkit/fake_clock.h"
#include "testkit/index_writer.h"
#include "testkit/png_writer.h"
#include "testkit/rle_art_writer.h"
#include "tests/windows/book_window_fixture.h"
#include "ui/button.h"
#include "ui/gump_list.h"
#include "ui/html_view.h"
#include "ui/window_list_state.h"
#include "windows/containers/bill_gump.h"
#include "windows/containers/shop_gump.h"
#include "windows/desktop/play_windows.h"
#include "windows/properties/item_properties.h"
#include "windows/properties/item_props_gump.h"
#include "windows/properties/property_cache.h"
#include "windows/server/server_requested_windows.h"
#include "world/container.h"
#include "world/mobile.h"
#include "world/object_lookup.h"
#include "world/object_updates.h"
#include "world/player_session.h"

#include <memory>

namespace {

// The request bytes further down spell these serials out: 0x50 in the header belongs to the
// vendor, and goods are numbered from 0x40000700, apart from both containers.
constexpr uint32_t VendorSerial = 0x00000050u;
constexpr uint32_t StockSerial = 0x40000600u;
constexpr uint32_t SingleSerial = 0x40000601u;
constexpr uint16_t Goods = 0x0EED;

// The list outlives a single test because it is a function-local static, so SetUp empties it
// before installing the hook that fills it.
std::vector<std::string>& Messages() {
    static std::vector<std::string> messages;
    return messages;
}

// Adds a vendor, goods and a recording display to the book window fixture. The base SetUp has to
// run first, since Install() and AddPlain are used right after it, and the base TearDown runs
// last.
class Shop : public windowstest::BookWindowFixture {
  protected:
    void SetUp() override {
        BookWindowFixture::SetUp();
        testkit::IndexWriter art;
        // The goods' picture is a full 20 by 20 block of one colour, 400 pixels, which lets the
        // picture test count whole items by colour.
        art.Add(0x4000 + Goods, testkit::EncodeRleArt(20, 20, std::vector<uint16_t>(400, 0x03E0)));
        art.Write(Install() / "artidx.mul", Install() / "art.mul");
        // Each picture gets its own colour so that a pixel tells which one was drawn. The picture
        // test takes 0x0C63 as the bare surface behind the rows.
        AddPlain(2160, 260, 250, 0x0C63);
        AddPlain(2162, 260, 250, 0x0C64);
        AddPlain(2161, 260, 230, 0x0C65);
        AddPlain(2163, 260, 230, 0x0C66);
        AddPlain(2088, 10, 14, 0x0421);
        // Three separator pieces of 10 by 4 pixels: 0x1111 shows at the left edge of the list and
        // 0x3333 at the right, 40 pixels for each cap.
        AddPlain(57, 10, 4, 0x1111);
        AddPlain(58, 10, 4, 0x2222);
        AddPlain(59, 10, 4, 0x3333);
        AddPlain(55, 16, 16, 0x0055);
        AddPlain(56, 16, 16, 0x0056);
        WriteArt();
        ForgetArtEntries();
        SetUserLanguageCode("ENU");
        // The goods' own name, which a row shows while the item has no property list.
        MegaCliloc::AddRecords(testkit::EncodeCliloc({{1020000 + Goods, "goods"}}));
        // The unique_ptr passed to InstallDisplay takes ownership. The raw pointer is kept for
        // setting keys and reading the double-click time, and must not be deleted here.
        display_ = new platform::HeadlessDisplay();
        platform::InstallDisplay(std::unique_ptr<platform::Display>(display_));
        Messages().clear();
        TheSystemLines().showSystemMessage = [](int, int, const char* text) { Messages().push_back(text); };
    }
    void TearDown() override {
        MegaCliloc::Clear();
        ForgetArtEntries();
        BookWindowFixture::TearDown();
    }

    // Creates the vendor through a world update, then equips one container for stock and one for
    // items sold singly. Serials run on from the first container into the second: with one stock
    // entry the pile is 0x40000700 and the first relic 0x40000701, which the signing test relies
    // on.
    Mobile* AddVendor(std::initializer_list<std::pair<uint16_t, uint32_t>> stock, int singles) {
        ObjectDescription description;
        description.serial = VendorSerial;
        description.graphic = 400;
        UpdateWorldObject(description);
        // The cast is unchecked, so it depends on the update above having created a mobile under
        // this serial.
        auto* vendor = static_cast<Mobile*>(FindObjectBySerial(VendorSerial));
        auto* shelf = new Container(StockSerial, 0x2AF8, 0, true);
        auto* single = new Container(SingleSerial, 0x2AF8, 0, true);
        DynamicObject::EquipOnLayer(shelf, vendor, ShopGump::StockLayer);
        DynamicObject::EquipOnLayer(single, vendor, ShopGump::SingleItemLayer);
        uint32_t serial = 0x40000700u;
        for (const auto& [amount, price] : stock) {
            AddGoods(shelf, serial++, amount, price, "goods");
        }
        // Single items have amount 1 and price 1000, so one of them on a bill adds exactly 1000 to
        // the total.
        for (int i = 0; i < singles; ++i) {
            AddGoods(single, serial++, 1, 1000, "relic");
        }
        return vendor;
    }
    // Makes an item and hands it to the container. All shop fields are set before the insertion,
    // so the item is complete by the time it becomes a child.
    static DynamicObject* AddGoods(Container* container, uint32_t serial, uint16_t amount, uint32_t price,
                                   const std::string& name) {
        auto* item = new DynamicObject(serial, Goods, 0);
        item->displayedGraphic = Goods;
        item->amount = amount;
        item->shopPrice = price;
        item->shopName = name;
        Container::InsertChild(item, container, 0, 0, 0);
        return item;
    }
    // Takes a snapshot of the children in the container's own order. The serial must name an
    // existing container, as the lookup result is used unchecked, and the pointers go stale once
    // the children are released.
    static std::vector<DynamicObject*> Children(uint32_t containerSerial) {
        std::vector<DynamicObject*> children;
        auto* container = static_cast<Container*>(FindObjectBySerial(containerSerial));
        for (DynamicObject* child = container->FirstChild(); child != nullptr;
             child = Container::NextChild(*child)) {
            children.push_back(child);
        }
        return children;
    }
    // Finds goods by their amount so that a test need not know in which order the container keeps
    // its children. With equal amounts the first match wins; without a match the result is 0.
    static uint32_t SerialWithAmount(uint32_t containerSerial, uint16_t amount) {
        for (const DynamicObject* child : Children(containerSerial)) {
            if (child->amount == amount) {
                return child->Serial();
            }
        }
        return 0;
    }
    // Opens at left 150, top 5, which the drag test uses as its starting point. AddVendor must
    // have run before, because the window is built from the vendor object.
    ShopGump* OpenBuyWindow() {
        auto* shop = new ShopGump(150, 5, FindObjectBySerial(VendorSerial));
        shop->Link(nullptr);
        return shop;
    }
    // Two complete press and release pairs at one point. They follow each other without a pause,
    // so the second falls within the double-click time of the first.
    void DoubleClick(ShopGump* shop, int32_t x, int32_t y) {
        shop->OnLButtonDown(x, y);
        shop->OnLButtonUp(x, y);
        shop->OnLButtonDown(x, y);
        shop->OnLButtonUp(x, y);
    }

    // The window drawn with its children into a picture of its size.
    static Image16 Composed(Gump& window) {
        Image16 picture(static_cast<uint16_t>(window.Width()), static_cast<uint16_t>(window.Height()));
        // The painter's origin is the window's own corner, so pixel (0, 0) of the picture is the
        // window's top left wherever it stands on the screen.
        Painter painter(picture.View(), {window.Left(), window.Top()});
        window.Draw(painter);
        return picture;
    }
    // Pictures are saved for viewing when QX_TEST_PICTURES names a folder; otherwise nothing is
    // written. No test result depends on it.
    static void WriteComposed(const Image16& picture, const std::string& name) {
        if (const char* folder = std::getenv("QX_TEST_PICTURES")) {
            testkit::WriteFramePng(std::string(folder) + "/" + name, picture.pixels, picture.width,
                                   picture.height, picture.layout);
        }
    }

    // Not owned: it points at the installed display and is replaced by each SetUp.
    platform::HeadlessDisplay* display_ = nullptr;
};

// A description counts as a text number when it is plain digits that fit. A leading zero, a plus
// sign or 99999999999, which is beyond 32 bits, leaves it as ordinary text. The language changes
// the joining words for a localised name alone: "Apple" keeps "at 12gp" under DEU. The price
// 4000000000 exceeds a signed 32-bit value, so it has to be printed as unsigned.
TEST_F(Shop, RowTextsFollowThePropertyNameTheLocalisedNumberAndThePlainDescription) {
    struct Case {
        const char* language;
        const char* description;
        uint32_t price;
        std::u16string expected;
    } cases[] = {
        {"ENU", "500000", 5, u"Welcome to the demo world. at 5 gp"},
        {"DEU", "500000", 5, u"Welcome to the demo world. : 5"},
        {"ENU", "0500000", 5, u"0500000 at 5gp"},
        {"ENU", "+500000", 7, u"+500000 at 7gp"},
        {"DEU", "Apple", 12, u"Apple at 12gp"},
        {"ENU", "", 3, u" at 3gp"},
        {"ENU", "99999999999", 1, u"99999999999 at 1gp"},
        {"ENU", "Gem", 4000000000u, u"Gem at 4000000000gp"},
    };
    ASSERT_TRUE(MegaCliloc::Load("cliloc.enu"));
    for (const Case& c : cases) {
        SetUserLanguageCode(c.language);
        EXPECT_EQ(ShopRowText(0x40000001u, c.description, c.price), c.expected)
            << c.language << " " << c.description;
    }
    MegaCliloc::Clear();
}

// Follows the order of sources for a name: the property list first, then the item's own name. The
// description handed in is "stock" for the unlisted item, so a result of "goods" shows that it did
// not come from there.
TEST_F(Shop, ARowOfAKnownItemShowsItsPropertyNameOrElseItsOwnName) {
    MegaCliloc::AddRecords(
        testkit::EncodeCliloc({{1050039, "~1_NUMBER~ ~2_ITEMNAME~"}, {1060000, "fresh ~1_NAME~"}}));
    // Flag 0x20 switches property lists on. Setting the flags to 0 near the end switches them off
    // again, which also stops requests from being queued.
    AccountFeatures::SetCharacterListFlags(0x20);
    ResetPropertyCache();
    auto* shelf = new Container(StockSerial, 0x2AF8, 0, true);
    DynamicObject* listed = AddGoods(shelf, 0x40000701u, 3, 5, "goods");
    DynamicObject* unlisted = AddGoods(shelf, 0x40000702u, 1, 6, "goods");
    ClearPropertyList(listed->Serial());
    // A list is built by clearing, adding and finishing. The tab splits the arguments, so "3" and
    // "bread" fill the two places of record 1050039 and give "3 bread"; the row text drops the 3.
    AddPropertyEntry(listed->Serial(), 1, 1050039, u"3\tbread");
    FinishPropertyList(listed->Serial());

    EXPECT_EQ(ShopRowText(listed->Serial(), "goods", 5), u"bread at 5 gp") << "the amount is left out";
    EXPECT_EQ(GetPropertyName(listed->Serial(), true, true), u"<CENTER>3 bread</CENTER>");
    // Checked before the row text is built, because building it is what queues the request.
    // Together with the count of 1 below, this pins the request to that call.
    EXPECT_EQ(ThePropertyRequestQueue().count(unlisted->Serial()), 0u);
    EXPECT_EQ(ShopRowText(unlisted->Serial(), "stock", 6), u"goods at 6 gp")
        << "without a list the item's own name, and its list is asked for";
    EXPECT_EQ(ThePropertyRequestQueue().count(unlisted->Serial()), 1u);

    ClearPropertyList(unlisted->Serial());
    AddPropertyEntry(unlisted->Serial(), 1, 1060000, u"rye");
    FinishPropertyList(unlisted->Serial());
    EXPECT_EQ(ShopRowText(unlisted->Serial(), "stock", 6), u"fresh rye at 6 gp");

    AccountFeatures::SetCharacterListFlags(0);
    // Emptying the cache drops the finished list, so the name falls back from "fresh rye" to
    // "goods".
    ResetPropertyCache();
    EXPECT_EQ(GetPropertyName(unlisted->Serial(), false, false), u"goods");
    EXPECT_TRUE(ThePropertyRequestQueue().empty()) << "a server without property lists is not asked";
    EXPECT_EQ(GetPropertyName(0x40000799u, false, false), u"") << "no such object";
}

// A new entry and a change to an existing one have different limits: a new one is held to the
// stock, a change to the stock and then to 999. Single items stay at 1 however often they are
// added.
TEST_F(Shop, BuyListAmountsAreCappedByStockSingleItemsAndNineHundredNinetyNine) {
    AddVendor({{5000, 2}, {3, 10}}, 1);
    ShopGump* shop = OpenBuyWindow();
    const uint32_t pile = SerialWithAmount(StockSerial, 5000), few = SerialWithAmount(StockSerial, 3);
    const uint32_t relic = Children(SingleSerial)[0]->Serial();

    shop->AddBuyEntry(ShopGump::SingleItemLayer, relic, 1);
    shop->AddBuyEntry(ShopGump::SingleItemLayer, relic, 1);
    EXPECT_EQ(shop->GetBillAmount(relic), 1) << "an item of the second container is sold once";

    shop->AddBuyEntry(ShopGump::StockLayer, few, 10);
    EXPECT_EQ(shop->GetBillAmount(few), 3) << "a new entry is limited to the stock";
    shop->AddBuyEntry(ShopGump::StockLayer, pile, 5000);
    EXPECT_EQ(shop->GetBillAmount(pile), 5000) << "a new entry keeps the whole stack";
    // 5000 + 1 is first cut to the stock of 5000 and then to 999, so raising a large entry can
    // lower it.
    shop->AddBuyEntry(ShopGump::StockLayer, pile, 1);
    EXPECT_EQ(shop->GetBillAmount(pile), 999) << "a change caps at the stock, then at 999";
    shop->AddBuyEntry(ShopGump::StockLayer, pile, -1);
    shop->AddBuyEntry(ShopGump::StockLayer, pile, 5);
    EXPECT_EQ(shop->GetBillAmount(pile), 999) << "998 raised by 5 stores 999";
    shop->AddBuyEntry(ShopGump::StockLayer, 0x4FFFFFFFu, 1);
    // The relic exists but lies in the other container, so the layer and the serial must agree for
    // an entry to be made.
    shop->AddBuyEntry(ShopGump::StockLayer, relic, 1);
    EXPECT_EQ(shop->ShoppingList().size(), 3u) << "an item not in the named container adds nothing";

    BillGump* bill = shop->Bill();
    ASSERT_NE(bill, nullptr);
    // The relic gives 1000, the three at 10 give 30 and the 999 at 2 give 1998, together 3028.
    EXPECT_EQ(bill->Total(), 1000 + 3 * 10 + 999 * 2);
    // The listed amount is still 5000 although 999 are on the bill: it reports what the vendor
    // holds, not what is left after shopping.
    EXPECT_EQ(shop->GetListedAmount(pile), 5000);
    EXPECT_EQ(shop->GetListedAmount(relic), 0) << "only the first container's items are listed";
}

// Entries stand in the order they were added. The bill remembers its first shown entry as an
// index, so removing an entry has to keep that index on one that exists.
TEST_F(Shop, LoweringAnEntryToZeroRemovesItAndMovesTheBillsFirstShownEntry) {
    AddVendor({{10, 1}, {10, 2}, {10, 3}}, 0);
    ShopGump* shop = OpenBuyWindow();
    const std::vector<DynamicObject*> stock = Children(StockSerial);
    for (DynamicObject* item : stock) {
        shop->AddBuyEntry(ShopGump::StockLayer, item->Serial(), 2);
    }
    BillGump* bill = shop->Bill();
    bill->SetFirstShown(2);
    shop->AddBuyEntry(ShopGump::StockLayer, stock[2]->Serial(), -2);
    EXPECT_EQ(shop->ShoppingList().size(), 2u);
    EXPECT_EQ(bill->FirstShown(), 1u) << "without a next entry the previous one is shown first";
    bill->SetFirstShown(0);
    // The entry holds 2, so lowering it by 5 passes zero. It is removed just like one that reaches
    // zero exactly.
    shop->AddBuyEntry(ShopGump::StockLayer, stock[0]->Serial(), -5);
    EXPECT_EQ(bill->FirstShown(), 0u) << "the next entry moved into the first place";
    EXPECT_EQ(shop->ShoppingList().front().serial, stock[1]->Serial());
    // The item in the middle is left, with 2 pieces at price 2. The middle one has price 2 whether
    // the container lists its children forwards or backwards.
    EXPECT_EQ(bill->Total(), 4);
}

// The point (100, 70) lies in the first row's band, which runs from y 58 to 120. Nine double
// clicks add one piece each and the following three add two each, which makes 15.
TEST_F(Shop, DoubleClicksGrowTheStepAndShiftTakesTheWholeStack) {
    AddVendor({{500, 1}}, 1);
    ShopGump* shop = OpenBuyWindow();
    const uint32_t pile = Children(StockSerial)[0]->Serial();
    // The first row is selected when the window opens; its band starts at the list's top.
    // Presses of the window itself leave the counter alone; only its buttons reset it.
    for (int click = 0; click < 12; ++click) {
        DoubleClick(shop, 100, 70);
    }
    EXPECT_EQ(shop->GetBillAmount(pile), 9 * 1 + 3 * 2);
    // Puts the click counter back to its start, so the grown step plays no part in the Shift case.
    shop->buttonMarker = 0;
    display_->SetKeyDown(platform::vk::Shift, true);
    // With Shift the step is the whole stack: 15 on the list plus 500 is held to the stock of 500.
    DoubleClick(shop, 100, 70);
    display_->SetKeyDown(platform::vk::Shift, false);
    EXPECT_EQ(shop->GetBillAmount(pile), 500);
    EXPECT_EQ(shop->ShoppingList().size(), 1u);
}

// If the dragged press still counted as a click, the plain click after it would complete a double
// click and put the pile on the list. The empty list and the unchanged left edge rule out both a
// click and a move.
TEST_F(Shop, APressOnARowFollowedByAFivePixelMoveNeitherMovesNorClicks) {
    AddVendor({{5, 1}}, 0);
    ShopGump* shop = OpenBuyWindow();
    shop->OnLButtonDown(100, 70);
    shop->OnMouseDrag(105, 70);
    shop->OnLButtonUp(105, 70);
    shop->OnLButtonDown(100, 70);
    shop->OnLButtonUp(100, 70);
    EXPECT_EQ(shop->Left(), 150);
    EXPECT_TRUE(shop->ShoppingList().empty()) << "the drag ended the first click";

    // A press off the rows drags the window, and the bill follows at its side.
    shop->OnLButtonDown(10, 10);
    shop->OnMouseDrag(30, 15);
    shop->OnLButtonUp(30, 15);
    EXPECT_EQ(shop->Left(), 170);
    // The press moved 20 right and 5 down, so the window goes from (150, 5) to (170, 10). The bill
    // keeps its offset of 170 across and 214 down.
    EXPECT_EQ(shop->Bill()->Left(), 170 + 170);
    EXPECT_EQ(shop->Bill()->Top(), shop->Top() + 214);
}

// A single click is held back because a second one could still make it a double click. OnIdle
// delivers it once more than the double-click time has passed; a wait of exactly that time is not
// enough.
TEST_F(Shop, ASingleClickWaitsForTheDoubleClickTimeThenShowsPropertiesOrTargets) {
    AddVendor({{5, 1}}, 0);
    ShopGump* shop = OpenBuyWindow();
    const uint32_t pile = Children(StockSerial)[0]->Serial();
    // The clock has to be in place before the press, so that the click and the later waits are
    // measured on the same time.
    testkit::FakeClock clock;
    StubCalls().clear();
    // Clearing the state makes currentSerial 0, so the first check below shows that nothing has
    // been delivered yet.
    TheItemPropsState() = {};
    TheItemPropsState().mode = ItemPropsState::SingleClick;
    AccountFeatures::SetCharacterListFlags(0x20);
    shop->OnLButtonDown(100, 70);
    shop->OnLButtonUp(100, 70);
    clock.Advance(display_->DoubleClickTimeMs());
    shop->OnIdle();
    EXPECT_EQ(TheItemPropsState().currentSerial, 0u) << "not before the double-click time has passed";
    clock.Advance(1);
    shop->OnIdle();
    EXPECT_EQ(TheItemPropsState().currentSerial, pile) << "the click shows the pile's properties";
    EXPECT_FALSE(TheItemPropsState().fullTitle);
    ResetAccountFeatures();
    TheItemPropsState() = {};
    EXPECT_TRUE(shop->ShoppingList().empty());

    // While targeting, the clicked item answers the target instead.
    ThePlayerSession().TargetingActive = true;
    StubCalls().clear();
    shop->OnLButtonDown(100, 70);
    shop->OnLButtonUp(100, 70);
    clock.Advance(display_->DoubleClickTimeMs() + 1);
    shop->OnIdle();
    ThePlayerSession().TargetingActive = false;
    EXPECT_TRUE(StubCalls().empty());
    // An assertion, since the next check reads the first byte and an empty buffer has none.
    ASSERT_FALSE(Sent().empty());
    EXPECT_EQ(Sent()[0], 0x6C) << "a target reply";
}

// A band is 44 pixels of row plus 18 of gap, 62 in all, and the list starts at y 58. Row 0
// therefore ends at 120, row 1 starts at 121 and row 2 at 183. Rows of the second container follow
// those of the first.
TEST_F(Shop, RowsAreHitByBandsOfTheirHeightPlusTheGap) {
    AddVendor({{5, 1}, {6, 2}}, 1);
    ShopGump* shop = OpenBuyWindow();
    EXPECT_EQ(shop->RowAtPoint(29, 70), -1);
    EXPECT_EQ(shop->RowAtPoint(100, 58), 0);
    EXPECT_EQ(shop->RowAtPoint(100, 58 + 44 + 18), 0) << "the boundary belongs to the upper row";
    EXPECT_EQ(shop->RowAtPoint(100, 58 + 44 + 19), 1);
    EXPECT_EQ(shop->RowAtPoint(100, 58 + 2 * 62 + 1), 2) << "the second container's item follows";
    EXPECT_EQ(shop->RowAtPoint(100, 237), -1) << "below the list";
    ShopGump::ScrollDown(shop);
    ShopGump::ScrollDown(shop);
    ShopGump::ScrollDown(shop);
    EXPECT_EQ(shop->FirstRow(), 2) << "scrolling stops at the last row";
    // The topmost band now belongs to the first shown row, so its index is the band's 0 plus the
    // scroll position 2.
    EXPECT_EQ(shop->RowAtPoint(100, 58 + 62), 0 + 2);
    EXPECT_EQ(shop->RowAtPoint(100, 58 + 63), -1) << "below the last row";
}

// Signing is animated, and the request leaves with the step that completes the signature. After
// three steps 18 of 20 pixels are written; the fourth would reach 24, stops at 20 and sends.
TEST_F(Shop, SigningTheBillSendsTheBuyRequestAndKeepsTheWindowWaiting) {
    std::snprintf(TheAccountSession().CharacterName, sizeof TheAccountSession().CharacterName, "%s", "Ann");
    AddVendor({{50, 3}}, 1);
    ShopGump* shop = OpenBuyWindow();
    const uint32_t pile = Children(StockSerial)[0]->Serial();
    const uint32_t relic = Children(SingleSerial)[0]->Serial();
    shop->AddBuyEntry(ShopGump::StockLayer, pile, 7);
    shop->AddBuyEntry(ShopGump::SingleItemLayer, relic, 1);
    BillGump* bill = shop->Bill();
    BillGump::BeginSigning(bill);
    // "Ann" is three 6-pixel glyphs: 18 + 2 = 20 pixels, written 6 at a time.
    for (int step = 0; step < 3; ++step) {
        bill->Animate();
        EXPECT_TRUE(Sent().empty()) << step;
    }
    bill->Animate();
    EXPECT_FALSE(bill->IsSigning());
    EXPECT_EQ(bill->SignatureWidth(), 20);
    // The length is 22: eight header bytes and seven for each of two entries. An entry holds the
    // layer, 26 or 27, then the item's serial and a two-byte amount.
    EXPECT_EQ(Sent(), (std::vector<uint8_t>{0x3B, 0,    22, 0,    0,    0, 0x50, 2, //
                                            26,   0x40, 0,  0x07, 0,    0, 7,       //
                                            27,   0x40, 0,  0x07, 0x01, 0, 1}));
    // After sending, the window stays open and is marked pending. ReopenShopWindow clears that
    // mark, as the sell test shows.
    EXPECT_TRUE(shop->IsPending());
    EXPECT_FALSE(shop->IsClosed());
}

TEST_F(Shop, ALongNameIsCutAtTheLongestSignatureAndAnEmptyOneSignsNoName) {
    std::snprintf(TheAccountSession().CharacterName, sizeof TheAccountSession().CharacterName, "%s",
                  "ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    AddVendor({{5, 1}}, 0);
    ShopGump* shop = OpenBuyWindow();
    BillGump* bill = shop->Bill();
    BillGump::BeginSigning(bill);
    int steps = 0;
    // The bound of 100 steps makes the test fail instead of hanging if signing did not end.
    while (bill->IsSigning() && steps < 100) {
        bill->Animate();
        ++steps;
    }
    // The 26 letters are wider than the limit, so the width stops at it. 124 / 6 is a little over
    // 20, hence 21 steps.
    EXPECT_EQ(bill->SignatureWidth(), BillGump::MaxSignatureWidth);
    EXPECT_EQ(steps, 21) << "124 pixels at 6 per step";
    // Without entries the request is the bare eight-byte header, and its length field says 8.
    EXPECT_EQ(Sent(), (std::vector<uint8_t>{0x3B, 0, 8, 0, 0, 0, 0x50, 2}))
        << "an empty list is sent as it is";
}

TEST_F(Shop, ClearingWhileSigningKeepsTheListThatIsBeingSigned) {
    AddVendor({{5, 1}, {5, 2}}, 0);
    ShopGump* shop = OpenBuyWindow();
    for (DynamicObject* item : Children(StockSerial)) {
        shop->AddBuyEntry(ShopGump::StockLayer, item->Serial(), 2);
    }
    BillGump* bill = shop->Bill();
    BillGump::BeginSigning(bill);
    // Clearing is ignored during signing, so the list that goes out is the one that was on the
    // bill when signing began. Once signing is over, the same call empties it.
    BillGump::ClearEntries(bill);
    EXPECT_EQ(shop->ShoppingList().size(), 2u);
    while (bill->IsSigning()) {
        bill->Animate();
    }
    BillGump::ClearEntries(bill);
    EXPECT_TRUE(shop->ShoppingList().empty());
    EXPECT_EQ(bill->Total(), 0);
}

// List entries refer to their goods by serial, so they can outlast the item. The total then skips
// such an entry, and clearing must still come to an end although the item cannot be looked up.
TEST_F(Shop, ClearingEndsEvenForAnEntryWhoseItemIsGone) {
    AddVendor({{5, 1}}, 0);
    ShopGump* shop = OpenBuyWindow();
    const uint32_t pile = Children(StockSerial)[0]->Serial();
    shop->AddBuyEntry(ShopGump::StockLayer, pile, 2);
    // The pending flag keeps the vendor's changes from reaching the list.
    ShopGump::SendTransaction(shop);
    Container::ReleaseAllChildren(static_cast<Container*>(FindObjectBySerial(StockSerial)));
    EXPECT_EQ(shop->ShoppingList().size(), 1u);
    shop->Bill()->RecomputeTotal();
    EXPECT_EQ(shop->Bill()->Total(), 0) << "a gone item adds nothing";
    BillGump::ClearEntries(shop->Bill());
    EXPECT_TRUE(shop->ShoppingList().empty());
}

// The bill's buttons use the same growing step as the shop's double clicks. The first row's
// buttons are at y 76 and the fourth's at 181, so rows are 35 pixels apart and three fit in the
// list.
TEST_F(Shop, PlusAndMinusButtonsCarryTheirEntryAndAccelerate) {
    AddVendor({{500, 1}, {500, 1}, {500, 1}, {500, 1}}, 0);
    ShopGump* shop = OpenBuyWindow();
    for (DynamicObject* item : Children(StockSerial)) {
        shop->AddBuyEntry(ShopGump::StockLayer, item->Serial(), 1);
    }
    BillGump* bill = shop->Bill();
    const uint32_t first = shop->ShoppingList()[0].serial;
    const uint32_t fourth = shop->ShoppingList()[3].serial;
    ASSERT_NE(bill->PlusButton(fourth), nullptr);
    EXPECT_FALSE(bill->PlusButton(fourth)->IsVisible()) << "the fourth row's buttons start at y 181";
    EXPECT_TRUE(bill->PlusButton(first)->IsVisible());
    EXPECT_EQ(bill->MinusButton(first)->Top(), 76);

    // The handlers are static and learn which entry is meant from buttonValue, which holds the
    // item's serial.
    bill->buttonValue = static_cast<int32_t>(first);
    for (int i = 0; i < 12; ++i) {
        BillGump::IncrementEntry(bill);
    }
    // Starting at 1, nine steps of one and three of two give 16. With the marker reset, the
    // decrease that follows is a single one, to 15.
    EXPECT_EQ(shop->GetBillAmount(first), 1 + 9 + 3 * 2);
    bill->buttonMarker = 0;
    BillGump::DecrementEntry(bill);
    EXPECT_EQ(shop->GetBillAmount(first), 15);

    BillGump::ScrollDown(bill);
    EXPECT_FALSE(bill->PlusButton(first)->IsVisible())
        << "an entry scrolled above the list hides its buttons";
    EXPECT_TRUE(bill->PlusButton(fourth)->IsVisible());
}

// The sum is 5994000000, above the 32-bit limit of 4294967296. The int64_t factor comes first so
// that the expected value is multiplied in 64 bits too.
TEST_F(Shop, TheTotalIsSixtyFourBitsAndShowsTheLargestValue) {
    AddVendor({{999, 3000000}, {999, 3000000}}, 0);
    ShopGump* shop = OpenBuyWindow();
    for (DynamicObject* item : Children(StockSerial)) {
        shop->AddBuyEntry(ShopGump::StockLayer, item->Serial(), 999);
    }
    EXPECT_EQ(shop->Bill()->Total(), int64_t{2} * 999 * 3000000);
}

// A refresh compares the list with the stock. The first one lowers 8 to 4 and reports it; the
// second finds 4 against 4 and stays silent.
TEST_F(Shop, AStockDropLowersTheListOnceAndAGoneItemLeavesIt) {
    AddVendor({{10, 1}, {10, 1}}, 0);
    ShopGump* shop = OpenBuyWindow();
    DynamicObject* first = Children(StockSerial)[0];
    const uint32_t serial = first->Serial();
    shop->AddBuyEntry(ShopGump::StockLayer, serial, 8);
    first->amount = 4;
    RefreshShopWindowsOfVendor(FindObjectBySerial(VendorSerial), serial);
    RefreshShopWindowsOfVendor(FindObjectBySerial(VendorSerial), serial);
    EXPECT_EQ(shop->GetBillAmount(serial), 4);
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_NE(Messages()[0].find("dropped to quantity (4)."), std::string::npos);

    // Releasing the children ends the life of the item behind "first", so from here on the test
    // uses the saved serial.
    Container::ReleaseAllChildren(static_cast<Container*>(FindObjectBySerial(StockSerial)));
    shop->OnStockDropped(serial);
    EXPECT_TRUE(shop->ShoppingList().empty());
    EXPECT_EQ(Messages().back(), "Item removed from shopping list.");
}

// Sell entries are named by their place in the offers instead of by serial and layer. The amount
// is held to what the offer has, so 9 becomes 4, and place 5 of a list of two adds nothing.
TEST_F(Shop, TheSellWindowSendsItsOffersAndBothWindowsCloseTogether) {
    AddVendor({}, 0);
    const ShopSaleEntry offers[] = {{0x40000900u, Goods, 0, 4, 10, "Gold"},
                                    {0x40000901u, Goods, 33, 1, 99, "Gem"}};
    OpenShopForSale(static_cast<Mobile*>(FindObjectBySerial(VendorSerial)), offers);
    // The bill is in front and the shop directly behind it, so the shop is found one step along
    // the list.
    auto* shop = gump_cast<ShopGump>(GumpList().front->NextSibling());
    ASSERT_NE(shop, nullptr);
    EXPECT_TRUE(shop->IsSellMode());
    EXPECT_EQ(GumpList().front, shop->Bill()) << "the bill is brought to the front";
    EXPECT_EQ(shop->Left(), 100);
    shop->AddSellEntry(0, 9);
    shop->AddSellEntry(1, 1);
    shop->AddSellEntry(5, 1);
    EXPECT_EQ(shop->Bill()->Total(), 4 * 10 + 99);
    ShopGump::SendTransaction(shop);
    // The length is 21: nine header bytes, ending in a two-byte count, and six for each entry.
    // Unlike a buy entry, a sell entry carries no layer byte.
    EXPECT_EQ(Sent(), (std::vector<uint8_t>{0x9F, 0, 21,   0,    0, 0, 0x50, 0, 2, //
                                            0x40, 0, 0x09, 0,    0, 4,             //
                                            0x40, 0, 0x09, 0x01, 0, 1}));

    ShowGoldInShopWindows(70000);
    EXPECT_EQ(shop->Gold(), 70000u);
    ReopenShopWindow(shop);
    EXPECT_FALSE(shop->IsPending());

    BillGump* bill = shop->Bill();
    // A right click on the bill closes the shop as well, although the shop itself received no
    // event.
    bill->OnRButtonUp(1, 1);
    EXPECT_TRUE(bill->IsClosed());
    EXPECT_TRUE(shop->IsClosed());
}

// The sell window opens at the top, but below the menu bar, whose 27 rows would hide its top row.
TEST_F(Shop, TheSellWindowOpensBelowTheMenuBar) {
    AddVendor({}, 0);
    auto* bar = new Gump(0, 0, nullptr, 1, 610, 27);
    bar->CreateLayerPicture(0);
    bar->Link(nullptr);
    TheWindowList().TheMenuBarGump = bar;
    const ShopSaleEntry offers[] = {{0x40000900u, Goods, 0, 4, 10, "Gold"}};
    OpenShopForSale(static_cast<Mobile*>(FindObjectBySerial(VendorSerial)), offers);
    ShopGump* shop = nullptr;
    // Takes the first shop window found from the front. The menu bar is in the same list, so the
    // test does not count on a fixed place.
    for (Gump* gump = GumpList().front; gump != nullptr; gump = gump->NextSibling()) {
        shop = shop != nullptr ? shop : gump_cast<ShopGump>(gump);
    }
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->Left(), 100);
    EXPECT_EQ(shop->Top(), bar->Height());
}

// Closing releases the goods but leaves both containers equipped: they are still found by serial
// afterwards, now with no children.
TEST_F(Shop, ClosingTheBuyWindowReleasesTheGoods) {
    AddVendor({{5, 1}}, 1);
    ShopGump* shop = OpenBuyWindow();
    shop->OnRButtonUp(1, 1);
    EXPECT_TRUE(shop->Bill() == nullptr || shop->Bill()->IsClosed());
    EXPECT_EQ(static_cast<Container*>(FindObjectBySerial(StockSerial))->CountChildren(), 0);
    EXPECT_EQ(static_cast<Container*>(FindObjectBySerial(SingleSerial))->CountChildren(), 0);
}

// The shop and its bill close together whichever goes first; from then on each one's link to the
// other reads empty, and freeing both touches neither through the other.
TEST_F(Shop, ClosingEitherWindowEmptiesBothLinks) {
    AddVendor({{5, 1}}, 1);
    // The vendor is set up once for both passes. Closing in the first pass releases the goods, so
    // the second opens an empty shop, which makes no difference to the links.
    for (const bool billFirst : {false, true}) {
        SCOPED_TRACE(billFirst ? "bill closed first" : "shop closed first");
        ShopGump* shop = OpenBuyWindow();
        BillGump* bill = shop->Bill();
        ASSERT_NE(bill, nullptr);
        ASSERT_EQ(bill->Shop(), shop);
        const Weak<Gump> shopLink(shop);
        const Weak<Gump> billLink(bill);
        if (billFirst) {
            bill->Close();
        } else {
            shop->Close();
        }
        EXPECT_TRUE(shop->IsClosed());
        EXPECT_TRUE(bill->IsClosed());
        EXPECT_EQ(shop->Bill(), nullptr);
        EXPECT_EQ(bill->Shop(), nullptr);
        // Closed windows keep their memory until this call, which is why the checks above may
        // still read them. After it the weak links read null, and the raw pointers must not be
        // used.
        FlushClosedGumps();
        EXPECT_EQ(shopLink.Get(), nullptr);
        EXPECT_EQ(billLink.Get(), nullptr);
    }
}

// An empty shop has no row to scroll to, and a scroll bar can report a range of 0. Both have to
// end at position 0, including the case where the two come together.
TEST_F(Shop, ScrollMappingsSurviveAnEmptyListAndAZeroRange) {
    AddVendor({}, 0);
    ShopGump* shop = OpenBuyWindow();
    shop->OnScroll(5, 0, nullptr);
    shop->OnScroll(5, 10, nullptr);
    ShopGump::ScrollDown(shop);
    EXPECT_EQ(shop->FirstRow(), 0);
    shop->Bill()->OnScroll(3, 0, nullptr);
    EXPECT_EQ(shop->Bill()->FirstShown(), 0u);
}

TEST_F(Shop, ThePictureShowsRowsSeparatorsAndAvailableAmounts) {
    AddVendor({{5, 1}, {6, 2}}, 0);
    ShopGump* shop = OpenBuyWindow();
    shop->AddBuyEntry(ShopGump::StockLayer, Children(StockSerial)[0]->Serial(), 2);
    shop->Redraw();
    // The windows as the screen shows them: surface and row descriptions.
    const Image16 screen = Composed(*shop);
    WriteComposed(screen, "shop.png");
    WriteComposed(Composed(*shop->Bill()), "bill.png");
    int described = 0;
    // Counts pixels in the first row's text area that differ from the bare surface colour. This
    // shows that something was drawn there without tying the test to letter shapes.
    for (int32_t y = 68; y < 110; ++y) {
        for (int32_t x = 92; x < 202; ++x) {
            described += screen.PixelAt(x, y) != 0x0C63 ? 1 : 0;
        }
    }
    EXPECT_GT(described, 0) << "the first row's description shows";
    // Item pictures: two rows of 20 x 20 green art at x 32.
    EXPECT_EQ(CountColour(*shop, {32, 60, 52, 235}, 0x03E0), 2 * 400);
    // A separator between the rows and a trailing one, each with its caps at the list's edges.
    EXPECT_EQ(CountColour(*shop, {32, 60, 42, 235}, 0x1111), 2 * 40);
    // The middle piece has colour 0x2222 and is not counted, so two right-hand caps of 10 by 4
    // pixels give 80.
    EXPECT_EQ(CountColour(*shop, {216, 60, 227, 235}, 0x3333), 2 * 40);
    // This reads the window's own surface, without its child views. The first row starts at y 66,
    // and 66 + 44 puts the separator at 110.
    EXPECT_EQ(shop->LayerPicture(0)->PixelAt(32, 110), 0x1111)
        << "the first separator follows the 44-pixel row";
    EXPECT_TRUE(shop->RowView(0)->IsVisible());
    EXPECT_TRUE(shop->RowView(1)->IsVisible());
    // A view exists for a third row although there are two items; it is hidden, not missing.
    EXPECT_FALSE(shop->RowView(2)->IsVisible());
    // The available amounts are drawn at the right edge: 6 less the 2 on the list, and 5.
    EXPECT_LT(CountColour(*shop, {200, 66, 227, 110}, 0x0C63), 27 * 44);
}

} // namespace
