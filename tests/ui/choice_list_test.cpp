/*
 * Checks the three kinds of choice list: the drop-down list of an input control, the server list
 * and the panel list. A list is filled, redrawn and linked, then driven by direct handler calls,
 * where a press marks a row and the next idle call or the release makes the choice. The choice
 * comes out through the owning input control and the recording target window, or through the
 * server list's callbacks. Drawing is checked by counting pixels in the list's picture, which
 * works because the fixture gives every hue used here a single colour.
 */
#include "net/account_session.h"
#include "resources/ascii_font.h"
#include "testkit/demo_art_and_text.h"
#include "testkit/display_geometry_setup.h"
#include "testkit/message_boxes.h"
#include "tests/ui/control_recorder.h"
#include "tests/ui/ui_art_fixture.h"
#include "ui/input_control.h"
#include "ui/scroll_choice_gump.h"
#include "ui/thumb.h"

#include <string>
#include <vector>

namespace {

using uitest::Solid;

// The first of nine ids in a row, one for each piece of the frame.
constexpr int32_t FrameArt = 3000;
constexpr int32_t Width = 200, Height = 215;
constexpr int32_t ServerWidth = 420, ServerHeight = 300;
// Each ink is the one colour its hue is filled with, so counting an ink in a row tells in which
// hue the text was drawn.
constexpr uint16_t DefaultInk = 0x0111, HoverInk = 0x0222, ServerHoverInk = 0x0333, OwnInk = 0x0444;
constexpr uint16_t OwnHue = 1153;
constexpr uint16_t FrameColour = 0x0505, TrackColour = 0x0606, MarkerColour = 0x0707;

// A window that records what the lists tell it.
class Target : public uitest::RecordingParent {
  public:
    Target() : RecordingParent(0, 0, 640, 480) {}
    // Tells the input control from a list by its address alone; a child other than the owner is
    // logged as the list. The owner must therefore be set before the first notification, which
    // SetUp does.
    void OnChildChanged(Gump* child) override {
        calls.push_back(child == owner ? "owner changed" : "list changed");
    }
    void OnPopupClosed() override { calls.push_back("popup closed"); }
    Gump* owner = nullptr;
};

// Stands in for the actions behind the server list. Everything is static, so the log and the kept
// box outlive a test and are reset in SetUp.
struct ServerListLog {
    static inline std::vector<std::string> calls;
    static inline Gump* notice = nullptr;
    static void Select(int32_t value) { calls.push_back("select " + std::to_string(value)); }
    static void MainMenu() { calls.push_back("main menu"); }
    // Keeps a bare pointer to the notice box, to be read while the box is still open.
    static void Keep(Gump* box) { notice = box; }
    static void Sort(Gump*) { calls.push_back("sort"); }
};

class ChoiceLists : public uitest::ArtFixture {
  protected:
    // The order matters: the demo files and the art are written before the fonts are loaded, and
    // the window comes before the input control that is linked into it.
    void SetUp() override {
        ArtFixture::SetUp();
        testkit::SetDisplayGeometry({640, 480});
        testkit::WriteDemoArtAndText(Install().string());
        for (int32_t piece = 0; piece < 9; ++piece) {
            AddArt(FrameArt + piece, 4, 4, Solid(4, 4, FrameColour));
        }
        for (int32_t art = ScrollChoiceGump::UpArt; art <= ScrollChoiceGump::DownPressedArt; ++art) {
            AddArt(art, 16, 20, Solid(16, 20, 0x0101));
        }
        AddArt(ScrollChoiceGump::ThumbArt, 16, 12, Solid(16, 12, 0x0102));
        for (int32_t art :
             {ScrollChoiceGump::BottomArt, ScrollChoiceGump::TrackArt, ScrollChoiceGump::TopArt}) {
            AddArt(art, 18, 7, Solid(18, 7, TrackColour));
        }
        for (int32_t art : ChoiceList::MarkerArts) {
            AddArt(art, 3, 3, Solid(3, 3, MarkerColour));
        }
        WriteArt();
        AsciiFont::LoadAll();
        // Hue 1 is entry 0 of the table, hence the minus 1. The braces around OwnHue turn it into
        // an int32_t, because the pairs in the list must share one type.
        for (auto [hue, ink] : {std::pair{ChoiceList::DefaultHue, DefaultInk}, std::pair{53, HoverInk},
                                std::pair{33, ServerHoverInk}, std::pair{int32_t{OwnHue}, OwnInk}}) {
            HueTable()[static_cast<size_t>(hue - 1)].colours.fill(ink);
        }
        // The target has to exist before the input control can join it, and it learns its owner
        // only afterwards.
        target = new Target();
        target->Link(nullptr);
        owner = new InputControl(10, 10, 100, 20, EntryMode::DropDown, 40, 1, 902, true, true, false);
        owner->Link(target);
        target->owner = owner;
        ServerListLog::calls.clear();
        ServerListLog::notice = nullptr;
    }
    // Releases the fonts loaded by SetUp before the base fixture clears up what it set up earlier.
    void TearDown() override {
        AsciiFont::FreeAll();
        ArtFixture::TearDown();
    }

    // Builds a drop-down list as a top-level window of its own. The target gets its notices and
    // the input control gets the choice.
    ScrollChoiceGump* OpenList(int32_t entries, bool withOwner = true) {
        auto* list = new ScrollChoiceGump(target, FrameArt, 50, 40, Width, Height,
                                          withOwner ? owner : nullptr, false, false);
        Fill(*list, entries);
        list->Link(nullptr);
        return list;
    }
    // Has neither target nor owner; what happens in it is seen through the callbacks, which are in
    // place before the list is linked. Values start at 10, so shown row 2 stands for 12, and the
    // names end in three blanks so that their removal can be checked.
    ScrollChoiceGump* OpenServerList(int32_t entries) {
        auto* list =
            new ScrollChoiceGump(nullptr, FrameArt, 0, 0, ServerWidth, ServerHeight, nullptr, true, false);
        ScrollChoiceGump::ServerListActions actions;
        actions.selectServer = ServerListLog::Select;
        actions.returnToMainMenu = ServerListLog::MainMenu;
        actions.keepConnectingNotice = ServerListLog::Keep;
        actions.sort = {ServerListLog::Sort, ServerListLog::Sort, ServerListLog::Sort};
        list->SetServerListActions(actions);
        for (int32_t i = 0; i < entries; ++i) {
            list->AddEntry(10 + i, ("Shard " + std::to_string(i) + "   ").c_str(), 0, "full", "+2");
        }
        list->Redraw();
        list->Link(nullptr);
        return list;
    }
    // Values start at 100, so that a value cannot be mistaken for a row number. The redraw is
    // needed before pixels are counted, because they are read from the finished picture.
    static void Fill(ChoiceList& list, int32_t entries) {
        for (int32_t i = 0; i < entries; ++i) {
            list.AddEntry(100 + i, ("entry " + std::to_string(i)).c_str());
        }
        list.Redraw();
    }
    // The middle of the row of an entry shown at a place of the list.
    static int32_t RowY(const ChoiceList& list, int32_t shownRow) {
        // Rows count from the first visible entry: after one step down, row 1 holds entry 2. Half
        // a line height is added to stay clear of the row borders.
        return list.ListRect().top + shownRow * list.LineHeight() + list.LineHeight() / 2;
    }
    // A press and the idle call that chooses.
    static void Click(ChoiceList& list, int32_t x, int32_t y) {
        // The idle call may already close the list, and the release then goes to a closed list. It
        // must not choose a second time.
        list.OnLButtonDown(x, y);
        list.OnIdle();
        list.OnLButtonUp(x, y);
    }
    // Pixels of one colour in a band of rows and columns of the list's picture.
    static int32_t CountInk(const Gump& list, uint16_t ink, int32_t top, int32_t bottom, int32_t left = 0,
                            int32_t right = -1) {
        const Image16* picture = list.LayerPicture(0);
        // A right edge below 0 means the full width; left is inclusive, right exclusive. Rows are
        // cut to the picture but columns are not, so callers must pass columns that lie inside it.
        right = right < 0 ? list.Width() : right;
        int32_t count = 0;
        for (int32_t y = std::max(top, 0); y < std::min(bottom, list.Height()); ++y) {
            for (int32_t x = left; x < right; ++x) {
                // Steps by the row stride and not by the width, since a stored row may be longer
                // than the visible one.
                count += picture->pixels[static_cast<size_t>(y * list.RowStride() + x)] == ink ? 1 : 0;
            }
        }
        return count;
    }
    // The right edge of the list rectangle belongs to the list, hence the plus 1 for the exclusive
    // bound of CountInk.
    static int32_t RowInk(const ChoiceList& list, int32_t shownRow, uint16_t ink) {
        const int32_t top = list.ListRect().top + shownRow * list.LineHeight();
        return CountInk(list, ink, top, top + list.LineHeight(), list.ListRect().left,
                        list.ListRect().right + 1);
    }

    Target* target = nullptr;
    InputControl* owner = nullptr;
};

TEST_F(ChoiceLists, EntriesAreBoundedAndClearingKeepsTheCountApart) {
    ScrollChoiceGump* list = OpenList(0);
    // One entry more than the limit of 100, so the last call has to be dropped without disturbing
    // the count.
    for (int32_t i = 0; i < 101; ++i) {
        list->AddEntry(i, "x");
    }
    EXPECT_EQ(list->EntryCount(), ChoiceList::MaxEntries) << "the 101st is not taken";

    const std::string longText(100, 'w');
    ScrollChoiceGump* second = OpenList(0);
    // Both given texts are 100 characters long and get cut to MaxText, and the null third text
    // leaves its field empty.
    second->AddEntry(1, longText.c_str(), 7, longText.c_str(), nullptr);
    second->AddEntry(2, u"wide", 0);
    EXPECT_EQ(second->Entry(0).text.size(), ChoiceEntry::MaxText);
    EXPECT_EQ(second->Entry(0).secondText.size(), ChoiceEntry::MaxText);
    EXPECT_EQ(second->Entry(0).thirdText, "") << "texts are stored only when given";
    EXPECT_EQ(second->Entry(0).hue, 7);
    EXPECT_EQ(second->Entry(1).wideText, u"wide");

    // There are two separate resets: ClearEntries empties the texts and leaves the count at 2,
    // while ClearCount sets the count to 0. A caller that wants an empty list needs the second
    // one.
    second->ClearEntries();
    EXPECT_EQ(second->EntryCount(), 2) << "clearing the texts keeps the count";
    EXPECT_EQ(second->Entry(0).text, "");
    EXPECT_EQ(second->Entry(0).secondText, "");
    EXPECT_EQ(second->Entry(1).wideText, u"");
    second->ClearCount();
    EXPECT_EQ(second->EntryCount(), 0);
}

TEST_F(ChoiceLists, EntriesPastTheCountAreNeitherDrawnNorChosen) {
    ScrollChoiceGump* list = OpenList(3);
    // Sets the count to 0 but leaves the three texts in place. The next entry overwrites place 0,
    // so place 1 still says "entry 1" although the count is 1. Drawing and hit tests must go by
    // the count and not by the text.
    list->ClearCount();
    list->AddEntry(7, "again");
    list->Redraw();
    EXPECT_EQ(list->Entry(1).text, "entry 1") << "an earlier text stays in its place";
    EXPECT_GT(RowInk(*list, 0, DefaultInk), 0);
    EXPECT_EQ(RowInk(*list, 1, DefaultInk), 0) << "nothing is drawn past the count";

    // Column 30 is inside the list rectangle, so it is the count alone that turns this row away.
    list->OnMouseHover(30, RowY(*list, 1));
    EXPECT_EQ(list->Hovered(), -1);
    Click(*list, 30, RowY(*list, 1));
    EXPECT_FALSE(list->IsClosed()) << "a click below the last entry chooses nothing";
    EXPECT_EQ(owner->GetText(), "");
    EXPECT_TRUE(target->calls.empty());
}

TEST_F(ChoiceLists, ArrowsAndThumbScrollWithinTheEnds) {
    ScrollChoiceGump* list = OpenList(5);
    ASSERT_NE(list->UpArrow(), nullptr);
    // With a 200x215 list the arrows stand at column 180, and the down arrow begins at row 195.
    // The thumb starts at row 22.
    EXPECT_EQ(list->UpArrow()->Left(), Width - 20);
    EXPECT_EQ(list->UpArrow()->Top(), 1);
    EXPECT_EQ(list->DownArrow()->Top(), Height - 20);
    EXPECT_EQ(list->ThumbGump()->Top(), 1 + 21);

    // Command 0 is a step up and command 1 a step down, the same numbers the arrows send.
    list->OnCommand(0);
    EXPECT_EQ(list->FirstVisible(), 0) << "up at the top does nothing";
    // The real arrow: it fires at the press and reports its id through the list's command.
    list->DownArrow()->OnLButtonDown(2, 2);
    list->DownArrow()->OnLButtonUp(2, 2);
    EXPECT_EQ(list->FirstVisible(), 1);
    EXPECT_GT(list->ThumbGump()->Top(), 1 + 21) << "the thumb follows";
    // Far more steps than there are entries. The list stops at 4, where the last of the five
    // entries stands alone in the top row, and the thumb then ends at 215 - 20 - 12 = 183, right
    // above the down arrow.
    for (int32_t i = 0; i < 10; ++i) {
        list->OnCommand(1);
    }
    EXPECT_EQ(list->FirstVisible(), 4) << "down stops at the last entry";
    EXPECT_EQ(list->ThumbGump()->Top(), Height - 20 - 12) << "the thumb at the track's end";
    list->UpArrow()->OnLButtonDown(2, 2);
    list->UpArrow()->OnLButtonUp(2, 2);
    EXPECT_EQ(list->FirstVisible(), 3);

    struct Case {
        int32_t position, range, first;
    };
    // The results agree with position * 5 / range cut to a whole number and held at 4: 50 of 100
    // gives 2 and 99 of 100 gives 4. A range of 0 must not fail and leads to the last entry here.
    for (const Case& c : {Case{0, 100, 0}, Case{50, 100, 2}, Case{99, 100, 4}, Case{100, 100, 4},
                          Case{500, 100, 4}, Case{10, 0, 4}}) {
        list->OnScroll(c.position, c.range, list->ThumbGump());
        EXPECT_EQ(list->FirstVisible(), c.first) << c.position << "/" << c.range;
    }
    list->OnScroll(0, 100, list->ThumbGump());
    // Compares with a freshly opened list, so scrolling back has to leave the same amount of ink
    // in the first row as never having scrolled.
    EXPECT_EQ(RowInk(*list, 0, DefaultInk), RowInk(*OpenList(5), 0, DefaultInk));

    ScrollChoiceGump* empty = OpenList(0);
    empty->OnCommand(1);
    empty->OnScroll(5, 10, empty->ThumbGump());
    EXPECT_EQ(empty->FirstVisible(), 0) << "an empty list does not scroll";
}

TEST_F(ChoiceLists, HoverHighlightsTheRowUnderThePointer) {
    ScrollChoiceGump* list = OpenList(3);
    const ChoiceRect& area = list->ListRect();
    EXPECT_EQ(area.left, 20);
    EXPECT_EQ(area.right, Width - 20);
    EXPECT_EQ(area.bottom, Height - 30);
    struct Case {
        int32_t x, y, hovered;
    };
    // Both side edges belong to the list, and one pixel beyond either of them gives -1, as does
    // the row above the top. The last case has to stay last, because the ink checks below expect
    // entry 1 to be the hovered one.
    for (const Case& c : {Case{area.left, area.top, 0}, Case{area.right, RowY(*list, 2), 2},
                          Case{area.left - 1, RowY(*list, 0), -1}, Case{area.right + 1, RowY(*list, 0), -1},
                          Case{30, area.top - 1, -1}, Case{30, RowY(*list, 1), 1}}) {
        list->OnMouseHover(c.x, c.y);
        EXPECT_EQ(list->Hovered(), c.hovered) << c.x << "," << c.y;
    }
    EXPECT_GT(RowInk(*list, 1, HoverInk), 0);
    EXPECT_EQ(RowInk(*list, 1, DefaultInk), 0) << "the hovered entry in hue 53";
    EXPECT_EQ(RowInk(*list, 0, HoverInk), 0);
    EXPECT_GT(RowInk(*list, 0, DefaultInk), 0) << "an entry of hue 0 in hue 902";
    // No Redraw is called here, so leaving has to bring the picture up to date by itself, just as
    // hovering does.
    list->OnMouseLeave();
    EXPECT_EQ(list->Hovered(), -1);
    EXPECT_EQ(RowInk(*list, 1, HoverInk), 0);
}

TEST_F(ChoiceLists, DrawingShowsFrameTrackAndEntriesInTheirHues) {
    ScrollChoiceGump* list = OpenList(0);
    // An entry with a hue of its own is drawn in that hue, while the second one is given none and
    // falls back to the default.
    list->AddEntry(1, "own", OwnHue);
    list->AddEntry(2, std::string(60, 'w').c_str());
    list->Redraw();
    EXPECT_GT(RowInk(*list, 0, OwnInk), 0);
    EXPECT_EQ(RowInk(*list, 0, DefaultInk), 0);
    // The long text is cut with "..." inside the list rectangle.
    const int32_t top = list->ListRect().top + list->LineHeight();
    // The first count covers what lies right of the list and must be 0. The second covers the last
    // 21 columns inside it and must not be, so the text is neither spilling over nor cut much too
    // early.
    EXPECT_EQ(CountInk(*list, DefaultInk, top, top + list->LineHeight(), list->ListRect().right + 1), 0);
    EXPECT_GT(CountInk(*list, DefaultInk, top, top + list->LineHeight(), list->ListRect().right - 20,
                       list->ListRect().right + 1),
              0);

    const Image16& picture = *list->LayerPicture(0);
    const auto at = [&](int32_t x, int32_t y) {
        return picture.pixels[static_cast<size_t>(y * list->RowStride() + x)];
    };
    // The frame covers columns 0 to 179 and the track stands beside it from row 21 to row 194. The
    // corner at 199,0 belongs to neither and keeps the transparent 0, yet it is hit, because lists
    // do not test the pixel.
    EXPECT_EQ(at(0, 0), FrameColour);
    EXPECT_EQ(at(Width - 21, Height - 1), FrameColour) << "the frame ends 20 short of the right";
    EXPECT_EQ(at(Width - 19, 1 + 20), TrackColour) << "the track starts below the up arrow";
    EXPECT_EQ(at(Width - 19, Height - 21), TrackColour) << "and ends at the down arrow";
    EXPECT_EQ(at(Width - 1, 0), 0) << "beside the track the list is see-through";
    EXPECT_TRUE(list->HitTest(Width - 1, 0)) << "every point of the picture is hit";
    EXPECT_FALSE(list->HitTest(Width, 0));
}

TEST_F(ChoiceLists, AChoiceFillsTheOwnerAndClosesTheList) {
    ScrollChoiceGump* list = OpenList(4);
    // Scrolls by one so that shown row and entry differ: row 1 now holds entry 2, whose value is
    // 102. A choice that ignored the scrolling would give 101.
    list->OnCommand(1);
    list->OnLButtonDown(30, RowY(*list, 1));
    EXPECT_FALSE(list->IsClosed()) << "nothing is chosen before the idle call";
    list->OnIdle();
    EXPECT_TRUE(list->IsClosed());
    EXPECT_EQ(owner->NumericValue(), 102);
    EXPECT_EQ(owner->GetText(), "entry 2");
    // The owner is filled before the target hears that the list closed, so it can read the new
    // value at that point.
    EXPECT_EQ(target->calls, (std::vector<std::string>{"owner changed", "popup closed"}));
}

TEST_F(ChoiceLists, AClickReleasedBeforeAnyIdleCallChoosesOnce) {
    ScrollChoiceGump* list = OpenServerList(3);
    // No idle call comes between press and release, so the release has to make the choice itself.
    // Row 2 has the value 10 + 2 = 12.
    list->OnLButtonDown(list->ListRect().left + 2, RowY(*list, 2));
    list->OnLButtonUp(list->ListRect().left + 2, RowY(*list, 2));
    EXPECT_TRUE(list->IsClosed());
    EXPECT_EQ(ServerListLog::calls, std::vector<std::string>{"select 12"});

    // The panel list stays open after a choice, which lets the cases below use the same one again.
    auto* panel = new CPanelChoiceGump(20, 20, 150, 60, target, owner, FrameArt, false);
    panel->Link(target);
    Fill(*panel, 2);
    // Both cases expect the same calls: one for the press, then the owner's and the list's for a
    // single choice. What differs is whether the idle call or the release makes it.
    struct Case {
        const char* what;
        int32_t idleCallsWhileHeld;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {"a tap", 0, {"list changed", "owner changed", "list changed"}},
        {"a press held over one idle call chooses there, not again on release",
         1,
         {"list changed", "owner changed", "list changed"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        target->calls.clear();
        panel->OnLButtonDown(5, RowY(*panel, 0));
        for (int32_t i = 0; i < c.idleCallsWhileHeld; ++i) {
            panel->OnIdle();
        }
        panel->OnLButtonUp(5, RowY(*panel, 0));
        // An idle call after the release must not add another choice.
        panel->OnIdle();
        EXPECT_EQ(target->calls, c.calls);
        EXPECT_EQ(owner->NumericValue(), 100);
    }
}

TEST_F(ChoiceLists, RightClickClosesOnlyWhenTheCreatorAllowsIt) {
    // The same click is tried twice, and only the setting in between differs. A close this way
    // still tells the target, but leaves the owner's text alone.
    ScrollChoiceGump* kept = OpenList(2);
    kept->OnRButtonUp(30, RowY(*kept, 0));
    EXPECT_FALSE(kept->IsClosed()) << "closing by the right button is off unless set";
    kept->SetRightClickCloses(true);
    kept->OnRButtonUp(30, RowY(*kept, 0));
    EXPECT_TRUE(kept->IsClosed());
    EXPECT_EQ(owner->GetText(), "") << "a cancel hands nothing over";
    EXPECT_EQ(target->calls, std::vector<std::string>{"popup closed"});
}

TEST_F(ChoiceLists, AServerListChoosesOnTheNameColumnOnly) {
    ScrollChoiceGump* list = OpenServerList(3);
    // A server list counts as cancelled from the start, and choosing a server takes that back. Any
    // close before a choice thus needs no extra step to be seen as a cancel.
    EXPECT_TRUE(list->IsCancelled());
    const ChoiceRect& names = list->ListRect();
    // For a 420x300 list the names run from column 74 to 270 and the third column ends at 390. The
    // server field starts at row 260 and the down arrow at row 232.
    EXPECT_EQ(names.left, 74);
    EXPECT_EQ(names.right, ServerWidth - 150);
    EXPECT_EQ(list->ThirdColumn().right, ServerWidth - 30);
    ASSERT_NE(list->ServerField(), nullptr);
    EXPECT_EQ(list->ServerField()->Top(), ServerHeight - 40);
    EXPECT_EQ(list->SortButton(2)->Left(), 296);
    EXPECT_EQ(list->SortButton(0)->TooltipId(), 100060);
    EXPECT_EQ(list->DownArrow()->Top(), ServerHeight - 68);

    const int32_t y = RowY(*list, 1);
    list->OnMouseHover(list->SecondColumn().left + 2, y);
    EXPECT_EQ(list->Hovered(), 1) << "hovering a column highlights the row";
    EXPECT_GT(CountInk(*list, ServerHoverInk, y - 5, y + 5, list->SecondColumn().left,
                       list->SecondColumn().right + 1),
              0)
        << "the column texts take the row's hue";
    // Both columns lie right of the names. They light the row but do not choose it, so neither the
    // idle call nor the release may close the list.
    Click(*list, list->SecondColumn().left + 2, y);
    Click(*list, list->ThirdColumn().left + 2, y);
    EXPECT_FALSE(list->IsClosed()) << "a column chooses nothing";
    EXPECT_TRUE(ServerListLog::calls.empty());

    list->SortButton(1)->OnLButtonDown(1, 1);
    list->SortButton(1)->OnLButtonUp(1, 1);
    EXPECT_EQ(ServerListLog::calls, std::vector<std::string>{"sort"});
    // Drops the "sort" entry, so that the check after the choice sees nothing but the selection.
    ServerListLog::calls.clear();

    // Choosing "Shard 1   " does several things: it closes the list, passes on the value 11,
    // stores the name without its blanks and opens the notice, which is handed to the keeping
    // callback.
    Click(*list, names.left + 2, y);
    EXPECT_TRUE(list->IsClosed());
    EXPECT_FALSE(list->IsCancelled());
    EXPECT_EQ(ServerListLog::calls, std::vector<std::string>{"select 11"});
    EXPECT_STREQ(TheAccountSession().ShardName, "Shard 1") << "trailing blanks removed";
    EXPECT_EQ(OpenMessageBoxTexts(), std::vector<std::string>{"Connecting... "});
    ASSERT_NE(ServerListLog::notice, nullptr);
    EXPECT_FALSE(ServerListLog::notice->FirstChild()->IsVisible()) << "its button is hidden";
}

// The right click closes the list while it still counts as cancelled, so the main menu callback
// runs and neither a selection nor a notice appears.
TEST_F(ChoiceLists, AServerListClosedWithoutAChoiceGoesBackToTheMainMenu) {
    ScrollChoiceGump* list = OpenServerList(2);
    list->SetRightClickCloses(true);
    list->OnRButtonUp(100, RowY(*list, 0));
    EXPECT_TRUE(list->IsClosed());
    EXPECT_EQ(ServerListLog::calls, std::vector<std::string>{"main menu"});
    EXPECT_TRUE(OpenMessageBoxTexts().empty());
    EXPECT_EQ(ServerListLog::notice, nullptr);
}

TEST_F(ChoiceLists, AServerListMarksTheMarkedValues) {
    ScrollChoiceGump* list = OpenServerList(3);
    // Each of the three places has its own marker column. Value 12 is row 2 and gets marker 0,
    // value 10 is row 0 and gets marker 2, and -1 matches none of the entries.
    list->SetMarkedValues(12, -1, 10);
    list->Redraw();
    const int32_t top = list->ListRect().top;
    const int32_t line = list->LineHeight();
    // Looks at exactly the 3x3 area where the marker belongs, 10 pixels below the top of the row.
    // A count of 9 means that it is complete and in its place.
    const auto marker = [&](int32_t row, int32_t k) {
        const int32_t y = top + row * line + 10;
        return CountInk(*list, MarkerColour, y, y + 3, ChoiceList::MarkerX[k], ChoiceList::MarkerX[k] + 3);
    };
    EXPECT_EQ(marker(2, 0), 9);
    EXPECT_EQ(marker(0, 2), 9);
    EXPECT_EQ(marker(1, 0) + marker(1, 1) + marker(1, 2), 0);
}

TEST_F(ChoiceLists, APanelListNotifiesAndStaysOpenWhileTheButtonIsHeld) {
    auto* panel = new CPanelChoiceGump(20, 20, 150, 60, target, owner, FrameArt, false);
    // Unlike the other two lists this one becomes a child of the target window. Its list rectangle
    // starts at column 0 and reaches down to the last row, 59.
    panel->Link(target);
    Fill(*panel, 2);
    EXPECT_FALSE(panel->IsClosedByCloseAll());
    EXPECT_EQ(panel->ListRect().left, 0);
    EXPECT_EQ(panel->ListRect().bottom, 59);
    // No frame and no background: the window under the panel shows round its entries.
    EXPECT_EQ(CountInk(*panel, FrameColour, 0, panel->Height()), 0);
    // The four bottom rows must be 0, transparent, over the full width; that makes width * 4
    // pixels.
    EXPECT_EQ(CountInk(*panel, 0, panel->Height() - 4, panel->Height()), panel->Width() * 4);

    panel->OnLButtonDown(5, RowY(*panel, 1));
    EXPECT_EQ(target->calls, std::vector<std::string>{"list changed"}) << "the press itself is reported";
    target->calls.clear();
    // Idle calls one and three choose, two and four do not. Each choice first fills the owner and
    // then reports the list.
    for (int32_t i = 0; i < 4; ++i) {
        panel->OnIdle();
    }
    EXPECT_EQ(target->calls,
              (std::vector<std::string>{"owner changed", "list changed", "owner changed", "list changed"}))
        << "the first idle call chooses, then every second";
    panel->OnLButtonUp(5, RowY(*panel, 1));
    target->calls.clear();
    panel->OnIdle();
    panel->OnIdle();
    EXPECT_TRUE(target->calls.empty()) << "the release stops the repeats";
    EXPECT_FALSE(panel->IsClosed());
    EXPECT_EQ(owner->NumericValue(), 101);

    // Hovering row 0 lights row 1 as well, because the panel goes by whether the pointer is inside
    // and not by the row. The hue is the one the server list uses.
    panel->OnMouseHover(5, RowY(*panel, 0));
    EXPECT_TRUE(panel->IsPointerInside());
    EXPECT_GT(RowInk(*panel, 0, ServerHoverInk), 0);
    EXPECT_GT(RowInk(*panel, 1, ServerHoverInk), 0) << "every entry lights while the pointer is inside";
    panel->OnMouseLeave();
    EXPECT_FALSE(panel->IsPointerInside());
    EXPECT_EQ(panel->Hovered(), -1);
    EXPECT_EQ(RowInk(*panel, 1, ServerHoverInk), 0);
    EXPECT_GT(RowInk(*panel, 1, DefaultInk), 0);

    target->calls.clear();
    // The panel closes just on request, and the target hears of it with the same notice as from a
    // drop-down list.
    panel->Close();
    EXPECT_EQ(target->calls, std::vector<std::string>{"popup closed"});
}

TEST_F(ChoiceLists, AWideTextListShowsTheNarrowedText) {
    // The last flag switches to wide text. The first entry has a UTF-16 text and leaves ink; the
    // second has a narrow one and its row stays blank, though it counts as an entry.
    auto* list = new ScrollChoiceGump(target, FrameArt, 0, 0, Width, Height, owner, false, true);
    list->AddEntry(1, u"abc");
    list->AddEntry(2, "narrow only");
    list->Redraw();
    list->Link(nullptr);
    EXPECT_GT(RowInk(*list, 0, DefaultInk), 0);
    EXPECT_EQ(RowInk(*list, 1, DefaultInk), 0) << "wide mode draws the UTF-16 text only";
}

} // namespace
