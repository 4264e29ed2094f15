/*
 * Covers the texts that float over mobiles, items and the view itself: their placing and stacking,
 * lifetime, drawing and response to the mouse. Create places a text by its owner, or as a system
 * line when the owner is null, and moves the older texts of the same stack out of its way. A
 * closed text stays readable until the closed gumps are flushed; Weak pointers show when it is
 * gone. Hooks, options, hues and targeting are shared between tests, so they are set up or put
 * back around them.
 */
#include "tests/windows/window_text_fixture.h"

#include "core/call_hook.h"
#include "core/hook_tables.h"
#include "display/view_geometry.h"
#include "resources/hue_table.h"
#include "resources/resources_hooks_install.h"
#include "resources/unicode_font.h"
#include "settings/options.h"
#include "testkit/fake_clock.h"
#include "ui/gump_updates.h"
#include "ui/overhead_text_rules.h"
#include "ui/targeting.h"
#include "view/game_area_gump.h"
#include "windows/desktop/window_openers.h"
#include "windows/desktop/windows_hooks_install.h"
#include "windows/view_overlays/bark_gump.h"
#include "windows/view_overlays/death_notice.h"
#include "windows/view_overlays/text_outline.h"
#include "world/container.h"
#include "world/gump_owner.h"
#include "world/overhead_text_requests.h"
#include "world/player_session.h"
#include "world/static_object.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

namespace {

// Installs the hooks that connect the world model with the windows, and starts each test with
// lifetimes scaled at 100 percent, so that a text of one line lives 4000 ms.
class OverheadTexts : public WindowTextFixture {
  protected:
    void SetUp() override {
        WindowTextFixture::SetUp();
        InstallWindowsHooks();
        InstallResourcesHooks();
        SetBoolOption(u"ScaleBarkTimes", true);
        SetIntOption(u"BarkTimeModifier", 100);
    }
    void TearDown() override {
        // Tests write colours into this shared table; clearing it keeps them from reaching the
        // next test.
        HueTable().fill(HueEntry{});
        WindowTextFixture::TearDown();
    }
    static void SetViewHeight(int height) {
        // The lambda below captures nothing, so the height reaches it through a static variable
        // that each call overwrites.
        static int viewHeight = 480;
        viewHeight = height;
        TheViewGeometry().viewHeight = [] { return viewHeight; };
    }
    static std::vector<int32_t> Tops(const std::vector<BarkGump*>& texts) {
        std::vector<int32_t> tops;
        for (const BarkGump* text : texts) {
            // -1 stands for a text that is closed but not yet flushed. After a flush the pointer
            // must not be read.
            tops.push_back(text->IsClosed() ? -1 : text->Top());
        }
        return tops;
    }
};

TEST_F(OverheadTexts, NewTextsPushTheOlderOnesUpAndTheOldestGoesWhenTheViewIsFull) {
    DynamicObject* speaker = AddMobile(0x20, {300, 200, 340, 260});
    std::vector<BarkGump*> texts;
    for (const char* line : {"one", "two", "three"}) {
        texts.push_back(BarkGump::Create(speaker, line, 0, 3, nullptr, false));
    }
    // Centred over the mobile, 4 pixels below its top less the 10-pixel line.
    EXPECT_EQ(texts[2]->Left(), 320 - 5 * 6 / 2);
    EXPECT_EQ(Tops(texts), (std::vector<int32_t>{174, 184, 194}));
    EXPECT_EQ(NewestTextOf(speaker), texts[2]);
    // The links run from the newest text to the older ones, so only a text with a newer one before
    // it follows another.
    EXPECT_EQ(texts[2]->NextBark(), texts[1]);
    EXPECT_TRUE(texts[1]->FollowsAnotherBark());
    EXPECT_FALSE(texts[2]->FollowsAnotherBark());

    struct Case {
        const char* edge;
        int viewHeight;
        int32_t speakerTop;
        std::vector<int32_t> tops;
    };
    // With the speaker's top at 20 the newest text goes to 20 + 4 - 10 = 14 and the others to 4
    // and -6; the three need 30 pixels, one more than the view has, so the oldest is closed. With
    // the top at 0 the newest would start at -6, so the stack is laid out downward from 0 instead.
    const std::vector<Case> cases = {
        {"three fit in the view", 480, 200, {174, 184, 194}},
        {"three 10-pixel texts overflow a 29-pixel view: the oldest goes", 29, 20, {-1, 4, 14}},
        {"near the top the stack starts at 0 and grows downward", 480, 0, {0, 10, 20}},
    };
    for (const Case& c : cases) {
        // Texts left from the previous case would join the new stack. View height and bounds are
        // set before Create because a text is placed as it is made.
        CloseEveryGump();
        SetViewHeight(c.viewHeight);
        speaker->bounds = {300, c.speakerTop, 340, c.speakerTop + 60};
        std::vector<BarkGump*> stack;
        for (const char* line : {"a", "b", "c"}) {
            stack.push_back(BarkGump::Create(speaker, line, 0, 3, nullptr, false));
        }
        EXPECT_EQ(Tops(stack), c.tops) << c.edge;
    }
}

TEST_F(OverheadTexts, SystemLinesStackAboveTheBottomOfTheView) {
    ShowBarkWithoutOwner("first", 0, 3);
    BarkGump* first = NewestSystemLine();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Left(), 0);
    // The lower edge of the newest system line is 45 pixels above the end of the view, at 435. A
    // 10-pixel line thus starts at 425 and moves to 415 when the next one arrives.
    EXPECT_EQ(first->Top(), 480 - 45 - 10);
    ShowBarkWithoutOwner("second", 0, 3);
    BarkGump* second = NewestSystemLine();
    EXPECT_EQ(second->Top(), 480 - 45 - 10);
    EXPECT_EQ(first->Top(), 480 - 45 - 20);
    EXPECT_EQ(second->Width(), 6 * 6) << "one block per character";
    EXPECT_FALSE(second->IsClosedByCloseAll());

    AsciiFont::ReplaceSlot(3, nullptr);
    ShowBarkWithoutOwner("unloaded font", 0, 3);
    EXPECT_EQ(NewestSystemLine(), second) << "a font that is not loaded shows nothing";
    second->Close();
    // Once the closed line is flushed, the older one counts as the newest again.
    FlushClosedGumps();
    EXPECT_EQ(NewestSystemLine(), first);
}

TEST_F(OverheadTexts, LifetimeFollowsTheLinesAndOneLineStillLives) {
    struct Case {
        const char* edge;
        uint8_t glyphHeight;
        bool scale;
        int32_t modifier;
        uint32_t lifetime;
    };
    // Whole lines of 15 pixels, at least one, times 4000 ms, times the modifier in percent: 44 /
    // 15 gives 2 lines and 8000 ms, 14 / 15 gives 0 and is raised to 1, and one line at 50 percent
    // lives 2000 ms.
    const std::vector<Case> cases = {
        {"45 pixels are three lines", 45, true, 100, 12000},
        {"44 pixels are two lines", 44, true, 100, 8000},
        {"15 pixels are one line", 15, true, 100, 4000},
        {"under 15 pixels still one line", 14, true, 100, 4000},
        {"without scaling every text lives 4 seconds", 45, false, 100, 4000},
        {"the modifier scales", 15, true, 50, 2000},
    };
    for (const Case& c : cases) {
        SetFontGlyphs(3, 6, c.glyphHeight);
        SetBoolOption(u"ScaleBarkTimes", c.scale);
        SetIntOption(u"BarkTimeModifier", c.modifier);
        BarkGump* text = BarkGump::Create(nullptr, "x", 0, 3, nullptr, false);
        ASSERT_NE(text, nullptr) << c.edge;
        EXPECT_EQ(text->Height(), c.glyphHeight) << c.edge;
        EXPECT_EQ(text->Lifetime(), c.lifetime) << c.edge;
        // The limit is inclusive: at exactly its lifetime a text still lives, one millisecond
        // later it has expired.
        EXPECT_FALSE(text->HasExpired(clock.Now() + c.lifetime)) << c.edge;
        EXPECT_TRUE(text->HasExpired(clock.Now() + c.lifetime + 1)) << c.edge;
    }
    // The last case left a modifier of 50 percent. Options and glyph height go back so that the
    // text below lives the full 4000 ms.
    CloseEveryGump();
    SetFontGlyphs(3, 6, 10);
    SetBoolOption(u"ScaleBarkTimes", true);
    SetIntOption(u"BarkTimeModifier", 100);
    BarkGump* text = BarkGump::Create(nullptr, "x", 0, 3, nullptr, false);
    const Weak<Gump> watched(text);
    clock.Advance(4000);
    UpdateGumps();
    EXPECT_TRUE(watched) << "alive at its lifetime";
    clock.Advance(1);
    UpdateGumps();
    EXPECT_FALSE(watched) << "the expiry pass closes it after";
}

TEST_F(OverheadTexts, TheWorldModelsTextsAreBarksThatFollowTheirObject) {
    DynamicObject* speaker = AddMobile(0x20, {300, 200, 340, 260});
    // The world model hands back a plain Gump, and the cast shows that it is a bark. The 7 is the
    // value read back below, which later keeps ClearOverheadTexts from removing the text.
    Gump* window = speaker->AddOverheadText(u"hail", 0, 3, 7, false);
    BarkGump* bark = gump_cast<BarkGump>(window);
    ASSERT_NE(bark, nullptr);
    EXPECT_EQ(bark->Text(), "hail");
    EXPECT_EQ(CallHook(&OverheadTextRequests::overheadTextValue, window), 7u);
    OverheadTextContent content;
    ASSERT_TRUE(ReadOverheadText(window, content));
    EXPECT_EQ(content.text, "hail");
    EXPECT_EQ(content.lifetime, 4000u);
    EXPECT_EQ(GumpList().front, window);

    const Point before{bark->Left(), bark->Top()};
    speaker->bounds = {320, 190, 360, 250};
    // Restacking places the text from its owner's new bounds, so it moves 20 right and 10 up with
    // the speaker.
    CallHook(&OverheadTextRequests::restackOverheadTexts, speaker);
    EXPECT_EQ(bark->Left(), before.x + 20);
    EXPECT_EQ(bark->Top(), before.y - 10);
    TheWorldModel().walk.anchorX = 10;
    TheWorldModel().walk.anchorY = 5;
    // The walk anchor is subtracted from the position: 20 - 10 leaves 10 to the right, and -10 - 5
    // gives 15 up.
    UpdateOverheadGumps();
    EXPECT_EQ(bark->Left(), before.x + 10);
    EXPECT_EQ(bark->Top(), before.y - 15);

    const Weak<Gump> watched(window);
    speaker->ClearOverheadTexts();
    EXPECT_TRUE(watched) << "a text with a value is not the object's to remove";
    bark->OnRButtonUp(0, 0);
    FlushClosedGumps();
    EXPECT_FALSE(watched) << "a right release closes it";
    EXPECT_EQ(NewestTextOf(speaker), nullptr);
}

TEST_F(OverheadTexts, ATextOverAnItemInAContainerNeedsItsWindow) {
    auto* bag = new Container(0x40000040, 0x0E75, 0, true);
    DynamicObject* potion = AddItem(0x40000041, {0, 0, 10, 10});
    Container::InsertChild(potion, bag, 10, 10, 0);
    EXPECT_EQ(BarkGump::Create(potion, "closed", 0, 3, nullptr, false), nullptr)
        << "no open window: nothing to float over";
    EXPECT_EQ(NewestTextOf(potion), nullptr);

    auto* window = new Gump(100, 50, bag, 1, 80, 60);
    window->Link(nullptr);
    // The bag's link to its window is set before the second Create, which needs an open window to
    // place the text. The text then starts at the window's top, 50, less its own 10 pixels.
    bag->window = Weak<Gump>(window);
    BarkGump* text = BarkGump::Create(potion, "open", 0, 3, nullptr, false);
    ASSERT_NE(text, nullptr);
    EXPECT_FALSE(text->UsesGameAreaOffset()) << "placed in screen coordinates";
    EXPECT_EQ(text->Top(), 50 - 10);
}

TEST_F(OverheadTexts, TheWindowsLieOverTheWorldsTextsAndAWindowsOwnTextsOverTheWindows) {
    // Goes from the front gump back through NextSibling, so a gump earlier in the vector lies over
    // those after it.
    const auto frontToBack = [] {
        std::vector<Gump*> order;
        for (Gump* gump = GumpList().front; gump != nullptr; gump = gump->NextSibling()) {
            order.push_back(gump);
        }
        return order;
    };
    CreateGameAreaGump();
    Gump* world = TheGameAreaGump();
    ASSERT_NE(world, nullptr);
    auto* journal = new Gump(0, 0, nullptr, 1, 300, 300);
    // Linked before the texts are made, yet it has to stay in front of them: a new text over the
    // world goes in before the world's other texts, not at the front of the list.
    journal->Link(nullptr);
    DynamicObject* speaker = AddMobile(0x20, {100, 100, 140, 160});
    BarkGump* speech = BarkGump::Create(speaker, "hail", 0, 3, nullptr, false);
    BarkGump* systemLine = BarkGump::Create(nullptr, "welcome", 0, 3, nullptr, false);
    ASSERT_NE(speech, nullptr);
    ASSERT_NE(systemLine, nullptr);
    EXPECT_EQ(frontToBack(), (std::vector<Gump*>{journal, systemLine, speech, world}))
        << "behind the window opened before them, the newest in front of the world's texts";

    auto* bag = new Container(0x40000040, 0x0E75, 0, true);
    DynamicObject* potion = AddItem(0x40000041, {0, 0, 10, 10});
    Container::InsertChild(potion, bag, 10, 10, 0);
    auto* bagWindow = new Gump(100, 50, bag, 1, 80, 60);
    bagWindow->Link(nullptr);
    bag->window = Weak<Gump>(bagWindow);
    BarkGump* label = BarkGump::Create(potion, "potion", 0, 3, nullptr, false);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(GumpList().front, label) << "a text over a window lies over it";

    // Hovering brings the text forward only within the world's layer: speech passes systemLine but
    // stays behind journal and the bag's window.
    speech->OnMouseHover(1, 1);
    EXPECT_EQ(frontToBack(), (std::vector<Gump*>{label, bagWindow, journal, speech, systemLine, world}))
        << "a hovered text of the world comes in front of the world's other texts, not of the windows";
}

TEST_F(OverheadTexts, HoveringATextOverAMobileRedrawsItInTheHoverHue) {
    // Hue n uses entry n - 1, so the texts below, made in hue 10, read entry 9. The two entries
    // get different colours, and one pixel then tells which hue drew the text.
    HueTable()[BarkGump::HoverHue - 1].colours.fill(0x001F);
    HueTable()[9].colours.fill(0x03E0);
    DynamicObject* mobile = AddMobile(0x20, {300, 200, 340, 260});
    DynamicObject* coin = AddItem(0x40000030, {100, 100, 120, 120});
    ASSERT_FALSE(coin->IsMobile());
    struct Case {
        const char* edge;
        WorldObject* owner;
        uint16_t hovered;
    };
    const std::vector<Case> cases = {
        {"a mobile's text", mobile, 0x001F},
        {"an item's text stays", coin, 0x03E0},
    };
    for (const Case& c : cases) {
        BarkGump* text = BarkGump::Create(c.owner, "Hi", 10, 3, nullptr, false);
        ASSERT_NE(text, nullptr);
        // Fetched once and read after each event, because hovering and leaving repaint this same
        // picture.
        const Image16* picture = text->LayerPicture(0);
        EXPECT_EQ(picture->PixelAt(1, 1), 0x03E0) << c.edge;
        text->OnMouseHover(1, 1);
        EXPECT_EQ(picture->PixelAt(1, 1), c.hovered) << c.edge;
        text->OnMouseLeave();
        EXPECT_EQ(picture->PixelAt(1, 1), 0x03E0) << c.edge;
    }
}

TEST_F(OverheadTexts, ASingleClickOnACharactersTextWhileTargetingPicksTheCharacter) {
    // Static because the callback below captures nothing; each case empties it before its click.
    static std::vector<uint32_t> picked;
    TheTargeting().deliverToTargetCallback = [](WorldObject* object) {
        picked.push_back(ObjectSerial(object));
        return true;
    };
    SetBoolOption(u"NotorietyQuery", false);
    testkit::FakeClock clock;
    DynamicObject* mobile = AddMobile(0x20, {300, 200, 340, 260});
    DynamicObject* coin = AddItem(0x40000030, {100, 100, 120, 120});
    struct Case {
        const char* edge;
        WorldObject* owner;
        bool targeting;
        bool released;
        std::vector<uint32_t> picked;
    };
    const std::vector<Case> cases = {
        {"a character's text", mobile, true, true, {0x20}},
        {"no target cursor", mobile, false, true, {}},
        {"a press still held drags instead", mobile, true, false, {}},
        {"an item's text", coin, true, true, {}},
    };
    for (const Case& c : cases) {
        picked.clear();
        ThePlayerSession().TargetingActive = c.targeting;
        BarkGump* text = BarkGump::Create(c.owner, "Hi", 10, 3, nullptr, false);
        ASSERT_NE(text, nullptr);
        text->OnLButtonDown(1, 1);
        if (c.released) {
            text->OnLButtonUp(1, 1);
        }
        // A click counts as single only when no second one can follow, so this first OnIdle
        // delivers nothing and the one after the double-click time plus 1 ms does. Without a
        // release there is no click, and the list stays empty.
        text->OnIdle();
        EXPECT_TRUE(picked.empty()) << c.edge << ": not before the double-click time";
        clock.Advance(platform::TheDisplay().DoubleClickTimeMs() + 1);
        text->OnIdle();
        EXPECT_EQ(picked, c.picked) << c.edge;
    }
    ThePlayerSession().TargetingActive = false;
    // The callback is shared state and would otherwise still be in place for later tests.
    TheTargeting() = {};
}

TEST_F(OverheadTexts, ATextOverTheWorldIsCopiedAndHalfBlendedWhereAnotherCoversIt) {
    DynamicObject* mobile = AddMobile(0x20, {300, 200, 340, 260});
    BarkGump* text = BarkGump::Create(mobile, "Hi", 0, 3, nullptr, false);
    std::vector<uint16_t> world(640 * 480, 0x4210);
    Bitmap16View screen{world.data(), 640, 480, 640, PixelLayout::Rgb555};
    Painter painter(screen);
    text->Draw(painter);
    const auto at = [&](int32_t x, int32_t y) { return world[static_cast<size_t>(y) * 640 + x]; };
    EXPECT_EQ(at(text->Left(), text->Top()), GlyphColour);
    // Two characters of 6 x 10 pixels end at column 11 and row 9, so this is the last pixel of the
    // text.
    EXPECT_EQ(at(text->Left() + 11, text->Top() + 9), GlyphColour);
    EXPECT_EQ(at(text->Left() + 12, text->Top()), 0x4210) << "past the two blocks the world shows";
    EXPECT_EQ(at(text->Left(), text->Top() - 1), 0x4210);

    // A system line drawn over it lies nearer the front: the covered text blends 50 %.
    BarkGump* cover = BarkGump::Create(nullptr, "cover", 0, 3, nullptr, false);
    // Laid exactly over the first text. Only its bounds and its place in front matter: cover
    // itself is not drawn, so the blended pixel below comes from text alone.
    cover->SetBounds(text->Left(), text->Top(), cover->Width(), cover->Height());
    std::fill(world.begin(), world.end(), 0x4210);
    Painter again(screen);
    text->Draw(again);
    // 0x7BDE clears the lowest bit of each five-bit channel, so that halving the sum carries no
    // bit into the channel below. The final 1 keeps the result from being 0.
    EXPECT_EQ(at(text->Left(), text->Top()), ((0x4210 & 0x7BDE) + (GlyphColour & 0x7BDE)) >> 1 | 1);
}

TEST_F(OverheadTexts, UnicodeTextsAreOutlinedAndTheirSystemLinesSitFortyEightPixelsUp) {
    OpenInstall(true);
    LoadUnicodeFonts();
    ASSERT_TRUE(AreUnicodeFontsLoaded());
    HueTable()[52].colours.fill(0x7C00);
    UnicodeBarkGump* line = UnicodeBarkGump::Create(nullptr, u"Hi", 53, 3, nullptr, nullptr);
    ASSERT_NE(line, nullptr);
    // The height is taken from the gump itself, since it depends on the loaded font.
    EXPECT_EQ(line->Top(), 480 - 48 - line->Height());
    EXPECT_EQ(std::string(line->Language().data()), "enu") << "no language given";
    EXPECT_FALSE(line->IsAscii());
    const Image16* picture = line->LayerPicture(0);
    ASSERT_NE(picture, nullptr);
    const auto count = [&](uint16_t colour) {
        return std::count(picture->pixels.begin(), picture->pixels.end(), colour);
    };
    EXPECT_GT(count(0x7C00), 0) << "shade 30 of hue 53";
    EXPECT_GT(count(1), 0) << "the outline";
    for (int32_t x = 0; x < picture->width; ++x) {
        EXPECT_NE(picture->PixelAt(x, 0), 0x7C00) << "the outline's room stays above the text";
    }
    OverheadTextContent content;
    ASSERT_TRUE(ReadOverheadText(line, content));
    EXPECT_TRUE(content.unicode);
    EXPECT_EQ(content.unicodeText, u"Hi");

    DynamicObject* speaker = AddMobile(0x20, {300, 200, 340, 260});
    UnicodeBarkGump* speech = UnicodeBarkGump::Create(speaker, u"Guten Tag", 53, 3, "deu", nullptr);
    ASSERT_NE(speech, nullptr);
    EXPECT_EQ(std::string(speech->Language().data()), "deu");
    // The lower edge is 4 pixels below the speaker's top of 200, just as with the ASCII texts.
    EXPECT_EQ(speech->Top() + speech->Height(), 204);
    ResetUnicodeFonts();
}

// Overhead texts measure and draw in the bark font with a text state of their own: an odd default
// state (the windows' one) neither shapes them nor is changed by them.
TEST_F(OverheadTexts, UnicodeTextsNeitherReadNorChangeTheDefaultTextState) {
    OpenInstall(true);
    ASSERT_TRUE(AreUnicodeFontsLoaded());
    HueTable()[52].colours.fill(0x7C00);
    // Made before the default state is changed, as the reference for size and pixels.
    UnicodeBarkGump* plain = UnicodeBarkGump::Create(nullptr, u"Hi there", 53, 3, nullptr, nullptr);
    ASSERT_NE(plain, nullptr);
    PushTextStyle(TextStyleBold | TextStyleItalic | TextStyleUnderline);
    SetUnicodeSpaceWidth(2);
    SetUnicodeSoftEdge(true);
    SetUnicodeColourCodes(true);
    // Copied, so that a change made by the next Create would show in the comparison.
    const UnicodeTextState odd = TheUnicodeTextState();
    UnicodeBarkGump* styled = UnicodeBarkGump::Create(nullptr, u"Hi there", 53, 3, nullptr, nullptr);
    ASSERT_NE(styled, nullptr);
    EXPECT_EQ(TheUnicodeTextState(), odd);
    EXPECT_EQ(styled->Width(), plain->Width());
    EXPECT_EQ(styled->Height(), plain->Height());
    const Image16* expected = plain->LayerPicture(0);
    const Image16* picture = styled->LayerPicture(0);
    ASSERT_NE(expected, nullptr);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->pixels, expected->pixels);
    ResetUnicodeFonts();
}

TEST(TextOutline, ZeroNeighboursOfInnerPixelsTakeTheColourOnce) {
    // 5 x 5 with one inner pixel and one border pixel.
    std::vector<uint16_t> pixels(25, 0);
    pixels[2 * 5 + 2] = 0x7FFF;
    pixels[0] = 0x7FFF;
    // Index 12, the centre, has eight neighbours of 0, and they become 1. The pixel at index 0
    // lies on the border and is passed over, so indices 1 and 5 stay 0. The new 1s are not
    // outlined in turn, or the colour would spread on to the border.
    DrawTextOutline(pixels.data(), 5, 5, 1);
    const std::vector<uint16_t> expected = {
        0x7FFF, 0, 0,      0, 0, //
        0,      1, 1,      1, 0, //
        0,      1, 0x7FFF, 1, 0, //
        0,      1, 1,      1, 0, //
        0,      0, 0,      0, 0,
    };
    EXPECT_EQ(pixels, expected) << "border pixels are not outlined, outline pixels not again";
}

TEST_F(OverheadTexts, TheDeathNoticeIsASystemLineInTheMiddleOfTheView) {
    ShowDeathNotice();
    auto* notice = gump_cast<BarkGump>(GumpList().front);
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->OwnerObject(), nullptr);
    // An empty text could pass the centring checks below without showing anything.
    EXPECT_GT(notice->Width(), 0);
    // The halves are rounded down separately: a 35-pixel text in a 640-pixel view starts at 320 -
    // 17 = 303, while (640 - 35) / 2 would give 302.
    EXPECT_EQ(notice->Left(), GetViewWidth() / 2 - notice->Width() / 2);
    EXPECT_EQ(notice->Top(), GetViewHeight() / 2 - notice->Height() / 2);
}

} // namespace
