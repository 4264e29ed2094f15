/*
 * Drives the character's skill list window through its mouse, key and idle handlers, then checks
 * the rows, the stored groups, the bytes sent to the server and the pixels drawn. The fixture
 * writes a groups file with known contents and loads it before a test opens a window, so row
 * numbers can be worked out by hand. Groups, play state, desktop layout and hue table are shared
 * by the whole program, which is why tests put them into a known state and tear them down again. A
 * single click takes effect only once the double-click time has passed on the test clock and the
 * window has had an idle pass. Tests that leave the clock alone between presses are therefore
 * testing double clicks or drags.
 */
#include "tests/windows/window_text_fixture.h"

#include "core/missing_resources.h"
#include "display/system_lines.h"
#include "net/account_session.h"
#include "resources/account_features.h"
#include "resources/hue_table.h"
#include "resources/skill_names.h"
#include "testkit/file_bytes.h"
#include "testkit/skill_groups_writer.h"
#include "ui/button.h"
#include "ui/desktop_layout.h"
#include "ui/icon_gump.h"
#include "ui/input_control.h"
#include "ui/key_codes.h"
#include "ui/mouse_capture.h"
#include "ui/toggle_control.h"
#include "ui/waiting_gump.h"
#include "windows/character/edit_group_gump.h"
#include "windows/character/skill_groups.h"
#include "windows/character/skills_gump.h"
#include "windows/desktop/play_windows.h"
#include "world/play_state.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using Row = SkillsGump::Row;

// Groups: 0 Miscellaneous, 1 Combat (skills 1, 5, 17, 26, 40), 2 Crafts (skill 7), in a folder of the
// test's own where saving goes.
class SkillsWindow : public WindowTextFixture {
  protected:
    // The order matters: the old working folder is remembered before it is changed, and the groups
    // file is on disk before SkillGroups::Load reads it. Skills given no group in the file stay in
    // group 0, which the scrolling tests use as their long group.
    void SetUp() override {
        WindowTextFixture::SetUp();
        previousFolder_ = std::filesystem::current_path();
        std::filesystem::current_path(InstallFolder().parent_path());
        OpenInstall(false);
        CreateMainConnection();
        ResetAccountFeatures();
        testkit::SkillGroupsFile file;
        file.names = {"Combat", "Crafts"};
        for (const int skill : {1, 5, 17, 26, 40}) {
            file.groupOfSkill[static_cast<size_t>(skill)] = 1;
        }
        file.groupOfSkill[7] = 2;
        testkit::WriteBytes(GroupsFile(), testkit::SkillGroupsBytes(file));
        SkillGroups::Load();
        // The list is static and outlives a single test, so it is emptied before the handler that
        // fills it is installed.
        Messages().clear();
        TheSystemLines().showSystemMessage = [](int, int, const char* text) { Messages().push_back(text); };
    }
    // Gumps are closed first because closing a skills window commits a pending rename, which must
    // still find this test's folder and groups. The working folder is restored before the base
    // class cleans up.
    void TearDown() override {
        CloseEveryGump();
        SkillNames() = {};
        HueTable().fill(HueEntry{});
        std::filesystem::current_path(previousFolder_);
        WindowTextFixture::TearDown();
    }
    // With an install named, the groups file is looked for and saved there.
    std::filesystem::path GroupsFile() const { return InstallFolder() / "skillgrp.mul"; }
    // A static list lets the message handler reach it without capturing the fixture.
    static std::vector<std::string>& Messages() {
        static std::vector<std::string> messages;
        return messages;
    }
    // The window joins the gump list and is not deleted by the tests; closing it, at the latest in
    // TearDown, is how it goes away. It opens at 0, 0, so window and screen coordinates agree
    // until something moves it.
    SkillsGump* Open(bool snapshot = false) { return new SkillsGump(0, 0, snapshot); }
    // A press and release without moving, then the double-click time passing.
    void Click(SkillsGump* window, int32_t x, int32_t y) {
        // Does a whole single click. The window holds a click back until no second one can follow,
        // so the clock moves past the double-click time and OnIdle then delivers it. Without these
        // two steps, two calls in a row would count as a double click.
        window->OnLButtonDown(x, y);
        window->OnLButtonUp(x, y);
        clock.Advance(501);
        window->OnIdle();
    }
    // Gives a y inside the row: the list starts at 74, has 2 pixels of margin, and 8 more reach
    // into the row, so row 0 gives 84. Rows are counted as displayed, headers and skills alike,
    // and the result holds only while the list is scrolled to its top.
    static int32_t RowY(int32_t row) { return 74 + 2 + SkillsGump::RowHeight * row + 8; }

  private:
    std::filesystem::path previousFolder_;
};

// The x of the click decides what it does: 30 hits the expander in front of the name, 60 hits the
// name itself. Opening Combat puts its five skills at rows 2 to 6 and pushes the Crafts header
// from row 2 to row 7.
TEST_F(SkillsWindow, GroupsOpenAndCloseByTheirExpanderAndAHeaderClickSelects) {
    SkillsGump* window = Open();
    EXPECT_EQ(TheSkillsGump(), window);
    ASSERT_EQ(window->RowCount(), 3) << "three closed headers";
    EXPECT_EQ(window->VisibleRows(), (std::vector<Row>{{true, 0, -1}, {true, 1, -1}, {true, 2, -1}}));

    Click(window, 30, RowY(1));
    EXPECT_TRUE(window->IsExpanded(1));
    ASSERT_EQ(window->RowCount(), 8) << "five listed skills more";
    // A Row is the header flag, the group and the skill; headers carry -1 as their skill.
    EXPECT_EQ(window->VisibleRows()[2], (Row{false, 1, 1}));
    EXPECT_EQ(window->VisibleRows()[6], (Row{false, 1, 40}));
    Click(window, 30, RowY(1));
    EXPECT_EQ(window->RowCount(), 3);

    Click(window, 60, RowY(2));
    EXPECT_EQ(window->SelectedGroup(), 2) << "a click on the name selects";
    EXPECT_FALSE(window->IsExpanded(2));
    Click(window, 60, 280);
    EXPECT_EQ(window->SelectedGroup(), -1) << "a click elsewhere clears the selection";

    // Two presses with no time between them: the second must cancel the waiting single click, or
    // the idle pass would open the group.
    window->OnLButtonDown(30, RowY(1));
    window->OnLButtonUp(30, RowY(1));
    window->OnLButtonDown(30, RowY(1));
    window->OnLButtonUp(30, RowY(1));
    clock.Advance(501);
    window->OnIdle();
    EXPECT_FALSE(window->IsExpanded(1)) << "a double click is no single click";
}

// The install has no art for the window, so the fallback width of 345 shows that the substitute
// path was taken. Reporting is switched on for the opening alone, and the captured text must not
// name the missing picture.
TEST_F(SkillsWindow, WithoutABackgroundOfItsOwnItTakesTheJournalsWithoutReportingAMiss) {
    ReportMissingResources(ResourceKind::GumpArt, true);
    testing::internal::CaptureStderr();
    SkillsGump* window = Open();
    const std::string report = testing::internal::GetCapturedStderr();
    ReportMissingResources(ResourceKind::GumpArt, false);
    EXPECT_EQ(window->Width(), 345);
    EXPECT_EQ(report.find("gump art 0x1F40"), std::string::npos) << report;
}

TEST_F(SkillsWindow, SkillsOfTheNewerKindsAreListedOnlyWhenTheAccountHasThem) {
    // Both skills join skill 7 in Crafts, so the same group can be counted with and without the
    // account's flags.
    SkillGroups::MoveSkill(50, 2);
    SkillGroups::MoveSkill(52, 2);
    SkillsGump* window = Open();
    Click(window, 30, RowY(2));
    EXPECT_EQ(window->RowCount(), 4) << "skill 7 only: 50 and 52 need the account's flags";
    window->Close();
    // With the flags set, the new window shows three headers and skills 7, 50 and 52, which makes
    // 6 rows. A new window starts with its groups closed, so the expander has to be clicked again.
    AccountFeatures::SetCharacterListFlags(0x20 | 0x80);
    AccountFeatures::SetFeatureWord(0x40);
    window = Open();
    Click(window, 30, RowY(2));
    EXPECT_EQ(window->RowCount(), 6);
}

// The lock runs 2, 0, 1 and back to 2. The packet is the command 0x3A, a two-byte length of 6, the
// skill in two bytes and the new lock state.
TEST_F(SkillsWindow, ALockButtonCyclesTheLockAndTellsTheServer) {
    ThePlayState().skillLocks[1] = 2;
    ThePlayState().skillLocks[5] = 0;
    SkillsGump* window = Open();
    Click(window, 30, RowY(1));
    struct Case {
        const char* edge;
        int32_t skill;
        uint8_t after;
        std::vector<uint8_t> sent;
    };
    // The cases build on each other: the third starts from the lock state 1 that the second left
    // on skill 5, so their order must stay.
    const std::vector<Case> cases = {
        {"locked goes up", 1, 0, {0x3A, 0x00, 0x06, 0x00, 0x01, 0x00}},
        {"up goes down", 5, 1, {0x3A, 0x00, 0x06, 0x00, 0x05, 0x01}},
        {"down goes locked", 5, 2, {0x3A, 0x00, 0x06, 0x00, 0x05, 0x02}},
    };
    for (const Case& c : cases) {
        SkillRowButton* button = nullptr;
        for (Gump* child = window->FirstChild(); child != nullptr; child = child->NextSibling()) {
            auto* lock = gump_cast<SkillRowButton>(child);
            // Closed buttons can still hang in the child list until they are flushed, so they are
            // passed over; otherwise the press could go to a button that is no longer in use.
            if (lock != nullptr && !lock->IsClosed() && lock->Skill() == c.skill) {
                button = lock;
            }
        }
        ASSERT_NE(button, nullptr) << c.edge;
        // The sent bytes pile up over the cases, so the length before the press marks where this
        // case's packet begins.
        const size_t before = SentBytes().size();
        button->OnLButtonDown(1, 1);
        button->OnLButtonUp(1, 1);
        EXPECT_EQ(ThePlayState().skillLocks[static_cast<size_t>(c.skill)], c.after) << c.edge;
        const std::vector<uint8_t> sent = SentBytes();
        EXPECT_EQ(std::vector<uint8_t>(sent.begin() + static_cast<std::ptrdiff_t>(before), sent.end()),
                  c.sent)
            << c.edge;
        FlushClosedGumps();
    }
}

// Two skills with values are enough to tell the totals apart: 505 + 10 = 515 for the shown values
// and 480 + 12 = 492 for the bases. With caps on, the row shows the cap while the total goes back
// to 515.
TEST_F(SkillsWindow, ShowRealAndShowCapsExcludeEachOtherAndChooseTheValuesAndTotal) {
    ThePlayState().skillValues[1] = 505;
    ThePlayState().skillBases[1] = 480;
    ThePlayState().skillCaps[1] = 1000;
    ThePlayState().skillValues[2] = 10;
    ThePlayState().skillBases[2] = 12;
    SkillsGump* window = Open();
    EXPECT_EQ(window->ShownValue(1), 505);
    EXPECT_EQ(window->Total(), 515);
    window->ShowRealToggle()->SetChecked(true);
    // SetChecked alone is not relied on to tell the window, so the test passes on the change
    // notice itself.
    window->OnChildChanged(window->ShowRealToggle());
    EXPECT_EQ(window->ShownValue(1), 480);
    EXPECT_EQ(window->Total(), 492);
    window->ShowCapsToggle()->SetChecked(true);
    window->OnChildChanged(window->ShowCapsToggle());
    EXPECT_FALSE(window->ShowsReal()) << "caps on switches real off";
    EXPECT_EQ(window->ShownValue(1), 1000);
    EXPECT_EQ(window->Total(), 515) << "caps do not add up";
}

// A snapshot holds values handed to it through SetSkillValues and must not touch the player's
// state. Its total is taken from the bases, 650 here, while the row shows the value 700.
TEST_F(SkillsWindow, ASnapshotKeepsItsOwnValuesAndOffersNoLockButtons) {
    ThePlayState().skillLocks[1] = 1;
    SkillsGump* snapshot = Open(true);
    EXPECT_EQ(TheSkillsGump(), nullptr) << "a snapshot is not the player's window";
    snapshot->SetSkillValues(1, 700, 650, 2, 1000);
    // Skill numbers 60 and -1 lie outside the list and must be dropped; had they been counted, the
    // total below would be more than 650.
    snapshot->SetSkillValues(60, 1, 1, 1, 1);
    snapshot->SetSkillValues(-1, 1, 1, 1, 1);
    EXPECT_EQ(snapshot->ShownValue(1), 700);
    EXPECT_EQ(snapshot->Total(), 650) << "a snapshot adds up the bases";
    Click(snapshot, 30, RowY(1));
    // Combat is open, so lock buttons would exist by now if the snapshot made them.
    for (Gump* child = snapshot->FirstChild(); child != nullptr; child = child->NextSibling()) {
        EXPECT_FALSE(child->Is(SkillRowButton::kKind) && !child->IsClosed());
    }
    // Calls the step behind the lock button directly: even without a button, a snapshot must
    // neither change the player's lock nor send a packet.
    snapshot->CycleLock(1);
    EXPECT_EQ(ThePlayState().skillLocks[1], 1) << "the player's own lock stays";
    EXPECT_TRUE(SentBytes().empty());
}

TEST_F(SkillsWindow, DraggingASkillOntoAnotherGroupMovesIt) {
    SkillsGump* window = Open();
    Click(window, 30, RowY(1));
    // With Combat open, row 2 is skill 1 and row 7 is the Crafts header, the target of the drop.
    const int32_t skillRow = RowY(2);
    window->OnLButtonDown(60, skillRow);
    // The drag threshold lies between these two moves. Until it is passed the press can still turn
    // into a click, so no skill counts as dragged.
    window->OnMouseDrag(63, skillRow);
    EXPECT_EQ(window->DraggedSkill(), -1) << "3 pixels do not start a drag";
    window->OnMouseDrag(65, skillRow);
    EXPECT_EQ(window->DraggedSkill(), 1) << "5 pixels do";
    window->OnMouseDrag(65, RowY(7));
    EXPECT_EQ(window->DropGroup(), 2);
    window->OnLButtonUp(65, RowY(7));
    EXPECT_EQ(SkillGroups::GroupOf(1), 2);
    EXPECT_EQ(SkillGroups::SkillsIn(1), 4);
    // Builds the expected file by hand, with skill 1 now beside skill 7 in group 2. Comparing the
    // bytes on disk shows that the drop saves the groups and does not just change them in memory.
    testkit::SkillGroupsFile saved;
    saved.names = {"Combat", "Crafts"};
    for (const int skill : {5, 17, 26, 40}) {
        saved.groupOfSkill[static_cast<size_t>(skill)] = 1;
    }
    saved.groupOfSkill[1] = 2;
    saved.groupOfSkill[7] = 2;
    EXPECT_EQ(testkit::ReadBytes(GroupsFile()), testkit::SkillGroupsBytes(saved));
}

// A player who presses on a row and waits before moving drags as one who moves at once: the press
// held past the double-click time starts the drag where the pointer stands.
TEST_F(SkillsWindow, APressHeldPastTheDoubleClickTimeStartsTheDrag) {
    struct Case {
        const char* what;
        int32_t row;
        int32_t toX, toY;
        int32_t draggedSkill;
        bool icon;
        int32_t groupAfter;
    };
    // With Combat open, row 2 is skill 1, which has no use button, and row 3 is skill 5, which has
    // one. The x of 345 + 25 is 25 pixels past the window's right edge, far enough out to make an
    // icon.
    const std::vector<Case> cases = {
        {"a skill held, then moved onto another group, moves there", 2, 60, RowY(7), 1, false, 2},
        {"a usable skill held, then moved out of the window, becomes an icon", 3, 345 + 25, RowY(3), 5, true,
         1},
    };
    for (const Case& c : cases) {
        // Each case starts from the same state: no icon left at the front of the gump list, and
        // skill 1 back in Combat after the first case moved it to Crafts.
        CloseEveryGump();
        SkillGroups::MoveSkill(1, 1);
        SkillsGump* window = Open();
        Click(window, 30, RowY(1));
        window->OnLButtonDown(60, RowY(c.row));
        clock.Advance(501);
        window->OnIdle();
        EXPECT_EQ(window->DraggedSkill(), c.draggedSkill) << c.what << ": the drag starts without a move";
        window->OnMouseDrag(c.toX, c.toY);
        // A new icon becomes the front gump. If the front gump is something else, the cast gives
        // null, which is what the first case expects.
        const auto* icon = gump_cast<SkillIconGump>(GumpList().front);
        ASSERT_EQ(icon != nullptr, c.icon) << c.what;
        window->OnLButtonUp(c.toX, c.toY);
        EXPECT_EQ(SkillGroups::GroupOf(c.draggedSkill), c.groupAfter) << c.what;
    }

    CloseEveryGump();
    SkillsGump* window = Open();
    // A y of 40 is above the list, so the held press has no row to drag. Moving from 200, 40 to
    // 230, 60 then shifts the window from 0, 0 to 30, 20.
    window->OnLButtonDown(200, 40);
    clock.Advance(501);
    window->OnIdle();
    window->OnMouseDrag(230, 60);
    EXPECT_EQ(window->Left(), 30) << "held on no row, the window follows the pointer";
    EXPECT_EQ(window->Top(), 20);
    window->OnLButtonUp(230, 60);
    EXPECT_EQ(window->SelectedGroup(), -1) << "and the release is no click";
}

// Covers the three ways a rename ends: Enter with a text, Enter with an empty text, and closing
// the window. Each Click lets the double-click time pass, so two of them select and then edit
// instead of opening the group's dialog.
TEST_F(SkillsWindow, ASecondClickOnTheSelectedHeaderRenamesItAndAnEmptyNameKeepsTheOld) {
    SkillsGump* window = Open();
    Click(window, 60, RowY(1));
    ASSERT_EQ(window->SelectedGroup(), 1);
    EXPECT_EQ(window->RenameEntry(), nullptr);
    Click(window, 60, RowY(1));
    InputControl* entry = window->RenameEntry();
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->GetText(), "Combat");
    EXPECT_EQ(entry->Maximum(), 16);
    entry->SetText("Melee");
    window->OnEnter();
    EXPECT_EQ(window->RenameEntry(), nullptr);
    EXPECT_EQ(window->SelectedGroup(), -1);
    EXPECT_EQ(SkillGroups::Name(1), "Melee");
    // Only the name differs from the file written in SetUp; the skills must still belong to the
    // same groups.
    testkit::SkillGroupsFile saved;
    saved.names = {"Melee", "Crafts"};
    for (const int skill : {1, 5, 17, 26, 40}) {
        saved.groupOfSkill[static_cast<size_t>(skill)] = 1;
    }
    saved.groupOfSkill[7] = 2;
    EXPECT_EQ(testkit::ReadBytes(GroupsFile()), testkit::SkillGroupsBytes(saved)) << "the rename is saved";

    // Enter cleared the selection, so it again takes one click to select the header and another to
    // open the entry.
    Click(window, 60, RowY(1));
    Click(window, 60, RowY(1));
    ASSERT_NE(window->RenameEntry(), nullptr);
    window->RenameEntry()->SetText("");
    window->OnEnter();
    EXPECT_EQ(SkillGroups::Name(1), "Melee") << "Enter with an empty text keeps the old name";

    Click(window, 60, RowY(2));
    Click(window, 60, RowY(2));
    ASSERT_NE(window->RenameEntry(), nullptr);
    window->RenameEntry()->SetText("Making");
    window->Close();
    EXPECT_EQ(SkillGroups::Name(2), "Making") << "closing the window commits the rename";
}

TEST_F(SkillsWindow, AUsableSkillHasAUseButtonAndDraggedOutBecomesAnIcon) {
    SkillsGump* window = Open();
    Click(window, 30, RowY(1));
    // Rows: Miscellaneous, Combat, skill 1, skill 5 (usable), ...
    std::vector<Button*> useButtons;
    for (Gump* child = window->FirstChild(); child != nullptr; child = child->NextSibling()) {
        auto* button = gump_cast<Button>(child);
        if (button != nullptr && !button->IsClosed() && !button->Is(SkillRowButton::kKind) &&
            button->Left() == 28 + 8) {
            useButtons.push_back(button);
        }
    }
    ASSERT_EQ(useButtons.size(), 1u) << "only skill 5 is usable";
    // Skill 5 is on row 3, and its button sits one pixel below that row's top.
    EXPECT_EQ(useButtons[0]->Top(), 74 + 2 + SkillsGump::RowHeight * 3 + 1);
    useButtons[0]->OnLButtonDown(1, 1);
    useButtons[0]->OnLButtonUp(1, 1);
    // The packet is the command 0x12, a two-byte length of 8, the type 0x24 and the text "5 0"
    // with its closing zero; the 5 is the skill.
    EXPECT_EQ(SentBytes(), (std::vector<uint8_t>{0x12, 0x00, 0x08, 0x24, '5', ' ', '0', 0x00}));

    struct Case {
        const char* edge;
        int32_t row;
        int32_t toX;
        bool icon;
    };
    // The distance is measured from the window's edge, and the limit lies between 15 and 25
    // pixels. Leaving on the left counts as well, so -25 does the same as 345 + 25.
    const std::vector<Case> cases = {
        {"a skill without a use button stays in the list", 2, 345 + 25, false},
        {"a usable skill 15 pixels out stays", 3, 345 + 15, false},
        {"a usable skill 25 pixels right becomes an icon", 3, 345 + 25, true},
        {"and 25 pixels left", 3, -25, true},
    };
    for (const Case& c : cases) {
        CloseEveryGump();
        window = Open();
        Click(window, 30, RowY(1));
        window->OnLButtonDown(60, RowY(c.row));
        window->OnMouseDrag(c.toX, RowY(c.row));
        const auto* icon = gump_cast<SkillIconGump>(GumpList().front);
        ASSERT_EQ(icon != nullptr, c.icon) << c.edge;
        if (icon != nullptr) {
            EXPECT_EQ(icon->Skill(), 5) << c.edge;
            EXPECT_EQ(icon->Left() + icon->Width() / 2, c.toX) << c.edge << ": centred on the pointer";
            // The capture passes to the icon in the middle of the drag, so the same held button
            // goes on moving the icon while the window forgets its dragged skill.
            EXPECT_EQ(MouseCaptureGump(), icon) << c.edge;
            EXPECT_EQ(window->DraggedSkill(), -1) << c.edge << ": the drag ends";
        }
    }
}

// Two equal records are queued so that the count shows who took one. The snapshot opens first and
// must leave both; the player's own window then takes exactly one.
TEST_F(SkillsWindow, TheOwnWindowTakesItsSavedPlaceAndADoubleClickRestoresIt) {
    TheDesktopLayout().Reset();
    PendingWindowRecord saved;
    saved.tag = DesktopRecordTag::Skills;
    saved.x = 40;
    saved.y = 50;
    saved.minimised = true;
    TheDesktopLayout().pending = {saved, saved};

    SkillsGump* snapshot = Open(true);
    EXPECT_EQ(snapshot->Left(), 0) << "a snapshot leaves the record to the own window";
    EXPECT_FALSE(snapshot->IsMinimised());
    SkillsGump* window = Open();
    EXPECT_TRUE(window->IsMinimised());
    EXPECT_EQ(TheDesktopLayout().pending.size(), 1u) << "the first record of its tag is taken";

    // Two presses without a clock step make a double click on the minimised window. It must come
    // back at the saved 40, 50.
    window->OnLButtonDown(2, 2);
    window->OnLButtonUp(2, 2);
    window->OnLButtonDown(2, 2);
    window->OnLButtonUp(2, 2);
    EXPECT_FALSE(window->IsMinimised());
    EXPECT_EQ(window->Left(), 40);
    EXPECT_EQ(window->Top(), 50);

    // The minimise button is recognised by its place and art number; finding it shows that the
    // full window's controls were built again on restoring.
    bool minimiseButton = false;
    for (Gump* child = window->FirstChild(); child != nullptr; child = child->NextSibling()) {
        minimiseButton |=
            child->Is(Button::kKind) && child->Left() == 170 && child->Top() == 0 && child->ArtId() == 2093;
    }
    EXPECT_TRUE(minimiseButton);
    // The second record is still waiting in the shared layout and would otherwise be taken by the
    // next window of this kind.
    TheDesktopLayout().Reset();
}

TEST_F(SkillsWindow, ResizingMovesTheLowerControlsWithTheBottomEdge) {
    SkillsGump* window = Open();
    const int32_t width = window->Width();
    const auto lowest = [window] {
        int32_t bottom = 0;
        for (Gump* child = window->FirstChild(); child != nullptr; child = child->NextSibling()) {
            if (child->Is(Button::kKind) || child->Is(GumpKind::ToggleControl)) {
                bottom = std::max(bottom, child->Top());
            }
        }
        return bottom;
    };
    const int32_t before = lowest();
    const int32_t listBottom = window->ListRect().bottom;
    // The height grows from 300 to 420, so the lower controls and the list's bottom both move by
    // 120. The width of 999 is ignored.
    window->Resize(999, 420, 0);
    EXPECT_EQ(window->Height(), 420);
    EXPECT_EQ(window->Width(), width) << "the width stays the background's";
    EXPECT_EQ(lowest(), before + 120);
    EXPECT_EQ(window->ListRect().bottom, listBottom + 120);
    // The picture has to grow with the window, or the added rows would have nowhere to be drawn.
    EXPECT_EQ(window->LayerPicture(0)->height, 420);

    window->Resize(width, 100, 0);
    EXPECT_EQ(window->Height(), 300) << "never below 300";
    EXPECT_EQ(lowest(), before);

    TheDesktopLayout().Reset();
    PendingWindowRecord saved;
    saved.tag = DesktopRecordTag::Skills;
    saved.height = 360;
    TheDesktopLayout().pending = {saved};
    // The first window is closed and flushed before the next opens, so the new one is built from
    // the record's height of 360 and not from anything still on screen.
    window->Close();
    FlushClosedGumps();
    EXPECT_EQ(Open()->Height(), 360) << "the saved size comes back";
    TheDesktopLayout().Reset();
}

// The resize button does not resize by itself: pressing it creates a separate frame that takes the
// mouse capture, and the window gets its height when the frame is released. The window's top is at
// 0, so a pointer y of 380 means a height of 380.
TEST_F(SkillsWindow, TheResizeButtonOpensAFrameThatGivesTheWindowItsNewHeight) {
    SkillsGump* window = Open();
    Gump* handle = nullptr;
    for (Gump* child = window->FirstChild(); child != nullptr; child = child->NextSibling()) {
        if (child->Is(Button::kKind) && child->ArtId() == 2094) {
            handle = child;
        }
    }
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(handle->Left(), 170);
    handle->OnLButtonDown(1, 1);
    Gump* frame = MouseCaptureGump();
    ASSERT_NE(frame, nullptr);
    EXPECT_NE(frame, window);
    frame->OnMouseDrag(window->Width() + 40, 380);
    frame->OnLButtonUp(window->Width() + 40, 380);
    FlushClosedGumps();
    EXPECT_EQ(window->Height(), 380);
    EXPECT_EQ(MouseCaptureGump(), nullptr);
}

TEST_F(SkillsWindow, ADoubleClickOnALaterGroupOpensItsDialog) {
    SkillsGump* window = Open();
    // Leaves the clock alone so both presses fall within the double-click time. The result is the
    // front gump if that is a group dialog, and null for anything else. The groups stay closed
    // throughout, so row and group numbers are the same.
    const auto doubleClick = [&](int32_t row) {
        window->OnLButtonDown(60, RowY(row));
        window->OnLButtonUp(60, RowY(row));
        window->OnLButtonDown(60, RowY(row));
        window->OnLButtonUp(60, RowY(row));
        return dynamic_cast<EditGroupGump*>(GumpList().front);
    };
    EXPECT_EQ(doubleClick(0), nullptr) << "the first group has none";
    // Lets the double-click time run out after the attempt on the first group, so the next press
    // starts a new click.
    clock.Advance(501);
    window->OnIdle();

    EditGroupGump* dialog = doubleClick(1);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->Group(), 1);
    EXPECT_EQ(dialog->NameEntry()->GetText(), "Combat");
    // The dialog allows 12 characters, fewer than the 16 of the rename entry inside the list.
    EXPECT_EQ(dialog->NameEntry()->Maximum(), 12);
    dialog->NameEntry()->SetText("Fighting");
    dialog->OnKey(KeyEnter);
    EXPECT_TRUE(dialog->IsClosed());
    EXPECT_EQ(SkillGroups::Name(1), "Fighting");

    dialog = doubleClick(1);
    ASSERT_NE(dialog, nullptr);
    // Escape must close the dialog without deleting the group or keeping it from being opened
    // again.
    dialog->OnKey(KeyEscape);
    EXPECT_TRUE(dialog->IsClosed());
    EXPECT_EQ(SkillGroups::Count(), 3);

    dialog = doubleClick(2);
    ASSERT_NE(dialog, nullptr);
    dialog->Delete();
    EXPECT_TRUE(dialog->IsClosed());
    EXPECT_EQ(SkillGroups::Count(), 2);
    // Skill 7 was the deleted group's one skill and falls back to group 0, so no skill is left
    // pointing at a group that is gone.
    EXPECT_EQ(SkillGroups::GroupOf(7), 0);
    EXPECT_EQ(window->RowCount(), 2) << "the window is redrawn without the group";
}

// Opens group 0 because it is long enough to scroll. The scrolling hangs on the idle pass and not
// on mouse moves, so it continues while the pointer rests outside the list.
TEST_F(SkillsWindow, ASkillDraggedBelowTheListScrollsItARowEachIdlePass) {
    SkillsGump* window = Open();
    Click(window, 30, RowY(0));
    window->OnLButtonDown(60, RowY(1));
    // Six pixels downward pass the drag threshold, as sideways movement does, and the pointer is
    // still inside the list.
    window->OnMouseDrag(60, RowY(1) + 6);
    ASSERT_GE(window->DraggedSkill(), 0);
    // Two idle passes below the list move it from row 0 to row 2; one pass above it brings it back
    // to row 1.
    window->OnMouseDrag(60, window->ListRect().bottom + 5);
    window->OnIdle();
    window->OnIdle();
    EXPECT_EQ(window->FirstVisibleRow(), 2);
    window->OnMouseDrag(60, window->ListRect().top - 5);
    window->OnIdle();
    EXPECT_EQ(window->FirstVisibleRow(), 1);
    window->OnMouseDrag(60, RowY(1));
    window->OnIdle();
    EXPECT_EQ(window->FirstVisibleRow(), 1) << "inside the list nothing scrolls";
}

TEST_F(SkillsWindow, DeleteRemovesTheSelectedGroupButNeverTheFirst) {
    SkillsGump* window = Open();
    Click(window, 60, RowY(0));
    ASSERT_EQ(window->SelectedGroup(), 0);
    window->OnKey(KeyDelete);
    EXPECT_EQ(SkillGroups::Count(), 3);
    ASSERT_NE(GumpList().front, nullptr);
    EXPECT_TRUE(GumpList().front->Is(WaitingGump::kKind)) << "Cannot delete this group.";
    // The notice is closed so that the clicks that follow go to a list with nothing in front of
    // it.
    GumpList().front->Close();

    // Crafts is opened and Combat selected. Deleting Combat makes Crafts group 1, and its open
    // state must move from index 2 to 1 with it. Crafts lies below Combat, so opening it leaves
    // Combat on row 1.
    Click(window, 30, RowY(2));
    Click(window, 60, RowY(1));
    ASSERT_EQ(window->SelectedGroup(), 1);
    window->OnKey(KeyDelete);
    EXPECT_EQ(SkillGroups::Count(), 2);
    EXPECT_EQ(SkillGroups::Name(1), "Crafts");
    EXPECT_TRUE(window->IsExpanded(1)) << "the open flags move down with the groups";
    EXPECT_EQ(Messages(), std::vector<std::string>{"Skills moved to Miscellaneous."});
}

TEST_F(SkillsWindow, ScrollingMapsTheThumbOntoTheRows) {
    SkillsGump* window = Open();
    Click(window, 30, RowY(0));
    const int32_t rows = window->RowCount();
    // Three headers and 43 skills give 46 rows, so a thumb halfway along the track puts row 23
    // first.
    EXPECT_EQ(rows, 3 + 54 - 6 - 5) << "group 0 holds every other listed skill";
    window->OnScroll(50, 100, nullptr);
    EXPECT_EQ(window->FirstVisibleRow(), rows / 2);
    // A track of length 0 must not be divided by; the position of 7 is ignored.
    window->OnScroll(7, 0, nullptr);
    EXPECT_EQ(window->FirstVisibleRow(), 0) << "an empty track gives the first row";
    window->ScrollBy(-3);
    EXPECT_EQ(window->FirstVisibleRow(), 0);
}

TEST_F(SkillsWindow, TheWindowShowsItsRowsInItsOwnPicture) {
    // The skill rows' hue 648.
    HueTable()[647].colours.fill(0x7FFF);
    ThePlayState().skillValues[1] = 505;
    SkillsGump* window = Open();
    Click(window, 30, RowY(1));
    const Image16* picture = window->LayerPicture(0);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(window->Width(), 345) << "without the background art the fallback width";
    EXPECT_EQ(window->Height(), 300);
    // Looks for a single non-zero pixel within the row's height and the given columns, with the
    // right column excluded. It shows that something is drawn there, not which text.
    const auto rowHasText = [&](int32_t row, int32_t left, int32_t right) {
        const int32_t top = 74 + 2 + SkillsGump::RowHeight * row;
        for (int32_t y = top; y < top + SkillsGump::RowHeight; ++y) {
            for (int32_t x = left; x < right; ++x) {
                if (picture->PixelAt(x, y) != 0) {
                    return true;
                }
            }
        }
        return false;
    };
    EXPECT_TRUE(rowHasText(0, 44, 130)) << "the first group's name";
    EXPECT_TRUE(rowHasText(2, 48, 100)) << "the first skill's name";
    // The value ends at column 345 - 74 = 271, measured from the right edge of the window. The
    // strip that starts one column later must stay empty.
    EXPECT_TRUE(rowHasText(2, 345 - 74 - 30, 345 - 74)) << "its value, right-aligned";
    EXPECT_FALSE(rowHasText(2, 345 - 73, 345 - 60)) << "nothing right of the value";
    // Three headers and five skills fill rows 0 to 7, so row 9 must be blank.
    EXPECT_FALSE(rowHasText(9, 28, 255)) << "no row past the last";
}

TEST_F(SkillsWindow, GroupAndSkillNamesStandWholeInTheirRows) {
    HueTable()[647].colours.fill(0x7FFF);
    SkillsGump* window = Open();
    Click(window, 30, RowY(1));
    const Image16* picture = window->LayerPicture(0);
    ASSERT_NE(picture, nullptr);
    // The fixture's glyphs are solid blocks ten pixels high: every one of their rows shows.
    const auto inkedRows = [&](int32_t row, int32_t left, int32_t right) {
        const int32_t top = 74 + 2 + SkillsGump::RowHeight * row;
        int32_t rows = 0;
        for (int32_t y = top; y < top + SkillsGump::RowHeight; ++y) {
            for (int32_t x = left; x < right; ++x) {
                if (picture->PixelAt(x, y) == GlyphColour) {
                    ++rows;
                    break;
                }
            }
        }
        return rows;
    };
    const struct {
        const char* what;
        int32_t row, left, right;
    } cases[] = {
        {"a group's name", 1, 44, 90},
        {"a skill's name", 2, 48, 90},
        {"a skill's value", 2, 345 - 74 - 18, 345 - 74},
    };
    for (const auto& shown : cases) {
        EXPECT_EQ(inkedRows(shown.row, shown.left, shown.right), 10) << shown.what;
    }
}

} // namespace
