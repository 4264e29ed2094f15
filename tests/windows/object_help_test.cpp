/*
 * The tests open the object help window and check its layout, its replacement by a newer one,
 * dragging, scrolling and the language check that sets its default. OpenObjectHelpGump creates the
 * window, ObjectHelpGump hands back the current one, and the tests then call its mouse and scroll
 * handlers directly. The popup help settings, the remembered position and the language check
 * outlast a single window, so the tests set or reset them where the result depends on them.
 */
#include "tests/windows/window_text_fixture.h"

#include "resources/gump_art.h"
#include "resources/localisation.h"
#include "settings/option_values.h"
#include "settings/popup_help_settings.h"
#include "testkit/file_bytes.h"
#include "ui/panel_border.h"
#include "ui/panel_scroll_bar.h"
#include "ui/text_list_panel.h"
#include "ui/text_list_panel_style.h"
#include "windows/help/object_help.h"
#include "windows/help/object_help_window.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The popup help settings are global, so they are set to their defaults both before and after each
// test.
class ObjectHelp : public WindowTextFixture {
  protected:
    void SetUp() override {
        WindowTextFixture::SetUp();
        OpenInstall(true);
        ThePopupHelpSettings() = PopupHelpSettings();
    }
    void TearDown() override {
        ShutdownLocalisation();
        ThePopupHelpSettings() = PopupHelpSettings();
        WindowTextFixture::TearDown();
    }
    // Looks the window up on each call, since opening another one replaces it. The result is null
    // when none is open.
    static ObjectHelpWindow* Shown() { return dynamic_cast<ObjectHelpWindow*>(ObjectHelpGump()); }
    // Reads the size from the installed art, so the layout checks follow the files instead of
    // fixed numbers. A failed lookup marks the test as failed but lets it run on.
    static Size ArtSize(int32_t art) {
        Size size;
        EXPECT_TRUE(GetGumpArtSize(art, &size.width, &size.height)) << art;
        return size;
    }
};

TEST_F(ObjectHelp, TheTextSitsBetweenTheEdgesBesideTheScrollBar) {
    OpenObjectHelpGump(200, 150, u"A sturdy chest.");
    ObjectHelpWindow* window = Shown();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(GumpList().front, window);
    EXPECT_EQ(window->Left(), 200);
    EXPECT_EQ(window->Top(), 150);
    EXPECT_EQ(window->Width(), 160);
    EXPECT_EQ(window->Height(), 100);
    EXPECT_FALSE(window->UsesTransparency());

    const int32_t h0 = ArtSize(2700).height;
    const int32_t w1 = ArtSize(2701).width;
    const int32_t w2 = ArtSize(252).width;
    const TextListPanel* list = window->List();
    // The scroll bar stands on the left, between the side edge and the text. With a side of 5 and
    // a bar of 15, the list would start at 20 and be 160 - 10 - 15 = 135 wide.
    EXPECT_EQ(list->Left(), w1 + w2);
    EXPECT_EQ(list->Top(), h0);
    EXPECT_EQ(list->Width(), 160 - 2 * w1 - w2);
    EXPECT_EQ(list->Height(), 100 - 2 * h0);
    EXPECT_EQ(window->ScrollBar()->Left(), w1);
    EXPECT_EQ(window->ScrollBar()->Top(), h0);
    ASSERT_EQ(list->LineCount(), 1);
    EXPECT_EQ(list->Lines()[0].text, u"A sturdy chest.");
    EXPECT_EQ(list->Lines()[0].colour, TheOptionValues().popupHelpTextColor);
    // The style is global to text list panels, so the flag has to be off again once the help
    // window has laid out its text.
    EXPECT_FALSE(TheTextListPanelStyle().drawingObjectHelp);

    struct Edge {
        const char* which;
        int32_t x, y, width, height;
    };
    // Collects the borders in whatever order the children come. With the counts equal and each
    // expected rectangle found, there can be no surplus or doubled border.
    std::vector<Edge> edges;
    for (Gump* child = window->FirstChild(); child != nullptr; child = child->NextSibling()) {
        if (dynamic_cast<PanelBorder*>(child) != nullptr) {
            edges.push_back({"", child->Left(), child->Top(), child->Width(), child->Height()});
        }
    }
    const std::vector<Edge> expected = {
        {"top", 0, 0, 160, h0},
        {"bottom", 0, 100 - h0, 160, h0},
        {"left", 0, h0, w1, 100 - 2 * h0},
        {"right", 160 - w1, h0, w1, 100 - 2 * h0},
    };
    ASSERT_EQ(edges.size(), expected.size());
    for (const Edge& want : expected) {
        bool found = false;
        for (const Edge& got : edges) {
            found = found || (got.x == want.x && got.y == want.y && got.width == want.width &&
                              got.height == want.height);
        }
        EXPECT_TRUE(found) << want.which;
    }

    // The points are relative to the window, which itself stands at 200, 150. Valid x values run
    // from 0 to 159, so 160 is the first one outside.
    EXPECT_TRUE(window->HitTest(80, 1)) << "on the top edge";
    EXPECT_FALSE(window->HitTest(-1, 50));
    EXPECT_FALSE(window->HitTest(160, 50));
}

TEST_F(ObjectHelp, OnlyOneWindowAtATimeAndClosingForgetsIt) {
    OpenObjectHelpGump(10, 10, u"first");
    // Kept for comparing addresses only. Opening the second window may destroy the first, so the
    // pointer must not be followed after that.
    Gump* first = ObjectHelpGump();
    OpenObjectHelpGump(20, 20, u"second");
    ASSERT_NE(Shown(), nullptr);
    EXPECT_NE(ObjectHelpGump(), first);
    EXPECT_EQ(Shown()->List()->Lines()[0].text, u"second");
    Shown()->Close();
    // The window is forgotten at Close, before the closed gumps are flushed.
    EXPECT_EQ(ObjectHelpGump(), nullptr);
    FlushClosedGumps();
    // Deleting with no window open must do nothing.
    DeleteObjectHelpGump();
    EXPECT_EQ(GumpList().front, nullptr);
}

TEST_F(ObjectHelp, DraggingMovesOnTheScreenAndAStickyWindowReopensThere) {
    OpenObjectHelpGump(100, 100, u"drag me");
    ObjectHelpWindow* window = Shown();
    ASSERT_NE(window, nullptr);
    window->OnMouseDrag(30, 30);
    EXPECT_EQ(window->Left(), 100) << "no press, no drag";
    window->OnLButtonDown(5, 5);
    // The press at 5, 5 is the point held. Dragging to 25, 15 shifts the window by 20 and 10, from
    // 100, 100 to 120, 110.
    window->OnMouseDrag(25, 15);
    EXPECT_EQ(window->Left(), 120);
    EXPECT_EQ(window->Top(), 110);
    EXPECT_EQ(RememberedObjectHelpPosition().x, 120);
    EXPECT_EQ(RememberedObjectHelpPosition().y, 110);
    window->OnMouseDrag(-1000, -1000);
    // At least 50 of the window stays visible in each direction, so its left may go down to 50 -
    // 160 = -110 and its top to 50 - 100 = -50.
    EXPECT_EQ(window->Left(), 50 - 160) << "a corner stays on the screen";
    EXPECT_EQ(window->Top(), 50 - 100);
    // Drag points are relative to the window's present place. From -110 the x is 5 + 300 + 110 =
    // 415, which is 410 past the held point and brings the left to 300.
    window->OnMouseDrag(5 + 300 - window->Left(), 5 + 200 - window->Top());
    window->OnLButtonUp(0, 0);
    window->OnMouseDrag(50, 50);
    EXPECT_EQ(window->Left(), 300) << "the release ends the drag";
    EXPECT_EQ(window->Top(), 200);

    ThePopupHelpSettings().sticky = true;
    // With sticky set, the remembered 300, 200 wins over the position passed in. Without it, the
    // passed position counts again.
    OpenObjectHelpGump(7, 9, u"again");
    EXPECT_EQ(Shown()->Left(), 300);
    EXPECT_EQ(Shown()->Top(), 200);
    ThePopupHelpSettings().sticky = false;
    OpenObjectHelpGump(7, 9, u"again");
    EXPECT_EQ(Shown()->Left(), 7);
    EXPECT_EQ(Shown()->Top(), 9);
}

TEST_F(ObjectHelp, ALongTextScrollsByTheBarInTheHelpFont) {
    std::u16string text;
    // The text has no line breaks, so it is one line of 300 characters, and its height comes from
    // wrapping alone.
    for (int word = 0; word < 60; ++word) {
        text += u"word ";
    }
    OpenObjectHelpGump(0, 0, text.c_str());
    ObjectHelpWindow* window = Shown();
    ASSERT_NE(window, nullptr);
    TextListPanel* list = window->List();
    ASSERT_GT(list->ScrollRange(), 0) << "the wrapped line is taller than the list";
    EXPECT_EQ(list->ScrollPosition(), 0);
    // The first argument gives the direction: 1 scrolls down and 0 scrolls back up.
    window->OnScrollBarStep(1, nullptr);
    const int32_t afterStep = list->ScrollPosition();
    EXPECT_GT(afterStep, 0);
    EXPECT_FALSE(TheTextListPanelStyle().drawingObjectHelp);
    window->OnScrollBarStep(0, nullptr);
    EXPECT_EQ(list->ScrollPosition(), 0);
    // The two arguments act as a position out of a maximum, so 1 of 1 is the end of the scroll
    // range and 0 of 1 its start.
    window->OnScrollBarMoved(1, 1, nullptr);
    EXPECT_EQ(list->ScrollPosition(), list->ScrollRange());
    window->OnScrollBarMoved(0, 1, nullptr);
    EXPECT_EQ(list->ScrollPosition(), 0);
}

TEST_F(ObjectHelp, TheClientLanguageDecidesTheDefaultOnce) {
    // With keyGiven set, the user's own choice in before survives. Otherwise the language decides:
    // off for the english client, on for the german one.
    struct Case {
        const char* edge;
        const char* preferences;
        bool keyGiven;
        bool before;
        bool expected;
    };
    const std::vector<Case> cases = {
        {"english client", "", false, true, false},
        {"english client, option named", "", true, true, true},
        {"german client", "UserLanguageCodeString=deu\r\n", false, false, true},
        {"german client, option named off", "UserLanguageCodeString=deu\r\n", true, false, false},
    };
    for (const Case& c : cases) {
        testkit::WriteText(InstallFolder() / "qx.cfg", c.preferences);
        // Localisation is shut down and the check reset after the file is rewritten, so that each
        // row is judged by its own preferences.
        ShutdownLocalisation();
        ResetClientLanguageCheck();
        ThePopupHelpSettings().keyGiven = c.keyGiven;
        ThePopupHelpSettings().enabled = c.before;
        CheckClientLanguage();
        EXPECT_EQ(ThePopupHelpSettings().enabled, c.expected) << c.edge;
        // Flips the setting against the first result. If the second check decided again, it would
        // turn the value back to c.expected.
        ThePopupHelpSettings().enabled = !c.expected;
        CheckClientLanguage();
        EXPECT_EQ(ThePopupHelpSettings().enabled, !c.expected) << c.edge << ": only the first check decides";
    }
}

} // namespace
