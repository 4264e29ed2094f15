/*
 * Checks the two-line label that ShowObjectInfoLabel puts over an object: its texts, size, place,
 * journal entries and pixels. The fixture loads the fonts, gives the name's hue one flat colour,
 * adds a few numbered strings and fixes the pointer's last press, so the tests can compare exact
 * values. A test fills an ObjectInfoLabel through Label, shows it for an object and finds the
 * resulting gump again with LabelOf, which walks the global gump list. The hue table and the
 * journal are globals too, so SetUp must put them in a known state before a label is shown.
 */
#include "tests/windows/window_text_fixture.h"

#include "chat/journal.h"
#include "core/hook_tables.h"
#include "display/pointer_input.h"
#include "resources/cliloc.h"
#include "resources/hue_table.h"
#include "resources/unicode_font.h"
#include "settings/option_values.h"
#include "settings/options.h"
#include "testkit/cliloc_writer.h"
#include "windows/desktop/windows_hooks_install.h"
#include "windows/properties/object_info_label.h"
#include "windows/server/extended_command_windows.h"
#include "windows/view_overlays/bark_gump.h"
#include "world/container.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr uint16_t NameColour = 0x7C00;
constexpr uint16_t White = 0x7FFF;
// Nearly black but not 0, because the drawing test takes 0 as an unpainted pixel.
constexpr uint16_t Outline = 1;

class ObjectInfoLabels : public WindowTextFixture {
  protected:
    void SetUp() override {
        WindowTextFixture::SetUp();
        OpenInstall(true);
        LoadUnicodeFonts();
        InstallWindowsHooks();
        SetIntOption(u"BarkTimeModifier", 100);
        // Hues count from 1 and the table from 0, hence the minus 1. With the same colour in every
        // shade, the name's pixels have one value whichever shade the drawing picks.
        HueTable()[ObjectInfoBarkGump::NameHue - 1].colours.fill(NameColour);
        // No test passes 1037009 or 1038000 itself; the expected detail lines show that the label
        // adds those two wordings on its own.
        MegaCliloc::AddRecords(testkit::EncodeCliloc({{1020000, "Longsword"},
                                                      {1037009, "crafted by"},
                                                      {1038000, "unidentified"},
                                                      {1060000, "Damage"},
                                                      {1060001, "Blessed"},
                                                      {1060002, "Range"}}));
        ThePointerInput().lastPressPosition = [](int32_t& x, int32_t& y) {
            x = 130;
            y = 90;
        };
        TheJournal().entries.clear();
    }
    void TearDown() override {
        HueTable().fill(HueEntry{});
        WindowTextFixture::TearDown();
    }
    // Returns the first open label of this object from the front of the list, or null. Closed
    // gumps can stay in the list until FlushClosedGumps, so they are skipped here.
    static ObjectInfoBarkGump* LabelOf(const DynamicObject* object) {
        for (Gump* gump = GumpList().front; gump != nullptr; gump = gump->NextSibling()) {
            if (gump->Is(ObjectInfoBarkGump::kKind) && !gump->IsClosed() && gump->OwnerObject() == object) {
                return gump_cast<ObjectInfoBarkGump>(gump);
            }
        }
        return nullptr;
    }
    // With identified false the detail line reads [unidentified] in place of the attributes.
    static ObjectInfoLabel Label(uint32_t textId, std::string crafter,
                                 std::vector<std::pair<uint32_t, uint16_t>> attributes,
                                 bool identified = true) {
        ObjectInfoLabel label;
        label.textId = textId;
        label.crafterName = std::move(crafter);
        label.attributes = std::move(attributes);
        label.bracketLine = identified;
        return label;
    }
};

TEST_F(ObjectInfoLabels, TheSecondLineNamesTheCrafterAndTheAttributes) {
    ASSERT_TRUE(AreUnicodeFontsLoaded());
    DynamicObject* sword = AddItem(0x40000010, {300, 200, 340, 230});
    struct Case {
        const char* edge;
        ObjectInfoLabel label;
        std::u16string detail;
    };
    // The values run from 0 to 10, so the expected text, which ends at 9, shows that it is the
    // last attribute that is dropped.
    std::vector<std::pair<uint32_t, uint16_t>> eleven;
    for (int i = 0; i < 11; ++i) {
        eleven.emplace_back(1060000, static_cast<uint16_t>(i));
    }
    // A value of 0xFFFF prints the attribute's name alone, while 0 prints as a number. The
    // crafter's text ends in a space, which stays even when no bracket follows.
    const std::vector<Case> cases = {
        {"name only", Label(1020000, "", {}), u""},
        {"crafter without attributes", Label(1020000, "Bob", {}), u"crafted by Bob "},
        {"crafter and attributes; no value shows no number",
         Label(1020000, "Bob", {{1060000, 25}, {1060001, 0xFFFF}, {1060002, 0}}),
         u"crafted by Bob [Damage: 25/Blessed/Range: 0]"},
        {"unidentified hides the attributes", Label(1020000, "", {{1060000, 25}}, false), u"[unidentified]"},
        {"the eleventh attribute is dropped", Label(1020000, "", eleven),
         u"[Damage: 0/Damage: 1/Damage: 2/Damage: 3/Damage: 4/Damage: 5/Damage: 6/Damage: 7/Damage: 8/"
         u"Damage: 9]"},
    };
    for (const Case& c : cases) {
        // Every case uses the same sword, so from the second pass on the new label has to replace
        // the one before.
        ShowObjectInfoLabel(sword, c.label);
        const ObjectInfoBarkGump* label = LabelOf(sword);
        ASSERT_NE(label, nullptr) << c.edge;
        EXPECT_EQ(label->NameLine(), u"Longsword") << c.edge;
        EXPECT_EQ(label->DetailLine(), c.detail) << c.edge;
        // Two lines of 18 rows, also when the detail line is empty.
        EXPECT_EQ(label->Height(), 36) << c.edge;
        // UnicodeTextWidth takes no font, so the font of the label must be selected before
        // measuring.
        SetUnicodeFont(TheOptionValues().barkFontNumber);
        EXPECT_EQ(label->Width(),
                  std::max(UnicodeTextWidth(u"Longsword"), UnicodeTextWidth(c.detail.c_str())) + 4)
            << c.edge << ": the longer line and 4 pixels";
    }
}

TEST_F(ObjectInfoLabels, OneLabelPerObjectCentredAboveItAndJournalled) {
    DynamicObject* sword = AddItem(0x40000010, {300, 200, 340, 230});
    BarkGump* said = BarkGump::Create(sword, "clink", 0, 3, nullptr, false);
    ASSERT_NE(said, nullptr);
    ShowObjectInfoLabel(sword, Label(1020000, "Bob", {}));
    ObjectInfoBarkGump* first = LabelOf(sword);
    ASSERT_NE(first, nullptr);
    // The sword spans x 300 to 340, so its centre is 320. The label's bottom edge is at 204, four
    // pixels below the sword's top at 200.
    EXPECT_EQ(first->Left(), 320 - first->Width() / 2);
    EXPECT_EQ(first->Top(), 204 - 36);
    EXPECT_EQ(said->Top() + said->Height(), first->Top()) << "the older text moves above the label";
    EXPECT_EQ(NewestTextOf(sword), first);
    // SetUp sets BarkTimeModifier to 100, which gives 4000 here.
    EXPECT_EQ(first->Lifetime(), 100u * 40u);
    EXPECT_TRUE(first->Is(BarkGump::kKind));

    ASSERT_GE(TheJournal().entries.size(), 2u);
    // Counted from the end, so that entries made before the label do not matter.
    const JournalEntry& name = TheJournal().entries[TheJournal().entries.size() - 2];
    const JournalEntry& detail = TheJournal().entries.back();
    EXPECT_EQ(name.wideText, u"Longsword");
    EXPECT_EQ(detail.wideText, u"crafted by Bob ");
    EXPECT_EQ(name.hue, ObjectInfoBarkGump::NameHue);
    EXPECT_EQ(detail.hue, ObjectInfoBarkGump::NameHue);

    ShowObjectInfoLabel(sword, Label(1020000, "", {{1060000, 3}}));
    // The count below takes in closed gumps as well, so the replaced label must be gone from the
    // list first.
    FlushClosedGumps();
    ObjectInfoBarkGump* second = LabelOf(sword);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first) << "the newer label replaced the older";
    int labels = 0;
    for (Gump* gump = GumpList().front; gump != nullptr; gump = gump->NextSibling()) {
        labels += gump->Is(ObjectInfoBarkGump::kKind) ? 1 : 0;
    }
    EXPECT_EQ(labels, 1);
}

TEST_F(ObjectInfoLabels, AHeldItemIsDescribedAtThePressInsideItsHoldersWindow) {
    auto* bag = new Container(0x40000040, 0x0E75, 0, true);
    DynamicObject* potion = AddItem(0x40000041, {0, 0, 10, 10});
    Container::InsertChild(potion, bag, 10, 10, 0);
    ShowObjectInfoLabel(potion, Label(1020000, "", {}));
    EXPECT_EQ(LabelOf(potion), nullptr) << "a closed container shows no label";

    auto* window = new Gump(100, 50, bag, 1, 80, 60);
    window->Link(nullptr);
    // This link is what makes the container count as open; the same call without it showed no
    // label.
    bag->window = Weak<Gump>(window);
    ShowObjectInfoLabel(potion, Label(1020000, "", {}));
    ObjectInfoBarkGump* label = LabelOf(potion);
    ASSERT_NE(label, nullptr);
    EXPECT_FALSE(label->UsesGameAreaOffset()) << "placed in screen coordinates";
    EXPECT_EQ(label->Left(), 130 - label->Width() / 2);
    // The label ends at the press: its top is 54 and its bottom 90.
    EXPECT_EQ(label->Top(), 90 - 36);
    EXPECT_EQ(label->AnchorGump(), window) << "it goes with the window";
}

TEST_F(ObjectInfoLabels, TheNameIsDrawnInItsHueAboveAWhiteLineInsideAnOutline) {
    DynamicObject* sword = AddItem(0x40000010, {300, 200, 340, 230});
    ShowObjectInfoLabel(sword, Label(1020000, "Bob", {{1060000, 25}}));
    const ObjectInfoBarkGump* label = LabelOf(sword);
    ASSERT_NE(label, nullptr);
    const Image16* picture = label->LayerPicture(0);
    ASSERT_NE(picture, nullptr);
    // Each line's painted columns are centred: as many empty columns on either side, give or take
    // the odd one.
    const auto rowsOf = [&](int32_t top, int32_t bottom, uint16_t colour, int32_t& left, int32_t& right) {
        // Start values that any match replaces. Without a match the count is 0 and right stays at
        // -1.
        left = picture->width;
        right = -1;
        int32_t count = 0;
        for (int32_t y = top; y < bottom; ++y) {
            for (int32_t x = 0; x < picture->width; ++x) {
                if (picture->PixelAt(x, y) == colour) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                    ++count;
                }
            }
        }
        return count;
    };
    int32_t left = 0, right = 0;
    EXPECT_GT(rowsOf(0, 18, NameColour, left, right), 0) << "the name in shade 30 of hue 1153";
    // With a width of 61 and paint from column 2 to 57, there are 2 empty columns on the left and
    // 3 on the right, which passes.
    EXPECT_LE(std::abs(left - (picture->width - 1 - right)), 1) << "the name is centred";
    EXPECT_EQ(rowsOf(18, 36, NameColour, left, right), 0);
    EXPECT_EQ(rowsOf(0, 18, White, left, right), 0);
    EXPECT_GT(rowsOf(18, 36, White, left, right), 0) << "the detail line in white";
    // left still holds the result of the white search just above, so the order of these calls
    // matters.
    EXPECT_LE(left, 2) << "the longer line fills the width but for the margin";
    EXPECT_GT(rowsOf(0, 36, Outline, left, right), 0) << "the outline";
    for (const uint16_t pixel : picture->pixels) {
        EXPECT_TRUE(pixel == 0 || pixel == NameColour || pixel == White || pixel == Outline) << pixel;
    }
}

} // namespace
