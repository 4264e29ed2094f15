/*
 * Exercises operations on the shared window list: closing windows by group, remembering positions
 * by type, clamping to the screen, cascading new containers and animating. The window linked last
 * stands at the front, so expected names read in reverse order of opening. The list and the
 * position table keep their contents between steps, which is why the group test empties the list
 * after a case and the position test builds on what it stored before.
 */
#include "core/missing_resources.h"
#include "settings/option_values.h"
#include "testkit/display_geometry_setup.h"
#include "tests/ui/gump_fixture.h"
#include "ui/close_groups.h"
#include "ui/gump_hit_test.h"
#include "ui/gump_positions.h"
#include "ui/gump_updates.h"

namespace {

using uitest::GumpTest;
using uitest::TestGump;
using uitest::WindowNamesFrontToBack;

TEST_F(GumpTest, CloseGroupsCloseOnlyTheWindowsTheyName) {
    struct Case {
        const char* what;
        void (*close)();
        std::vector<std::string> left;
    };
    // Plain carries no mark, so it goes where marks spare a window and stays where house design
    // closes by mark. Waiting has no mark either and is saved by its refusal of close-all.
    const Case cases[] = {
        {"close all spares what refuses it", CloseAllGumps, {"waiting", "world"}},
        {"the death packet also spares the journal, skills, radar, paperdoll and properties",
         CloseGumpsOnServerRequest,
         {"waiting", "journal", "skills", "radar", "paperdoll", "properties", "world"}},
        {"house design closes the container, paperdoll, skills and status only",
         CloseGumpsForHouseDesign,
         {"waiting", "journal", "radar", "properties", "plain", "world"}},
        {"transient closes everything but the world view", CloseTransientGumps, {"world"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each stand-in carries the groups its window's class joins.
        Open("world", 0, 0, 640, 480)->MarkAs(GumpKind::KeptByTransientClose);
        Open("plain", 0, 0, 10, 10);
        Open("container", 0, 0, 10, 10)->MarkAs(GumpKind::ClosedForHouseDesign);
        Open("status", 0, 0, 10, 10)->MarkAs(GumpKind::ClosedForHouseDesign);
        Open("properties", 0, 0, 10, 10)->MarkAs(GumpKind::KeptByServerClose);
        TestGump* paperdoll = Open("paperdoll", 0, 0, 10, 10);
        paperdoll->MarkAs(GumpKind::KeptByServerClose);
        paperdoll->MarkAs(GumpKind::ClosedForHouseDesign);
        Open("radar", 0, 0, 10, 10)->MarkAs(GumpKind::KeptByServerClose);
        TestGump* skills = Open("skills", 0, 0, 10, 10);
        skills->MarkAs(GumpKind::KeptByServerClose);
        skills->MarkAs(GumpKind::ClosedForHouseDesign);
        Open("journal", 0, 0, 10, 10)->MarkAs(GumpKind::KeptByServerClose);
        TestGump* waiting = Open("waiting", 0, 0, 10, 10);
        waiting->KeepOnCloseAll();
        // The world view refuses close-all as its class does.
        static_cast<TestGump*>(GumpList().back)->KeepOnCloseAll();
        c.close();
        EXPECT_EQ(WindowNamesFrontToBack(), c.left);
        // Close on a single window works even if it refuses close-all, so this empties the list
        // before the next case. Close must take the window off the front, or the loop would not
        // end.
        while (Gump* gump = GumpList().front) {
            gump->Close();
        }
    }
}

TEST_F(GumpTest, RememberedPositionsFollowTheSharedAlias) {
    int32_t x = 0, y = 0;
    GetRememberedGumpPosition(7, x, y);
    EXPECT_EQ(TestGump::Point(x, y), "-1,-1");
    // Types 7 and 8 now share entry 100, so what is stored through one is read through the other.
    // The -1,-1 above means that nothing is stored.
    SetGumpPositionAlias(7, 100);
    SetGumpPositionAlias(8, 100);
    RememberGumpPosition(7, 30, 40);
    GetRememberedGumpPosition(8, x, y);
    EXPECT_EQ(TestGump::Point(x, y), "30,40") << "a type sharing the alias opens where the other was dragged";
    RememberGumpPosition(8, 50, 60);
    GetRememberedGumpPosition(7, x, y);
    EXPECT_EQ(TestGump::Point(x, y), "50,60") << "storing again replaces";
    RememberGumpPosition(9, 1, 2);
    GetRememberedGumpPosition(9, x, y);
    EXPECT_EQ(TestGump::Point(x, y), "1,2") << "a type without an alias stands for itself";
    ClearGumpPositionMemory();
    GetRememberedGumpPosition(8, x, y);
    EXPECT_EQ(TestGump::Point(x, y), "-1,-1");
    // With the aliases gone, 8 stores under itself and 7 finds nothing; had the alias survived, 7
    // would read 3,4.
    RememberGumpPosition(8, 3, 4);
    GetRememberedGumpPosition(7, x, y);
    EXPECT_EQ(TestGump::Point(x, y), "-1,-1") << "the aliases went too";
}

TEST_F(GumpTest, ClampToScreenUsesTheFixedSizesOfSomeKinds) {
    testkit::SetDisplayGeometry({640, 480});
    struct Case {
        const char* what;
        GumpKind kind;
        int32_t x, y, expectedX, expectedY;
    };
    // The limit is the screen size less the window size: 640 - 500 = 140 and 480 - 400 = 80. The
    // test window itself is 20 x 20, which counts only for item properties: 640 - 20 = 620.
    const Case cases[] = {
        {"options: 500 x 400", GumpKind::OptionsGump, 600, 450, 140, 80},
        {"party: 500 x 400", GumpKind::PartyGump, 600, 450, 140, 80},
        {"hue control: 290 x 170", GumpKind::HueControl, 600, 450, 350, 310},
        {"chat: 300 x 200", GumpKind::ChatGump, 600, 450, 340, 280},
        {"context help: 400 x 300", GumpKind::ContextHelpGump, 600, 450, 240, 180},
        {"item properties: its own size", GumpKind::ItemPropsGump, 630, 470, 620, 460},
        {"a negative position goes to 0", GumpKind::ChatGump, -5, -7, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestGump gump("g", c.x, c.y, 20, 20);
        gump.MarkAs(c.kind);
        gump.ClampToScreen();
        EXPECT_EQ(TestGump::Point(gump.Left(), gump.Top()), TestGump::Point(c.expectedX, c.expectedY));
    }
}

TEST_F(GumpTest, CascadedContainersOpenSixteenPixelsApart) {
    testkit::SetDisplayGeometry({640, 480});
    TheOptionValues().offsetGumps = true;
    Gump* first = OpenGumpById(nullptr, 12345, nullptr, true);
    // The same id opens a second window of its own, one step further right and down.
    Gump* second = OpenGumpById(nullptr, 12345, nullptr, true);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(TestGump::Point(first->Left(), first->Top()), "32,32");
    EXPECT_EQ(TestGump::Point(second->Left(), second->Top()), "48,48");
    EXPECT_EQ(GumpList().front, second);
}

TEST_F(GumpTest, WindowsWhoseIdIsNoArtAreOpenedWithoutReportingAMissingPiece) {
    ReportMissingResources(ResourceKind::GumpArt, true);
    testing::internal::CaptureStderr();
    for (const int32_t journalOrShop : {7, 48}) {
        // Null is accepted here; what counts is what the call writes to stderr meanwhile.
        if (Gump* window = OpenGumpById(nullptr, journalOrShop)) {
            window->Close();
        }
    }
    const std::string report = testing::internal::GetCapturedStderr();
    ReportMissingResources(ResourceKind::GumpArt, false);
    EXPECT_EQ(report, "");
}

// Closes another window when it animates.
class ClosingGump : public TestGump {
  public:
    using TestGump::TestGump;
    void Animate() override {
        calls.push_back(name + " animates");
        // Only front is given a victim, so the pointer is checked before it is used.
        if (IsValidObject(victim)) {
            victim->Close();
        }
    }
    Gump* victim = nullptr;
};

TEST_F(GumpTest, EveryLiveWindowAnimatesFrontToBackEvenWhenOneClosesTheNext) {
    auto* back = new ClosingGump("back", 0, 0, 10, 10);
    back->Link(nullptr);
    auto* middle = new ClosingGump("middle", 0, 0, 10, 10);
    middle->Link(nullptr);
    auto* front = new ClosingGump("front", 0, 0, 10, 10);
    front->Link(nullptr);
    front->victim = middle;
    // Middle is closed while the walk stands on the window just before it. It must then be
    // skipped, and the walk must still reach back.
    UpdateGumps();
    EXPECT_EQ(TestGump::calls, (std::vector<std::string>{"front animates", "back animates"}));
    EXPECT_EQ(WindowNamesFrontToBack(), (std::vector<std::string>{"front", "back"}));
    EXPECT_TRUE(GumpList().closed.empty()) << "the update frees what closed meanwhile";
}

} // namespace
