/*
 * Checks the context help window against the shared help state it displays. The fixture loads a
 * small set of texts and two topics, and resets the current page to the index before each test.
 * Tests then send commands, links, drags and key presses to the window and compare two things: the
 * newest entry of the help history and the text the window shows. Both must follow each
 * navigation, except for the recent topics list, which changes the text but not the history.
 */
#include "tests/windows/window_text_fixture.h"

#include "resources/cliloc.h"
#include "resources/gump_art.h"
#include "resources/localisation.h"
#include "resources/unicode_font.h"
#include "testkit/cliloc_writer.h"
#include "ui/button.h"
#include "ui/gump_manager.h"
#include "ui/html_view.h"
#include "ui/input_control.h"
#include "ui/link_destinations.h"
#include "ui/mouse_capture.h"
#include "windows/desktop/game_window_services.h"
#include "windows/help/context_help_gump.h"
#include "windows/help/help_pages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

class ContextHelp : public WindowTextFixture {
  protected:
    void SetUp() override {
        WindowTextFixture::SetUp();
        OpenInstall(true);
        // Each topic takes three consecutive texts: 500 and 510 appear as link titles, and 511 is
        // what the search test finds. The records must be loaded before a page is built, since
        // topics hold only the text numbers.
        MegaCliloc::AddRecords(testkit::EncodeCliloc({{500, "Boats"},
                                                      {501, "sail oar"},
                                                      {502, "Rowing."},
                                                      {510, "Maps"},
                                                      {511, "chart"},
                                                      {512, "Reading."},
                                                      {3010011, "Nothing found."}}));
        HelpTopicMap topics;
        // Topic 12 names 42 as related, while 42 names none.
        topics[12] = HelpTopic{500, 501, 502, true, {42}};
        topics[42] = HelpTopic{510, 511, 512, true, {}};
        Help::SetTopics(topics);
        Help::NavigateTo(IndexPage, 0, {});
        // Cleared last, so that calls recorded during set-up do not count towards a test.
        StubCalls().clear();
    }
    void TearDown() override {
        MegaCliloc::Clear();
        ShutdownLocalisation();
        WindowTextFixture::TearDown();
    }
    // Gives 0 when the art's size cannot be read, so a caller has to allow for a zero width.
    static int32_t ArtWidth(int32_t art) {
        int32_t width = 0, height = 0;
        return GetGumpArtSize(art, &width, &height) ? width : 0;
    }
    static std::u16string Shown(const ContextHelpGump* window) { return window->PageText(); }
    // Looks only at the front of the history, where the latest page sits. Older entries therefore
    // do not affect the result, and an empty history gives false instead of reading a missing
    // front element.
    static bool Newest(int32_t kind, int32_t topic) {
        return !Help::History().empty() && Help::History().front().kind == kind &&
               Help::History().front().topic == topic;
    }
};

TEST_F(ContextHelp, TheWindowIsCentredWithItsViewAndFourButtons) {
    auto* window = new ContextHelpGump();
    EXPECT_EQ(GumpList().front, window);
    EXPECT_EQ(FindContextHelpGump(), window);
    EXPECT_EQ(window->Left(), (640 - 400) / 2);
    EXPECT_EQ(window->Top(), (480 - 300) / 2);
    EXPECT_EQ(window->Width(), 400);
    EXPECT_EQ(window->Height(), 300);
    EXPECT_EQ(window->LayerCount(), 2);
    EXPECT_STREQ(window->GetName(), "Context Help");

    const HtmlView* view = window->View();
    EXPECT_EQ(view->Parent(), window);
    EXPECT_EQ(view->Left(), 20);
    EXPECT_EQ(view->Top(), 42);
    EXPECT_EQ(view->Width(), 362);
    EXPECT_EQ(view->Height(), 216);
    EXPECT_EQ(view->Style(), 0x2002u);

    // The wider layout is used only if four buttons plus 84 pixels stay under 400, which means an
    // art width of at most 78; at 79 the sum is exactly 400 and 2443 is taken.
    const int32_t art = 4 * ArtWidth(2445) + 84 < 400 ? 2445 : 2443;
    const int32_t width = ArtWidth(art);
    // The gap is computed in integers, so it rounds towards zero. For a width of 60, (79 - 60) * 4
    // / 3 is 25 and the step is 85, giving positions 42, 127, 212 and 297. The last formula, 3 *
    // (step + 14), equals 42 + 3 * step, so all four buttons are evenly spaced.
    const int32_t step = (79 - width) * 4 / 3 + width;
    const int32_t expectedX[] = {42, 42 + step, 42 + 2 * step, 3 * (step + 14)};
    for (int32_t command = 0; command < 4; ++command) {
        const TextButton* button = window->NavigationButton(command);
        ASSERT_NE(button, nullptr) << command;
        EXPECT_EQ(button->Left(), expectedX[command]) << command;
        EXPECT_EQ(button->Top(), 260) << command;
        EXPECT_EQ(button->ArtId(), art) << command;
    }
    EXPECT_NE(window->LayerPicture(0)->PixelAt(0, 0), 0) << "the frame covers the corner";

    // Creating a second window destroys the first, so the old pointer may only be passed to the
    // validity check from here on.
    auto* second = new ContextHelpGump();
    EXPECT_FALSE(IsValidObject(window)) << "one window at a time";
    EXPECT_EQ(ContextHelpGump::Current(), second);
    second->Close();
    EXPECT_EQ(ContextHelpGump::Current(), nullptr);
}

TEST_F(ContextHelp, OpeningShowsTheHelpIndexsCurrentPage) {
    CreateContextHelpGump();
    ContextHelpGump* window = ContextHelpGump::Current();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(Shown(window), Help::BuildIndexPage());
    EXPECT_NE(Shown(window).find(u">Boats</A>"), std::u16string::npos);
    EXPECT_EQ(window->View()->Document()->linkColour, 31);
}

TEST_F(ContextHelp, ARightClickClosesOnlyAnUnpinnedWindow) {
    auto* window = new ContextHelpGump();
    window->SetPinned(true);
    // The same click is sent twice, with only the pinned state changed in between, so the pin
    // alone decides whether the window closes.
    window->OnRButtonUp(5, 5);
    EXPECT_TRUE(IsValidObject(window));
    window->SetPinned(false);
    window->OnRButtonUp(5, 5);
    EXPECT_TRUE(window->IsClosed());
}

TEST_F(ContextHelp, DraggingMovesAMovableWindowOnly) {
    auto* window = new ContextHelpGump();
    // Capture is set by hand because the window's handler is called directly; the release below
    // must then clear it.
    SetMouseCapture(window);
    window->OnLButtonDown(10, 10);
    // The window moves by the distance from the press point: from (10, 10) to (40, 25) is 30 right
    // and 15 down, added to the centred position of 120, 90.
    window->OnMouseDrag(40, 25);
    EXPECT_EQ(window->Left(), 120 + 30);
    EXPECT_EQ(window->Top(), 90 + 15);
    window->OnLButtonUp(40, 25);
    EXPECT_EQ(MouseCaptureGump(), nullptr) << "the release gives the pointer back";
    window->OnMouseDrag(80, 80);
    EXPECT_EQ(window->Left(), 150) << "no drag after the release";

    // With moving switched off, the same press and drag must leave the window at 150, 105, where
    // the first drag put it.
    window->SetMovable(false);
    window->OnLButtonDown(10, 10);
    window->OnMouseDrag(60, 60);
    EXPECT_EQ(window->Left(), 150);
    EXPECT_EQ(window->Top(), 105);
}

TEST_F(ContextHelp, SearchOpensAnEntryThenSearchesForItsText) {
    // The search command has two meanings: the first press opens the entry, the next one runs the
    // search. Enter must act like that second press, so both routes go through the same checks.
    for (const bool byEnter : {false, true}) {
        SCOPED_TRACE(byEnter ? "second press by Enter" : "second press by the button");
        auto* window = new ContextHelpGump();
        window->OnCommand(ContextHelpGump::Search);
        UnicodeInputControl* entry = window->SearchEntry();
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->Parent(), window);
        EXPECT_EQ(entry->Maximum(), 80);
        EXPECT_EQ(entry->Top(), 258);
        // Commands 0 to 2 give up their place to the entry while it is open, and the search button
        // stays because it has to submit the text.
        for (int32_t command = 0; command < 3; ++command) {
            EXPECT_FALSE(window->NavigationButton(command)->IsVisible()) << command;
        }
        EXPECT_TRUE(window->NavigationButton(ContextHelpGump::Search)->IsVisible());
        EXPECT_EQ(KeyboardFocusGump(), entry);

        // Typed in capitals although the stored word is "chart", so the match must ignore case.
        // The history still keeps the text as it was typed.
        entry->SetText(u"CHART");
        if (byEnter) {
            window->OnEnter();
        } else {
            window->OnCommand(ContextHelpGump::Search);
        }
        EXPECT_EQ(window->SearchEntry(), nullptr);
        EXPECT_TRUE(Newest(SearchResultsPage, 0));
        EXPECT_EQ(Help::History().front().text, u"CHART");
        EXPECT_EQ(Shown(window), u"<A HREF=\"?42\">Maps</A><BR>");
        for (int32_t command = 0; command < 3; ++command) {
            EXPECT_TRUE(window->NavigationButton(command)->IsVisible()) << command;
        }
        // Closed so that the second pass starts with a fresh window and no entry left open.
        window->Close();
    }
}

// With the demo's art and fonts the search field holds a line of text left of the search button, and
// the buttons hold the demo's longest label, "Topics Read", whole.
TEST_F(ContextHelp, TheSearchFieldHoldsALineAndTheButtonsTheirLabels) {
    LoadUnicodeFonts();
    auto* window = new ContextHelpGump();
    const TextButton* search = window->NavigationButton(ContextHelpGump::Search);
    // The font is chosen before measuring, because the width depends on the current font.
    SetUnicodeFont(1);
    const int32_t label = UnicodeTextWidth(u"Topics Read");
    EXPECT_GT(label, 0);
    EXPECT_LE(label, search->Width());
    window->OnCommand(ContextHelpGump::Search);
    const UnicodeInputControl* entry = window->SearchEntry();
    ASSERT_NE(entry, nullptr);
    EXPECT_GE(entry->Width(), 200);
    EXPECT_GE(entry->Height(), 16) << "a line of the Unicode font";
    EXPECT_LE(entry->Left() + entry->Width(), search->Left());
    EXPECT_GE(entry->Left(), 20);
    window->Close();
}

TEST_F(ContextHelp, TheButtonsDriveTheHelpHistory) {
    auto* window = new ContextHelpGump();
    // These calls change the history directly, leaving index, 42, 12 from oldest to newest. Back
    // then removes 12 from the front, so 42 becomes current again, yet 12 still appears among the
    // topics viewed.
    Help::NavigateTo(TopicPage, 42, {});
    Help::NavigateTo(TopicPage, 12, {});
    window->OnCommand(ContextHelpGump::Back);
    EXPECT_TRUE(Newest(TopicPage, 42));
    EXPECT_EQ(Shown(window), Help::BuildTopicPage(42));
    window->OnCommand(ContextHelpGump::TopicsViewed);
    EXPECT_EQ(Shown(window), u"<A HREF=\"?12\">Boats</A><BR><A HREF=\"?42\">Maps</A><BR>");
    EXPECT_TRUE(Newest(TopicPage, 42)) << "the recent topics are no page of the history";
    window->OnCommand(ContextHelpGump::Index);
    EXPECT_TRUE(Newest(IndexPage, 0));
    EXPECT_EQ(Shown(window), Help::BuildIndexPage());
}

TEST_F(ContextHelp, LinksPushTheirPagesAndOthersDoNothing) {
    struct Case {
        const char16_t* link;
        int32_t kind, topic; // kind -1: no page is pushed
    };
    // Names are matched without regard to case, and "?INDEXES" shows that the index link needs
    // only to begin with the word. Topic 7 is not among the fixture's topics, yet its related page
    // is still pushed. Text that is not a number, zero and a bare question mark push nothing.
    const Case cases[] = {
        {u"?RelatedTopics12", RelatedTopicsPage, 12},
        {u"?relatedtopics7", RelatedTopicsPage, 7},
        {u"?Index", IndexPage, 0},
        {u"?INDEXES", IndexPage, 0},
        {u"?42", TopicPage, 42},
        {u"?abc", -1, 0},
        {u"?0", -1, 0},
        {u"?", -1, 0},
    };
    // The hooks connect a clicked link to the help window, so they must be in place before
    // HelpLinkClicked is called.
    InstallContextHelpHooks();
    auto* window = new ContextHelpGump();
    for (const Case& c : cases) {
        // Taken before the click, so a rejected link can be shown to leave the history at the same
        // length.
        const size_t pages = Help::History().size();
        HelpLinkClicked(c.link);
        if (c.kind < 0) {
            EXPECT_EQ(Help::History().size(), pages);
        } else {
            EXPECT_TRUE(Newest(c.kind, c.topic));
            EXPECT_EQ(Shown(window), Help::RenderCurrentPage());
        }
    }
}

} // namespace
