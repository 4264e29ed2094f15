#include "tests/windows/window_text_fixture.h"

#include "core/stub_trace.h"
#include "resources/gump_art.h"
#include "resources/localisation.h"
#include "ui/button.h"
#include "ui/gump_manager.h"
#include "ui/html_link_hooks.h"
#include "ui/html_view.h"
#include "ui/input_control.h"
#include "windows/context_help_gump.h"
#include "windows/game_window_services.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

class ContextHelp : public WindowTextFixture {
  protected:
    void SetUp() override {
        WindowTextFixture::SetUp();
        OpenInstall(true);
        StubCalls().clear();
    }
    void TearDown() override {
        TheUiHtmlLinkHooks() = {};
        ShutdownLocalisation();
        WindowTextFixture::TearDown();
    }
    static int32_t ArtWidth(int32_t art) {
        int32_t width = 0, height = 0;
        return GetGumpArtSize(art, &width, &height) ? width : 0;
    }
    static bool Called(const std::string& call) {
        return std::find(StubCalls().begin(), StubCalls().end(), call) != StubCalls().end();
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

    const int32_t art = 4 * ArtWidth(2445) + 84 < 400 ? 2445 : 2443;
    const int32_t width = ArtWidth(art);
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
    EXPECT_TRUE(Called("Help::RenderCurrentPage"));
    EXPECT_EQ(window->View()->Document()->linkColour, 31);
}

TEST_F(ContextHelp, ARightClickClosesOnlyAnUnpinnedWindow) {
    auto* window = new ContextHelpGump();
    window->SetPinned(true);
    window->OnRButtonUp(5, 5);
    EXPECT_TRUE(IsValidObject(window));
    window->SetPinned(false);
    window->OnRButtonUp(5, 5);
    EXPECT_TRUE(window->IsClosed());
}

TEST_F(ContextHelp, DraggingMovesAMovableWindowOnly) {
    auto* window = new ContextHelpGump();
    window->OnLButtonDown(10, 10);
    window->OnMouseDrag(40, 25);
    EXPECT_EQ(window->Left(), 120 + 30);
    EXPECT_EQ(window->Top(), 90 + 15);
    window->OnLButtonUp(40, 25);
    window->OnMouseDrag(80, 80);
    EXPECT_EQ(window->Left(), 150) << "no drag after the release";

    window->SetMovable(false);
    window->OnLButtonDown(10, 10);
    window->OnMouseDrag(60, 60);
    EXPECT_EQ(window->Left(), 150);
    EXPECT_EQ(window->Top(), 105);
}

TEST_F(ContextHelp, SearchOpensAnEntryThenSearchesForItsText) {
    for (const bool byEnter : {false, true}) {
        SCOPED_TRACE(byEnter ? "second press by Enter" : "second press by the button");
        StubCalls().clear();
        auto* window = new ContextHelpGump();
        window->OnCommand(ContextHelpGump::Search);
        UnicodeInputControl* entry = window->SearchEntry();
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->Parent(), window);
        EXPECT_EQ(entry->Maximum(), 80);
        EXPECT_EQ(entry->Top(), 258);
        for (int32_t command = 0; command < 3; ++command) {
            EXPECT_FALSE(window->NavigationButton(command)->IsVisible()) << command;
        }
        EXPECT_TRUE(window->NavigationButton(ContextHelpGump::Search)->IsVisible());
        EXPECT_EQ(KeyboardFocusGump(), entry);

        entry->SetText(u"boats");
        if (byEnter) {
            window->OnEnter();
        } else {
            window->OnCommand(ContextHelpGump::Search);
        }
        EXPECT_EQ(window->SearchEntry(), nullptr);
        EXPECT_TRUE(Called("Help::PushPage 3 0"));
        EXPECT_TRUE(Called("Help::RenderCurrentPage"));
        for (int32_t command = 0; command < 3; ++command) {
            EXPECT_TRUE(window->NavigationButton(command)->IsVisible()) << command;
        }
        window->Close();
    }
}

TEST_F(ContextHelp, TheButtonsDriveTheHelpHistory) {
    struct Case {
        int32_t command;
        const char* call;
    };
    const Case cases[] = {
        {ContextHelpGump::Back, "Help::GoBack"},
        {ContextHelpGump::Index, "Help::PushPage 0 0"},
        {ContextHelpGump::TopicsViewed, "Help::BuildTopicsViewedPage"},
    };
    auto* window = new ContextHelpGump();
    for (const Case& c : cases) {
        StubCalls().clear();
        window->OnCommand(c.command);
        EXPECT_TRUE(Called(c.call)) << c.call;
    }
}

TEST_F(ContextHelp, LinksPushTheirPagesAndOthersDoNothing) {
    struct Case {
        const char16_t* link;
        const char* call; // nullptr: no page is pushed
    };
    const Case cases[] = {
        {u"?RelatedTopics12", "Help::PushPage 2 12"},
        {u"?relatedtopics7", "Help::PushPage 2 7"},
        {u"?Index", "Help::PushPage 0 0"},
        {u"?INDEXES", "Help::PushPage 0 0"},
        {u"?42", "Help::PushPage 1 42"},
        {u"?abc", nullptr},
        {u"?0", nullptr},
        {u"?", nullptr},
    };
    InstallContextHelpHooks();
    new ContextHelpGump();
    for (const Case& c : cases) {
        StubCalls().clear();
        HelpLinkClicked(c.link);
        const bool pushed = std::any_of(StubCalls().begin(), StubCalls().end(), [](const std::string& call) {
            return call.rfind("Help::PushPage", 0) == 0;
        });
        if (c.call == nullptr) {
            EXPECT_FALSE(pushed);
        } else {
            EXPECT_TRUE(Called(c.call)) << c.call;
            EXPECT_TRUE(Called("Help::RenderCurrentPage")) << c.call;
        }
    }
}

} // namespace
