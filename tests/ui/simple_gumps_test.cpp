/*
 * Drives the skill, spell, ability and sign gumps by calling their mouse and idle handlers
 * directly, then reads back positions, layer pixels, sent bytes and recorded actions. The fixture
 * writes art of single colours, so that one pixel tells which picture or hue was drawn. What the
 * icons ask of the rest of the program goes through hooks; the lambdas put there capture nothing
 * and write to static variables, which the tests compare. Double clicks depend on time, so the
 * first test runs on a clock that it moves by hand.
 */
#include "net/connection.h"
#include "net/connection_registry.h"
#include "resources/ascii_font.h"
#include "testkit/demo_art_and_text.h"
#include "testkit/display_geometry_setup.h"
#include "testkit/fake_clock.h"
#include "tests/ui/ui_art_fixture.h"
#include "ui/application_requests.h"
#include "ui/close_groups.h"
#include "ui/icon_gump.h"
#include "ui/icon_sources.h"
#include "ui/sign_gump.h"

namespace {

using uitest::Solid;

constexpr uint16_t SignColour = 0x0C63;
constexpr int32_t SignArt = 0x0BB0; // no content area of its own: (0, 0) to (200, 200)
constexpr int32_t IconArt = 0x08C0, OtherIconArt = 0x5200;
constexpr uint16_t IconColour = 0x4210;

class SimpleGumps : public uitest::ArtFixture {
  protected:
    void SetUp() override {
        ArtFixture::SetUp();
        testkit::SetDisplayGeometry({640, 480});
        testkit::WriteDemoArtAndText(Install().string());
        AddArt(SkillIconGump::SizeArt, 30, 20, Solid(30, 20, 0x0421));
        for (int32_t k = 0; k < 9; ++k) {
            AddArt(SkillIconGump::FrameArt + k, 4, 4, Solid(4, 4, 0x0842));
        }
        // The picture is larger than the 200 by 200 content area, which leaves a band at the right
        // and the bottom where stray text would be found.
        AddArt(SignArt, 260, 240, Solid(260, 240, SignColour));
        AddArt(IconArt, 20, 20, Solid(20, 20, IconColour));
        AddArt(OtherIconArt, 13, 20, Solid(13, 20, IconColour));
        WriteArt();
        // The fonts load after the demo files have been written; the teardown frees them before
        // the base fixture goes.
        AsciiFont::LoadAll();
        // The field is static and outlives a test, so each test starts from -1, a value no skill
        // here has.
        lastSkill = -1;
        TheApplicationRequests().recordLastSkillUsed = [](int32_t skill) { lastSkill = skill; };
    }
    void TearDown() override {
        AsciiFont::FreeAll();
        ArtFixture::TearDown();
    }
    static size_t SentCount() { return TheMainConnection()->SendCount(); }
    static inline int32_t lastSkill = -1;
};

TEST_F(SimpleGumps, ASkillIconUsesItsSkillOnADoubleClickOnly) {
    testkit::FakeClock clock;
    CreateMainConnection();
    auto* icon = new SkillIconGump(100, 100, 5);
    icon->Link(nullptr);
    EXPECT_EQ(icon->Width(), 60);
    EXPECT_EQ(icon->Height(), 20);
    EXPECT_EQ(icon->LayerPicture(0)->PixelAt(0, 0), 0x0842) << "the frame";

    icon->OnLButtonDown(3, 3);
    icon->OnLButtonUp(3, 3);
    // With 600 ms and an idle call between them, the first click no longer counts towards a double
    // click.
    clock.Advance(600);
    icon->OnIdle();
    icon->OnLButtonDown(3, 3);
    icon->OnLButtonUp(3, 3);
    EXPECT_EQ(SentCount(), 0u) << "two clicks further apart than the double-click time";

    // No time has passed since the late click above, so that one becomes the first half of this
    // double click.
    icon->OnLButtonDown(3, 3);
    icon->OnLButtonUp(3, 3);
    ASSERT_EQ(SentCount(), 8u);
    const uint8_t* sent = TheMainConnection()->SendBuffer();
    // The second and third bytes hold the packet's length, 0x0008, high byte first; the text "5 0"
    // begins with the skill's number and ends in a zero byte.
    EXPECT_EQ(std::vector<uint8_t>(sent, sent + 8),
              (std::vector<uint8_t>{0x12, 0x00, 0x08, 0x24, '5', ' ', '0', 0x00}));
    EXPECT_EQ(lastSkill, 5);

    // The display must report the button as held while the idle call runs, just as it would during
    // a real long press.
    display->SetKeyDown(platform::vk::LeftButton, true);
    icon->OnLButtonDown(3, 3);
    clock.Advance(600);
    icon->OnIdle();
    display->SetKeyDown(platform::vk::LeftButton, false);
    icon->OnLButtonUp(3, 3);
    icon->OnLButtonDown(3, 3);
    icon->OnLButtonUp(3, 3);
    EXPECT_EQ(SentCount(), 8u) << "a long press is no click";
}

TEST_F(SimpleGumps, IconsFollowTheDragAndGoOnARightClickButNotOnCloseAll) {
    auto* icon = new SkillIconGump(100, 100, 0);
    icon->Link(nullptr);
    icon->OnLButtonDown(10, 5);
    icon->OnMouseDrag(30, 25);
    // The press was at (10, 5) and the drag is at (30, 25), so the gump moves by 20 both ways,
    // from 100 to 120.
    EXPECT_EQ(icon->Left(), 120);
    EXPECT_EQ(icon->Top(), 120);
    icon->OnLButtonUp(30, 25);
    // After the release a further drag must leave the icon where it is.
    icon->OnMouseDrag(50, 50);
    EXPECT_EQ(icon->Left(), 120);
    EXPECT_FALSE(icon->IsClosedByCloseAll());
    CloseAllGumps();
    EXPECT_FALSE(icon->IsClosed());
    icon->OnRButtonUp(1, 1);
    EXPECT_TRUE(icon->IsClosed());
    EXPECT_EQ(SkillIconGump(0, 0, 99).Skill(), 99) << "an unknown skill shows no name and breaks nothing";
}

TEST_F(SimpleGumps, ASignsTextStaysInsideItsContentArea) {
    std::string text;
    // 880 characters are far more than the content area holds, so the text has to be cut off at
    // its edges.
    for (int i = 0; i < 80; ++i) {
        text += "wordy text ";
    }
    auto* sign = new SignGump(100, 100, SignArt, text.c_str(), nullptr);
    sign->Link(nullptr);
    ASSERT_EQ(sign->Width(), 260);
    const Image16& picture = *sign->LayerPicture(0);
    int32_t inked = 0;
    for (int32_t y = 0; y < 240; ++y) {
        for (int32_t x = 0; x < 260; ++x) {
            const bool inside = x < 200 && y < 200;
            if (!inside) {
                ASSERT_EQ(picture.PixelAt(x, y), SignColour) << x << "," << y;
            } else if (picture.PixelAt(x, y) != SignColour) {
                ++inked;
            }
        }
    }
    EXPECT_GT(inked, 1000) << "the text shows";
    // The point lies outside the content area but inside the 260 by 240 picture, so the whole sign
    // takes the mouse.
    EXPECT_TRUE(sign->HitTest(250, 230));
    sign->OnLButtonDown(10, 10);
    sign->OnMouseDrag(15, 12);
    EXPECT_EQ(sign->Left(), 105);
    sign->OnRButtonUp(0, 0);
    EXPECT_TRUE(sign->IsClosed());
}

TEST_F(SimpleGumps, SpellAndAbilityIconsShowTheirStateAndActOnADoubleClick) {
    static std::vector<std::string> acts;
    static bool flagged = false;
    static int32_t chosen = 0;
    acts.clear();
    TheIconSources().spellIconArt = [](int32_t spell) { return spell == 7 ? IconArt : -1; };
    TheIconSources().spellNameCliloc = [](int32_t spell) { return 1060000 + spell; };
    TheIconSources().spellIconFlag = [](int32_t) { return flagged; };
    TheIconSources().castSpell = [](int32_t spell) { acts.push_back("cast " + std::to_string(spell)); };
    TheIconSources().currentWeaponAbility = [](bool primary) { return primary ? 11 : 12; };
    TheIconSources().weaponAbilityIconArt = [](int32_t ability) {
        return ability == 1 ? OtherIconArt : IconArt;
    };
    TheIconSources().weaponAbilityNameCliloc = [](int32_t ability) { return 1028000 + ability; };
    TheIconSources().selectedWeaponAbility = [] { return chosen; };
    TheIconSources().selectWeaponAbility = [](int32_t ability) {
        acts.push_back("choose " + std::to_string(ability));
    };
    // Hue numbers start at 1 while the table starts at 0. With every colour of the entry the same,
    // a hued pixel reads 0x0777 whatever it was before.
    HueTable()[SpellIconGump::FlaggedHue - 1].colours.fill(0x0777);

    auto* spell = new SpellIconGump(10, 10, 7);
    spell->Link(nullptr);
    EXPECT_EQ(spell->Width(), 20);
    EXPECT_EQ(spell->TooltipId(), 1060007);
    EXPECT_EQ(spell->LayerPicture(0)->PixelAt(3, 3), IconColour);
    flagged = true;
    spell->RefreshArt();
    EXPECT_EQ(spell->LayerPicture(0)->PixelAt(3, 3), 0x0777);
    spell->OnLButtonDown(1, 1);
    spell->OnLButtonUp(1, 1);
    spell->OnLButtonDown(1, 1);
    spell->OnLButtonUp(1, 1);

    // The 2 names a slot, not an ability: the hook answers 12 for the one that is not primary,
    // hence the tooltip 1028012 and "choose 12" below.
    auto* ability = new AbilityIconGump(40, 10, 2);
    ability->Link(nullptr);
    // Ability 1's icon is 13 pixels wide, which goes up to 16, although the icon shown here is 20
    // wide.
    EXPECT_EQ(ability->Width(), 16) << "as wide as ability 1's icon, made a multiple of 8";
    EXPECT_EQ(ability->TooltipId(), 1028012);
    EXPECT_EQ(ability->LayerPicture(0)->PixelAt(3, 3), IconColour);
    chosen = 12;
    ability->RefreshArt();
    EXPECT_EQ(ability->LayerPicture(0)->PixelAt(3, 3), 0x0777);
    ability->OnLButtonDown(1, 1);
    ability->OnLButtonUp(1, 1);
    ability->OnLButtonDown(1, 1);
    ability->OnLButtonUp(1, 1);
    EXPECT_EQ(acts, (std::vector<std::string>{"cast 7", "choose 12"}));
    // The hooks are shared by the whole program, so they are emptied before another test runs.
    TheIconSources() = {};
}

} // namespace
