/*
 * Tests how world objects hold, limit and let go of the windows attached to them. Objects reach
 * overhead texts through the function pointers in TheOverheadTextRequests, which SetUp points at
 * small test functions: one creates a window, one reads back its value and one deletes it. The
 * value decides how long a text stays, as 0 marks one that may be trimmed, replaced or cleared.
 */
#include "tests/world/world_fixture.h"

#include "ui/gump.h"
#include "world/container.h"
#include "world/gump_owner.h"
#include "world/overhead_text_requests.h"
#include "world/static_object.h"

namespace {

// Overhead texts stand as plain windows that keep the value they answer for their object.
class OverheadTextStandIn : public Gump {
  public:
    explicit OverheadTextStandIn(uint32_t textValue) : value(textValue) {}
    uint32_t value;
};

// World objects holding real windows of the window framework.
class ObjectWindows : public WorldFixture {
  protected:
    void SetUp() override {
        WorldFixture::SetUp();
        TheOverheadTextRequests().createOverheadText = [](StaticObject*, const char16_t*, uint16_t, uint16_t,
                                                          uint32_t value, bool, JournalLine) {
            // The caller gets only a weak handle, so the window lives until deleteOverheadText is
            // called for it.
            return Weak<Gump>(new OverheadTextStandIn(value));
        };
        TheOverheadTextRequests().overheadTextValue = [](const Gump* text) {
            return text != nullptr ? static_cast<const OverheadTextStandIn*>(text)->value : 0u;
        };
        TheOverheadTextRequests().deleteOverheadText = [](Gump* text) { delete text; };
    }
};

using Names = ObjectWindows;
using Containers = ObjectWindows;

TEST_F(Names, AFourthOverheadTextRemovesTheOldest) {
    StaticObject* object = NewStaticObject(1);
    for (int i = 0; i < 3; ++i) {
        object->AddOverheadText(u"text", 0, 3, 0, false);
    }
    // Both are taken before the fourth text is added, since the removal moves second from index 1
    // to index 0.
    Gump* oldest = object->OverheadText(0);
    Gump* second = object->OverheadText(1);
    object->AddOverheadText(u"fourth", 0, 3, 0, false);
    EXPECT_EQ(object->OverheadTextCount(), 3u);
    EXPECT_FALSE(IsValidObject(oldest));
    EXPECT_EQ(object->OverheadText(0), second);
}

TEST_F(Names, TextsWithAValueAreNeverTrimmed) {
    StaticObject* object = NewStaticObject(1);
    for (uint32_t value = 1; value <= 3; ++value) {
        object->AddOverheadText(u"kept", 0, 3, value, false);
    }
    object->AddOverheadText(u"more", 0, 3, 0, false);
    EXPECT_EQ(object->OverheadTextCount(), 4u);
    object->SetOverheadText(u"set", 0, 3, 0);
    EXPECT_EQ(object->OverheadTextCount(), 4u) << "the value-0 text replaced";
    // Clearing takes only the value-0 text: 4 - 1 = 3 remain.
    object->ClearOverheadTexts();
    EXPECT_EQ(object->OverheadTextCount(), 3u);
}

TEST_F(Names, ReleasingAnObjectDeletesItsTexts) {
    StaticObject* object = NewStaticObject(1);
    // Value 7 would keep this text from being trimmed or cleared, but not from going with its
    // object.
    object->AddOverheadText(u"bye", 0, 3, 7, true);
    const Weak<Gump> text(object->OverheadText(0));
    object->Release();
    EXPECT_FALSE(text);
    EXPECT_FALSE(TheWorldModel().DeletingOverheadTextsWithObject);
}

TEST_F(Containers, AWindowLeavesTheObjectItShows) {
    auto* bag = new Container(0x40000001, 0xE75, 0, true);
    Gump window;
    bag->window = &window;
    bag->statusBar = &window;
    EXPECT_TRUE(ObjectHasContents(bag));
    EXPECT_FALSE(ObjectIsMobile(bag));
    EXPECT_EQ(ObjectSerial(bag), 0x40000001u);
    EXPECT_EQ(ObjectSerial(NewStaticObject(1)), 0u) << "a map static has no serial";
    // One call clears both handles, because both point at this window.
    DetachGumpFromObject(bag, &window);
    EXPECT_FALSE(bag->window);
    EXPECT_FALSE(bag->statusBar);
}

} // namespace
