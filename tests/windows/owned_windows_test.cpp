/*
 * Checks the tie between world objects and the windows that show them, in both directions:
 * deleting or hiding an object closes its windows, and closing a window first clears the object's
 * references to it. Two of the tests run the same steps over one table of window openers, so
 * another kind of owned window is covered by adding a row. Closing has two stages: a closed window
 * leaves the window list at once, and FlushClosedGumps then ends its life.
 */
#include "core/live_objects.h"
#include "tests/windows/book_window_fixture.h"
#include "ui/gump_list.h"
#include "ui/ui_hooks_install.h"
#include "view/name_plate_gump.h"
#include "windows/books/book_gump.h"
#include "windows/containers/shop_gump.h"
#include "windows/containers/stack_gump.h"
#include "world/dynamic_object.h"
#include "world/game_window_requests.h"
#include "world/mobile.h"

#include <gtest/gtest.h>

namespace {

// The windows that show one object, with the window framework's closing services in place.
class OwnedWindows : public windowstest::BookWindowFixture {
  protected:
    static constexpr uint32_t ItemSerial = 0x40000077u;
    static constexpr uint16_t ItemGraphic = 0x0FF0;

    void SetUp() override {
        BookWindowFixture::SetUp();
        AddPlain(510, 400, 230, 0x1234);
        WriteArt();
        InstallUiHooks();
    }
    static DynamicObject* PlacedItem() {
        DynamicObject* item = NewDynamicObject(ItemSerial, ItemGraphic, 0);
        item->amount = 5;
        item->PlaceAt(100, 100, 0);
        return item;
    }
};

// The openers capture nothing, so they convert to plain function pointers.
struct OwnedWindowCase {
    const char* name;
    Gump* (*open)(DynamicObject* object);
};

const OwnedWindowCase OwnedWindowCases[] = {
    {"shop", [](DynamicObject* object) -> Gump* { return new ShopGump(150, 5, object); }},
    {"book",
     [](DynamicObject* object) -> Gump* {
         return new BookGump(10, 10, 510, object, "T", "A", 2, true, true, 1);
     }},
    {"name plate", [](DynamicObject* object) -> Gump* { return new NamePlateGump(object); }},
    {"amount picker", [](DynamicObject* object) -> Gump* { return new StackGump(10, 10, object); }},
};

TEST_F(OwnedWindows, AWindowOfAnObjectClosesWhenTheObjectIsDeleted) {
    for (const OwnedWindowCase& c : OwnedWindowCases) {
        SCOPED_TRACE(c.name);
        DynamicObject* item = PlacedItem();
        Gump* window = c.open(item);
        window->Link(nullptr);
        // The raw pointer must not be used after the flush, so the weak handle is what shows that
        // the window is gone.
        const Weak<Gump> held(window);
        // Which of the three references holds the window depends on its kind, so a match in one is
        // enough.
        ASSERT_TRUE(item->attachedWindow.Get() == window || item->secondWindow.Get() == window ||
                    item->namePlate.Get() == window)
            << "the object holds its window";

        item->Release();
        EXPECT_TRUE(window->IsClosed());
        EXPECT_EQ(GumpList().front, nullptr) << "the window left the window list at once";
        FlushClosedGumps();
        EXPECT_FALSE(held);
    }
}

TEST_F(OwnedWindows, AWindowClosedFirstLeavesNothingForItsObjectToClose) {
    for (const OwnedWindowCase& c : OwnedWindowCases) {
        SCOPED_TRACE(c.name);
        DynamicObject* item = PlacedItem();
        c.open(item)->Link(nullptr);
        // The list holds just the window opened above, so the front one is the right one to close.
        GumpList().front->Close();
        FlushClosedGumps();
        EXPECT_EQ(item->attachedWindow.Get(), nullptr);
        EXPECT_EQ(item->secondWindow.Get(), nullptr);
        EXPECT_EQ(item->namePlate.Get(), nullptr);
        item->Release();
        FlushClosedGumps();
        EXPECT_EQ(GumpList().front, nullptr);
    }
}

TEST_F(OwnedWindows, AMobileThatHidesTakesEveryWindowItOwnsWithIt) {
    auto* mobile = new Mobile(0x00000042u, 400, 0);
    DynamicObject* other = PlacedItem();
    // Three windows on one mobile show that hiding closes them all, not just one.
    for (int i = 0; i < 3; ++i) {
        (new StackGump(10 * i, 10, mobile))->Link(nullptr);
    }
    Gump* kept = new StackGump(200, 10, other);
    kept->Link(nullptr);
    SetObjectFlags(mobile, ObjectStatus::Hidden);
    FlushClosedGumps();
    // Being in front with no next sibling means the other object's window is the sole one left.
    EXPECT_EQ(GumpList().front, kept);
    EXPECT_EQ(kept->NextSibling(), nullptr);
    delete mobile;
}

} // namespace
