/*
 * Checks character creation from the text of the profession file to the bytes of the create
 * request. The parser, slider, name and simple button tests work on plain values, while the
 * CharacterCreation tests use a fixture that writes and loads demo data and drives the real pages
 * by presses, drags and their static handlers. Control follows the player's road: the profession
 * page fills the shared creation record, the appearance page adds looks and a name, the city map
 * picks a start, and finishing queues a packet on the main connection. The record, the login
 * windows and the message boxes are shared, so results are read there as well as from the pages.
 * Tests that close windows run FlushClosedGumps before they open or look for the next one.
 */
#include "gfx/painter.h"
#include "login/character_creation.h"
#include "login/creation_widgets.h"
#include "login/login_flow.h"
#include "login/login_screens.h"
#include "login/login_windows.h"
#include "login/profession_file.h"
#include "net/account_session.h"
#include "net/config_file_sync.h"
#include "net/packet_fields.h"
#include "resources/account_features.h"
#include "resources/ascii_font.h"
#include "resources/gump_art.h"
#include "resources/hues.h"
#include "resources/image16.h"
#include "resources/installed_facets.h"
#include "resources/skill_names.h"
#include "resources/string_table.h"
#include "resources/unicode_font.h"
#include "settings/preferences.h"
#include "settings/speech_settings.h"
#include "testkit/cliloc_writer.h"
#include "testkit/colour_contrast.h"
#include "testkit/demo_art_and_text.h"
#include "testkit/demo_creation.h"
#include "testkit/fake_clock.h"
#include "testkit/message_boxes.h"
#include "tests/handlers/login_fixture.h"
#include "ui/button.h"
#include "ui/html_view.h"
#include "ui/hue_control.h"
#include "ui/input_control.h"
#include "ui/list_box_control.h"
#include "ui/mouse_capture.h"
#include "ui/scroll_choice_gump.h"
#include "ui/thumb.h"
#include "ui/wheel_target.h"
#include "ui/window_list_state.h"
#include "world/character_name_rules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <map>
#include <span>
#include <string>
#include <vector>

namespace {

using namespace logintest;

// The reports of the profession file reader, kept for the test that reads them.
std::vector<std::string> reports;

// The callback gets no context argument, so it can only append to the shared vector. Each report
// is stored as "line: reason", which makes one entry per call and lets the tests count reports by
// size.
void KeepReport(int32_t line, const char* why) {
    reports.push_back(std::to_string(line) + ": " + why);
}

// Emptying the shared vector first makes the reports found afterwards belong to this text alone. A
// test that parses several texts must therefore check the reports of one before it parses the
// next.
ProfessionEntries Parse(const std::string& text) {
    reports.clear();
    ProfessionEntries entries;
    ParseProfessionText(text, entries, KeepReport);
    return entries;
}

// The lines passed in must end with a newline, or End would join the last of them. Block("Name
// a\n") gives "Begin\nName a\nEnd\n".
std::string Block(const std::string& lines) {
    return "Begin\n" + lines + "End\n";
}

// The block mixes the order, the letter case and the indentation of its keys: "gump", "Stat str",
// "Skill tactics" and "TRUE" must read the same as their capitalised forms. Skills are the
// exception to free order, as they are listed in the order of their lines.
TEST(ProfessionFile, EveryKeyOfABlockInAnyOrder) {
    const ProfessionEntries entries = Parse(Block("  Stat Dex 25\n"
                                                  "Skill Magery 50\n"
                                                  "gump 5571\n"
                                                  "TrueName \"The Warrior of Old\"\n"
                                                  "Children a, b.c\n"
                                                  "Type Category\n"
                                                  "TopLevel TRUE\n"
                                                  "DescId 1200002\n"
                                                  "NameId 1200001\n"
                                                  "Desc 7\n"
                                                  "Stat Int 12\n"
                                                  "Stat str 45\n"
                                                  "Skill tactics 30\n"
                                                  "Name warrior\n"
                                                  "Unknown key\n"));
    ASSERT_EQ(entries.size(), 1u);
    const ProfessionEntry& entry = *entries[0];
    EXPECT_EQ(entry.name, "warrior");
    EXPECT_EQ(entry.trueName, "The Warrior of Old");
    EXPECT_EQ(entry.professionId, 7);
    EXPECT_EQ(entry.nameId, 1200001);
    EXPECT_EQ(entry.descId, 1200002);
    EXPECT_EQ(entry.gumpBase, 5571);
    EXPECT_EQ(entry.isCategory, 1);
    EXPECT_EQ(entry.topLevel, 1);
    EXPECT_EQ(entry.str, 45);
    EXPECT_EQ(entry.dex, 25);
    EXPECT_EQ(entry.intel, 12);
    ASSERT_EQ(entry.skills.size(), 2u);
    // Skill names become numbers through the reader's own table: this test loads no skill file,
    // yet Magery gives 25 and Tactics 27.
    EXPECT_EQ(entry.skills[0].skill, 25);
    EXPECT_EQ(entry.skills[0].value, 50);
    EXPECT_EQ(entry.skills[1].skill, 27);
    // Comma, blank and dot each separate children, so "a, b.c" makes three names, and the comma
    // followed by a blank adds no empty one.
    EXPECT_EQ(entry.children, (std::vector<std::string>{"a", "b", "c"}));
    // Parsing alone sets no parents; that is a separate step, done by LinkProfessionParents once
    // the whole list is there.
    EXPECT_EQ(entry.parent, nullptr);
    // The line "Unknown key" is passed over in silence, unlike an unknown skill name, which the
    // next test expects to be reported.
    EXPECT_TRUE(reports.empty());
}

TEST(ProfessionFile, SingleLinesSetTheirFieldOrAreSkippedWithAReport) {
    // One row gives a single key line and what the entry must hold after it. Fields that the line
    // does not touch are expected at 0, so a value that lands in the wrong field shows up too. The
    // id is what Desc writes into professionId.
    struct Case {
        std::string line;
        int16_t skill, value; // -1: no skill
        int16_t str;
        int32_t id;
        uint8_t topLevel;
        bool reported;
    };
    // Numbers are read up to the first character that does not fit and held to the field's type:
    // "30.5" gives 30, "x7" gives 0, 99999 stops at 32767 for a 16-bit stat, and 99999999999 stops
    // at INT32_MAX. A known skill without a number is kept with value 0, while an unknown one is
    // dropped with a report. An unknown stat is dropped without one.
    const Case cases[] = {
        {"Skill Magery 50", 25, 50, 0, 0, 0, false},
        {"Skill magery, 50", 25, 50, 0, 0, 0, false},
        {"Skill Ninjitsu 50", 53, 50, 0, 0, 0, false},
        {"Skill Unknown 50", -1, 0, 0, 0, 0, true},
        {"Skill Magery", 25, 0, 0, 0, 0, false},
        {"Stat Str 45", -1, 0, 45, 0, 0, false},
        {"Stat Foo 9", -1, 0, 0, 0, 0, false},
        {"Stat Str 99999", -1, 0, 32767, 0, 0, false},
        {"TopLevel false", -1, 0, 0, 0, 0, false},
        {"TopLevel", -1, 0, 0, 0, 0, false},
        {"Desc 30.5", -1, 0, 0, 30, 0, false},
        {"Desc -4", -1, 0, 0, -4, 0, false},
        {"Desc 99999999999", -1, 0, 0, INT32_MAX, 0, false},
        {"Desc x7", -1, 0, 0, 0, 0, false},
        {"Desc", -1, 0, 0, 0, 0, false},
    };
    for (const Case& c : cases) {
        const ProfessionEntries entries = Parse(Block(c.line + "\n"));
        ASSERT_EQ(entries.size(), 1u) << c.line;
        const ProfessionEntry& entry = *entries[0];
        // A skill of -1 asks for an empty list, which differs from a skill listed with value 0, as
        // "Skill Magery" gives.
        if (c.skill < 0) {
            EXPECT_TRUE(entry.skills.empty()) << c.line;
        } else {
            ASSERT_EQ(entry.skills.size(), 1u) << c.line;
            EXPECT_EQ(entry.skills[0].skill, c.skill) << c.line;
            EXPECT_EQ(entry.skills[0].value, c.value) << c.line;
        }
        EXPECT_EQ(entry.str, c.str) << c.line;
        EXPECT_EQ(entry.professionId, c.id) << c.line;
        EXPECT_EQ(entry.topLevel, c.topLevel) << c.line;
        EXPECT_EQ(!reports.empty(), c.reported) << c.line;
    }
}

// Begin and End are matched as parts of a line, so "BeginX" opens a block and any line with "End"
// in it closes one. A profession whose name contains those letters cannot be read as a name line.
TEST(ProfessionFile, BeginAndEndAreFoundInsideWordsAndEachBlockIsListedOnce) {
    // "Endurance" ends the block; the key lines after it still change the listed entry, and the
    // real End does not list it a second time.
    ProfessionEntries entries = Parse("BeginX\nName Endurance\nDesc 3\nEnd\nEnd\n");
    ASSERT_EQ(entries.size(), 1u);
    // The line "Name Endurance" was taken as the end of the block, so its name is never stored,
    // while Desc 3 after it still reaches the entry.
    EXPECT_EQ(entries[0]->name, "");
    EXPECT_EQ(entries[0]->professionId, 3);

    entries = Parse("End\nName stray\nBegin\nName kept\nEnd\n");
    ASSERT_EQ(entries.size(), 1u) << "an End before any Begin lists nothing";
    EXPECT_EQ(entries[0]->name, "kept");
    // The End and the Name line before the first Begin give one report between them, not one for
    // each line.
    EXPECT_EQ(reports.size(), 1u);

    // Two blocks are left unfinished here: "lost" is cut off by a second Begin and "open" by the
    // end of the text. The two reports match them, and the block between, which has its End, is
    // still listed.
    entries = Parse("Begin\nName lost\nBegin\nName second\nEnd\nBegin\nName open\n");
    ASSERT_EQ(entries.size(), 1u) << "blocks without End are dropped";
    EXPECT_EQ(entries[0]->name, "second");
    EXPECT_EQ(reports.size(), 2u);

    // Lines that end in carriage return and newline must leave no trace in the values: a name read
    // as "a\r" would fail the comparison below.
    entries = Parse("Begin\r\nName a\r\nEnd\r\nBegin\r\nName b\r\nEnd\r\n");
    ASSERT_EQ(entries.size(), 2u) << "in block order";
    EXPECT_EQ(entries[0]->name, "a");
    EXPECT_EQ(entries[1]->name, "b");
}

// The file is input of any size, so the list, the names, the children and the skills each have a
// limit. Reaching one cuts or drops the surplus and keeps what was read before.
TEST(ProfessionFile, AHugeFileIsHeldToItsLimits) {
    std::string text;
    for (int i = 0; i < 1000; ++i) {
        text += Block("Name p" + std::to_string(i) + "\n");
    }
    ProfessionEntries entries = Parse(text);
    EXPECT_EQ(entries.size(), ProfessionFileLimits::MaxEntries);
    // Each block past the limit is reported once, so the reports and the listed entries add up to
    // the 1000 blocks.
    EXPECT_EQ(reports.size(), 1000 - ProfessionFileLimits::MaxEntries);

    std::string children = "Children";
    std::string skills;
    // Each list gets 200 items. The children share one line, which grows to 898 characters, while
    // the skills stand on 200 lines of their own.
    for (int i = 0; i < 200; ++i) {
        children += " c" + std::to_string(i);
        skills += "Skill Magery " + std::to_string(i) + "\n";
    }
    const std::string longName(600, 'x');
    entries = Parse(Block("Name " + longName + "\n" + children + "\n" + skills));
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0]->name, std::string(ProfessionEntry::MaxNameLength, 'x'))
        << "cut to the field; the rest of the long line is read as lines of its own";
    // Only an upper bound holds for the children. Their line is longer than the 605 characters of
    // the name line, which is already read in pieces, so some of the names fall outside the
    // Children key.
    EXPECT_LE(entries[0]->children.size(), ProfessionFileLimits::MaxChildren);
    // Repeats of one skill are not merged: the list fills up to its limit with Magery alone.
    EXPECT_EQ(entries[0]->skills.size(), ProfessionFileLimits::MaxSkills);
}

// Four small blocks and a chain of 200 categories go in. "missing" and "level200" name no entry
// and must be passed over. "loop" names itself as "LOOP", which shows that children are matched
// without regard to case and that a cycle must not keep the linking from ending.
TEST(ProfessionFile, ParentsComeFromTheLastCategoryNamingAChildEvenInDeepOrCyclicTrees) {
    std::string text = Block("Name first\nType Category\nChildren shared\n") +
                       Block("Name second\nType Category\nChildren shared, missing\n") +
                       Block("Name shared\n") + Block("Name loop\nType Category\nChildren LOOP\n");
    for (int i = 0; i < 200; ++i) {
        text += Block("Name level" + std::to_string(i) + "\nType Category\nChildren level" +
                      std::to_string(i + 1) + "\n");
    }
    ProfessionEntries entries = Parse(text);
    LinkProfessionParents(entries);
    EXPECT_EQ(FindProfession(entries, "shared")->parent, FindProfession(entries, "second"));
    EXPECT_EQ(FindProfession(entries, "loop")->parent, FindProfession(entries, "loop"));
    // "level150" is the 155th block of the text, so ProfessionFileLimits::MaxEntries has to leave
    // room for it, or this lookup finds no entry.
    EXPECT_EQ(FindProfession(entries, "level150")->parent, FindProfession(entries, "level149"));
    EXPECT_EQ(FindProfession(entries, "first")->parent, nullptr);
}

// The moved slider keeps its value and the others absorb the difference to the total. From {60,
// 30, 10} with the second moved, the sum is 100 and 20 too much; the third is at its minimum of
// 10, so the first gives all 20 and ends at 40. From {40, 30, 0} with the third moved, 30 are
// missing; the first takes 10 up to its maximum of 50 and the second takes the other 20.
TEST(SliderGroupRebalance, TheOthersGiveAndTakeWithinTheRange) {
    struct Case {
        std::vector<int32_t> values;
        size_t moved;
        int32_t total, minimumTotal, minimum, maximum;
        std::vector<int32_t> expected;
    };
    // total and minimumTotal are equal in each row, so the expected values must add up to exactly
    // that sum. In {35, 25, 25} the excess of 5 does not halve, and the later slider gives the odd
    // unit: 23 and 22.
    const Case cases[] = {
        {{60, 30, 10}, 1, 80, 80, 10, 60, {40, 30, 10}},
        {{40, 30, 0}, 2, 100, 100, 0, 50, {50, 50, 0}},
        {{50, 50, 50}, 2, 100, 100, 0, 50, {25, 25, 50}},
        {{35, 25, 25}, 0, 80, 80, 10, 60, {35, 23, 22}},
        // Below the total: the others gain, the odd unit going to the second.
        {{10, 20, 20}, 0, 80, 80, 10, 60, {10, 35, 35}},
        // Both others already at the top: the deficit has nowhere to go.
        {{0, 50, 50}, 0, 100, 100, 0, 50, {0, 50, 50}},
        {{20, 10, 10}, 0, 80, 80, 10, 60, {20, 30, 30}},
    };
    for (const Case& c : cases) {
        // Rebalance changes the vector in place, so it works on a copy and the row keeps its input
        // for the failure message.
        std::vector<int32_t> values = c.values;
        SliderGroup::Rebalance(values, c.moved, c.total, c.minimumTotal, c.minimum, c.maximum);
        EXPECT_EQ(values, c.expected) << c.values[0] << " " << c.values[1] << " " << c.values[2];
    }
}

// The two functions are inverse within the range: value 35 lies 25 of 50 units in, which is pixel
// 40 of 80, and pixel 40 gives 35 again. Outside it they hold to the ends, so value 99 gives pixel
// 80 and pixel -5 gives value 10.
TEST(SliderMapping, ValuesAndThumbPositionsMapOverTheTravel) {
    struct Case {
        int32_t value, x;
    };
    // Range 10 to 60 over a travel of 80 pixels.
    for (const Case c : {Case{10, 0}, Case{60, 80}, Case{35, 40}, Case{0, 0}, Case{99, 80}}) {
        EXPECT_EQ(SliderGump::ThumbXForValue(c.value, 10, 60, 80), c.x) << c.value;
    }
    for (const Case c : {Case{10, 0}, Case{60, 80}, Case{35, 40}, Case{10, -5}, Case{60, 200}}) {
        EXPECT_EQ(SliderGump::ValueForThumbX(c.x, 10, 60, 80), c.value) << c.x;
    }
    EXPECT_EQ(SliderGump::ThumbXForValue(5, 5, 5, 80), 0) << "an empty range divides by nothing";
    // With no travel at all, pixel 40 lies past the end, so the answer is the maximum and not the
    // minimum.
    EXPECT_EQ(SliderGump::ValueForThumbX(40, 10, 60, 0), 60) << "no travel divides by nothing";
}

// The flag is true for a name that is refused. A single blank, hyphen, apostrophe or dot passes,
// but two such marks in a row do not, and neither does a digit. "Lordan" and "gmx" are refused
// although the title is only their beginning, while "master" counts only as a word of its own:
// "Tom the master" is refused and "Mastermind" passes.
TEST(NameRules, NamesAreCheckedRuleByRule) {
    const std::pair<const char*, bool> cases[] = {
        {"Ayla", false},
        {"Mary-Jane", false},
        {"O'Neil", false},
        {"Ayla.", false},
        {"1Ayla", true},
        {"Ay la", false},
        {"Ay  la", true},
        {"Ay-'la", true},
        {"Ayla7", true},
        {"Lordan", true},
        {"lady bird", true},
        {"Seer of Old", true},
        {"gmx", true},
        {"Master Tom", true},
        {"Tom the master", true},
        {"Mastermind", false},
        {"Grandmasterly", false},
        {"Admin", true},
        {"", true},
    };
    for (const auto& [name, invalid] : cases) {
        EXPECT_EQ(IsCharacterNameInvalid(name), invalid) << name;
    }
}

// The creation pages over the demo art, fonts, skills, "prof.txt" and string tables, the main
// connection a paired socket whose queued packets stay readable.
class CharacterCreation : public LoginFixture {
  protected:
    // The order matters: the base fixture provides the install folder, the demo files are written
    // into it, and only then do the table, hues, fonts and skill names load. The creation strings
    // are added to the string table opened just before.
    void SetUp() override {
        LoginFixture::SetUp();
        testkit::WriteDemoDataFilesAndArt(Install().string());
        OpenTableAsWritten();
        std::map<int32_t, std::string> texts;
        testkit::AddDemoCreationStrings(texts);
        MegaCliloc::AddRecords(testkit::EncodeCliloc(texts));
        LoadHues();
        AsciiFont::LoadAll();
        LoadSkillNames();
        main = &AddSession("", false);
    }

    // The reference is to the gump that the login windows hold. Once the page is closed and
    // flushed it must not be used again; a test opens the page anew instead.
    static ProfessionGump& OpenPage() {
        OpenProfessionPage();
        return *TheLoginWindows().professionPage.Get();
    }

    // The places come in the order of the button list, so one comparison checks both where the
    // buttons stand and how they are sorted.
    static std::vector<std::pair<int32_t, int32_t>> ButtonPlaces(const ProfessionGump& page) {
        std::vector<std::pair<int32_t, int32_t>> places;
        for (const ProfessionButton* button : page.Buttons()) {
            places.emplace_back(button->Left(), button->Top());
        }
        return places;
    }

    // A null name asks for the custom button, which is the one without an entry. The result is
    // null when the level on show has no such button, and Click uses its argument unchecked, so
    // the name must belong to the level that is open.
    static ProfessionButton* ButtonOf(const ProfessionGump& page, const char* name) {
        for (ProfessionButton* button : page.Buttons()) {
            if ((button->Entry() == nullptr && name == nullptr) ||
                (button->Entry() != nullptr && name != nullptr && button->Entry()->name == name)) {
                return button;
            }
        }
        return nullptr;
    }

    // A release on a button, as the pointer gives it.
    static void Click(Gump* gump) {
        // The middle of the gump is used because the outermost pixels of a button do not count as
        // a hit.
        gump->OnLButtonDown(gump->Width() / 2, gump->Height() / 2);
        gump->OnLButtonUp(gump->Width() / 2, gump->Height() / 2);
        // The click may have replaced the page's buttons or closed a window, so the clicked gump
        // may be gone after this call. Tests look a button up again for each click.
        FlushClosedGumps();
    }

    // Chooses a skill by its name in the chooser a field opened.
    static void ChooseSkill(ProfessionGump& page, int32_t field, const std::string& name) {
        Click(page.SkillField(field));
        SkillChoiceGump* chooser = page.SkillChooser();
        // A failed assertion leaves only this helper. The calling test goes on, and its later
        // checks then fail as well.
        ASSERT_TRUE(chooser->IsVisible());
        for (int32_t row = 0; row < chooser->EntryCount(); ++row) {
            if (chooser->EntryAt(row).text == name) {
                // At most one of these two loops does any work: the row is above the visible part,
                // below it, or already inside it. Both are needed because the chooser may still be
                // scrolled from an earlier choice.
                while (row < chooser->FirstVisible()) {
                    chooser->ScrollStep(false);
                }
                while (row >= chooser->FirstVisible() + chooser->VisibleRows()) {
                    chooser->ScrollStep(true);
                }
                // The first visible row begins 10 pixels below the top, and one more pixel puts
                // the release inside the row. Row 3 with row 1 as the first visible one gives 10 +
                // 2 * RowHeight + 1.
                const int32_t y = 10 + (row - chooser->FirstVisible()) * chooser->RowHeight() + 1;
                chooser->OnLButtonUp(30, y);
                // The chooser tells the page of the choice at once, so the field already shows the
                // name when the release returns.
                EXPECT_EQ(page.SkillField(field)->GetText(), name);
                return;
            }
        }
        FAIL() << name;
    }

    static std::vector<Bytes> Sent() { return QueuedPackets(*TheMainConnection()); }

    ShardSession* main = nullptr;
};

// Loading fills the list only while it is empty. Taking one entry off and loading again leaves 5,
// where a second reading of the file would bring back 6.
TEST_F(CharacterCreation, TheFileIsReadOnceThroughTheSearchPaths) {
    LoadProfessionFile();
    ASSERT_EQ(ProfessionList().size(), 6u);
    EXPECT_EQ(ProfessionList()[1]->name, "mage");
    ProfessionList().pop_back();
    LoadProfessionFile();
    EXPECT_EQ(ProfessionList().size(), 5u) << "a list with entries is kept";
    // The number asked for is not the place in the list: the mage stands at index 1 and is found
    // as 2. Number 0 is the custom profession and -1 stands for none chosen, which has a
    // description but no name.
    EXPECT_EQ(std::u16string(GetProfessionNameText(2).c_str()), u"Mage");
    EXPECT_EQ(std::u16string(GetProfessionDescriptionText(1).c_str()), u"Strong in arms and quick to heal.");
    EXPECT_EQ(std::u16string(GetProfessionDescriptionText(0).c_str()),
              u"Choose your own stats and three skills.");
    EXPECT_EQ(std::u16string(GetProfessionDescriptionText(-1).c_str()), u"Choose a profession to begin.");
    EXPECT_TRUE(GetProfessionNameText(77).IsEmpty());
    EXPECT_TRUE(GetProfessionNameText(-1).IsEmpty());
}

TEST_F(CharacterCreation, TheTopLevelListsItsEntriesInPairsAndTheCustomButtonLast) {
    ProfessionGump& page = OpenPage();
    using Places = std::vector<std::pair<int32_t, int32_t>>;
    // Entry k stands in column k % 2 and row k / 2, with columns at 135 and 330 and rows 70 pixels
    // apart from 155. The fifth button is k = 4, so it stands at 135 and 155 + 2 * 70 = 295.
    EXPECT_EQ(ButtonPlaces(page), (Places{{135, 155}, {330, 155}, {135, 225}, {330, 225}, {135, 295}}));
    EXPECT_EQ(ButtonOf(page, nullptr), page.Buttons().back());
    EXPECT_FALSE(page.StatsVisible());
    page.Close();
    FlushClosedGumps();

    // Without a profession file only the custom profession is offered.
    ProfessionList().clear();
    // An empty list would have the file read again when the page opens. An entry that is not top
    // level keeps the list filled and still gives the page nothing to offer.
    ProfessionList().push_back(std::make_unique<ProfessionEntry>());
    ProfessionList().back()->name = "hidden";
    ProfessionGump& bare = OpenPage();
    EXPECT_EQ(ButtonPlaces(bare), (Places{{135, 155}}));
}

TEST_F(CharacterCreation, TheOpenedPageShowsItsFrameAndArtsDrawnOnce) {
    ProfessionGump& page = OpenPage();
    // The pixels are copied, because Redraw works on the page's own picture and a reference would
    // compare that picture with itself.
    const std::vector<uint16_t> opened = page.LayerPicture(0)->pixels;
    int32_t w = 0, h = 0;
    ASSERT_TRUE(GetGumpArtSize(2600, &w, &h));
    // The corner art is drawn at 100, 80, so its middle must hold a pixel other than 0, the value
    // of a place where nothing was drawn.
    EXPECT_NE(page.LayerPicture(0)->PixelAt(100 + w / 2, 80 + h / 2), 0) << "the frame's corner";
    page.Redraw();
    EXPECT_EQ(page.LayerPicture(0)->pixels, opened) << "drawing it again changes nothing";
}

TEST_F(CharacterCreation, EveryProfessionButtonShowsItsNameInDarkInkOnItsLightFrame) {
    LoadUnicodeFonts();
    // The text style is one setting shared by all text drawing. The buttons change it for their
    // names, and a style left behind would alter whatever is drawn next.
    const uint32_t style = GetTextStyle();
    ProfessionGump& page = OpenPage();
    ASSERT_FALSE(page.Buttons().empty());
    for (const ProfessionButton* button : page.Buttons()) {
        const Image16& picture = *button->LayerPicture(0);
        size_t inked = 0;
        // The counted area is the part of the button that holds the name, 145 by 32 pixels from
        // 17, 18. Only the exact ink value counts, so the pixels of the frame add nothing.
        for (int32_t y = 18; y < 50; ++y) {
            for (int32_t x = 17; x < 17 + 145; ++x) {
                inked += picture.PixelAt(x, y) == 0x0C63 ? 1 : 0;
            }
        }
        EXPECT_GT(inked, 20u) << (button->Entry() != nullptr ? button->Entry()->name : "custom");
    }
    EXPECT_EQ(GetTextStyle(), style) << "the text style is put back";
    ResetUnicodeFonts();
}

TEST_F(CharacterCreation, TheCustomProfessionKeepsTheSlidersAndTakesChosenSkills) {
    ProfessionGump& page = OpenPage();
    // The custom button opens no other page: the same gump drops its profession buttons and shows
    // sliders and skill fields, which is why the list is empty just below.
    Click(ButtonOf(page, nullptr));
    EXPECT_TRUE(TheCharacterCreationData().CustomProfessionChosen);
    EXPECT_TRUE(page.Buttons().empty());
    EXPECT_EQ(page.StatSlider(0)->Value(), 60);
    EXPECT_EQ(page.StatSlider(1)->Value(), 10);
    EXPECT_EQ(page.SkillSlider(2)->Value(), 0);
    EXPECT_TRUE(page.SkillField(0)->IsVisible());
    EXPECT_EQ(page.SkillField(0)->GetText(), "Click here");

    // Fields count from 0 and the record's skills from 1, so field 1 writes skill2. The chooser
    // offers a skill that another field already holds; uniqueness is checked only by Next.
    ChooseSkill(page, 1, "Magery");
    EXPECT_FALSE(page.SkillChooser()->IsVisible());
    EXPECT_EQ(TheCharacterCreationData().skill2, 25) << "written at once";
    EXPECT_EQ(page.SkillField(1)->GetText(), "Magery");
    // Magery now stands in fields 0 and 1, which Next must refuse without opening the appearance
    // page.
    ChooseSkill(page, 0, "Magery");
    ChooseSkill(page, 2, "Tactics");
    ProfessionGump::OnNext(&page);
    EXPECT_TRUE(IsMessageBoxOpen("You must have three unique skills chosen!"));
    EXPECT_FALSE(TheLoginWindows().appearancePage);

    ChooseSkill(page, 0, "Healing");
    // The strength thumb dragged to the left end: the others take up the difference.
    SliderThumbGump* thumb = page.StatSlider(0)->ThumbGump();
    thumb->OnLButtonDown(2, 2);
    // The drag goes far past the left end, so the thumb has to stop there. The strength falls from
    // 60 to its minimum of 10, and the other two must share 70 to keep the total of 80.
    thumb->OnMouseDrag(-300, 2);
    thumb->OnLButtonUp(-300, 2);
    EXPECT_EQ(page.StatSlider(0)->Value(), 10);
    EXPECT_EQ(page.StatSlider(1)->Value() + page.StatSlider(2)->Value(), 70);
    ProfessionGump::OnNext(&page);
    ASSERT_TRUE(TheLoginWindows().appearancePage);
    EXPECT_FALSE(page.IsVisible());
    // The reference is to the shared record and not to a copy, so the checks after going back and
    // choosing again read its current values.
    const CharacterCreationData& data = TheCharacterCreationData();
    EXPECT_EQ(data.str, 10);
    EXPECT_EQ(data.str + data.dex + data.intel, 80);
    EXPECT_EQ(data.skill1, 17);
    EXPECT_EQ(data.skill2, 25);
    EXPECT_EQ(data.skill3, 27);
    EXPECT_EQ(data.value1 + data.value2 + data.value3, 100);
    // Number 0 marks a custom profession in the record and, through it, in the create request.
    EXPECT_EQ(data.professionId, 0);

    // Back on the appearance page returns to the same custom page; back there lists the top level.
    CharCreationGump::OnBack(TheLoginWindows().appearancePage.Get());
    EXPECT_TRUE(page.IsVisible());
    ProfessionGump::OnBack(&page);
    EXPECT_FALSE(TheCharacterCreationData().CustomProfessionChosen);
    EXPECT_EQ(page.Buttons().size(), 5u);

    // The custom profession chosen again still holds its skills beside its numbers, and Next takes it.
    Click(ButtonOf(page, nullptr));
    EXPECT_EQ(page.StatSlider(0)->Value(), 10);
    const char* const kept[] = {"Healing", "Magery", "Tactics"};
    for (int32_t field = 0; field < 3; ++field) {
        EXPECT_EQ(page.SkillField(field)->GetText(), kept[field]);
    }
    EXPECT_EQ(data.skill1, 17);
    EXPECT_EQ(data.skill3, 27);
    ProfessionGump::OnNext(&page);
    EXPECT_TRUE(TheLoginWindows().appearancePage->IsVisible());
    EXPECT_FALSE(page.IsVisible());
}

TEST_F(CharacterCreation, ACategoryListsItsChildrenWithoutMovingOnAndUpGoesBack) {
    ProfessionGump& page = OpenPage();
    Click(ButtonOf(page, "crafters"));
    ASSERT_EQ(page.Buttons().size(), 2u);
    EXPECT_EQ(page.Buttons()[0]->Entry()->name, "smith");
    EXPECT_FALSE(TheLoginWindows().appearancePage) << "a category does not run the next step";
    EXPECT_TRUE(OpenMessageBoxTexts().empty());
    // A press at this spot of the page itself goes up one level. No button is involved, so the
    // page gets the press directly, and a null Current means the top level.
    page.OnLButtonDown(235, 60);
    EXPECT_EQ(page.Buttons().size(), 5u);
    EXPECT_EQ(page.Current(), nullptr);

    // Going up built new buttons, so the category is looked up again instead of reusing the button
    // of the first click.
    Click(ButtonOf(page, "crafters"));
    Click(ButtonOf(page, "smith"));
    ASSERT_TRUE(TheLoginWindows().appearancePage) << "a profession moves on at once";
    const CharacterCreationData& data = TheCharacterCreationData();
    EXPECT_EQ(data.professionId, 10);
    EXPECT_EQ(data.skill1, 7);
    EXPECT_EQ(data.value1, 50);
    EXPECT_EQ(data.str, 45);
}

// The knight needs feature bit 0x10 together with list flag 0x20; either one alone is refused. In
// the last row an edit server address takes the place of the missing flag while the feature bit is
// set.
TEST_F(CharacterCreation, GatedProfessionsNeedTheirFeatures) {
    struct Case {
        uint32_t features, flags, editServer;
        bool refused;
    };
    for (const Case c : {Case{0, 0, 0, true}, Case{0x10, 0, 0, true}, Case{0, 0x20, 0, true},
                         Case{0x10, 0x20, 0, false}, Case{0x10, 0, 0x7F000001, false}}) {
        // The features are reset before they are set, so that no bit of the row before can let a
        // refused profession through.
        ResetAccountFeatures();
        AccountFeatures::SetFeatureWord(c.features);
        AccountFeatures::SetCharacterListFlags(c.flags);
        ThePreferenceState().editServerAddress = c.editServer;
        ProfessionGump& page = OpenPage();
        Click(ButtonOf(page, "knight"));
        EXPECT_EQ(IsMessageBoxOpen("Your account cannot choose this profession yet."), c.refused)
            << c.features;
        EXPECT_EQ(static_cast<bool>(TheLoginWindows().appearancePage), !c.refused) << c.features;
        // Pages and boxes of this row must be gone before the next one: a box left open would
        // count as a refusal, and an appearance page left open as an acceptance.
        CloseCreationPages();
        CloseLoginWaitingBoxes();
        FlushClosedGumps();
    }
    // The address is a shared preference, so it is cleared for the tests that follow.
    ThePreferenceState().editServerAddress = 0;
}

TEST_F(CharacterCreation, SkillsAreOfferedByTheAccountsFeatures) {
    // The skill is looked up by name in the loaded table, so the rows do not depend on its
    // numbering. A name that is not in the table is a failure of its own and not merely a skill
    // that is not offered.
    const auto offered = [](const char* name) {
        const SkillNameTable& table = SkillNames();
        for (int32_t i = 0; i < table.count; ++i) {
            if (std::string(table.names[static_cast<size_t>(i)].data()) == name) {
                return IsSkillOfferedAtCreation(i);
            }
        }
        ADD_FAILURE() << name;
        return false;
    };
    // One column stands for a pair of skills that come together: necromancy also for Chivalry, and
    // bushido also for Ninjitsu.
    struct Case {
        uint32_t features, flags;
        bool necromancy, focus, bushido;
    };
    // Focus follows flag 0x20 alone. Necromancy appears with feature 0x10 and flag 0x20 together,
    // and not with the flag alone. Bushido appears in the row that holds feature 0x40 and flag
    // 0x80; with 0x40 but only flag 0x20 it stays away.
    for (const Case c : {Case{0, 0, false, false, false}, Case{0x10, 0x20, true, true, false},
                         Case{0, 0x20, false, true, false}, Case{0x50, 0xA0, true, true, true},
                         Case{0x40, 0x20, false, true, false}}) {
        ResetAccountFeatures();
        AccountFeatures::SetFeatureWord(c.features);
        AccountFeatures::SetCharacterListFlags(c.flags);
        EXPECT_EQ(offered("Necromancy"), c.necromancy) << c.features << " " << c.flags;
        EXPECT_EQ(offered("Chivalry"), c.necromancy) << c.features << " " << c.flags;
        EXPECT_EQ(offered("Focus"), c.focus) << c.features << " " << c.flags;
        EXPECT_EQ(offered("Bushido"), c.bushido) << c.features << " " << c.flags;
        EXPECT_EQ(offered("Ninjitsu"), c.bushido) << c.features << " " << c.flags;
        EXPECT_FALSE(offered("Stealth"));
        EXPECT_TRUE(offered("Magery"));
    }
}

TEST_F(CharacterCreation, AReadyMadeProfessionsValuesAreHeldToTheSliders) {
    auto entry = std::make_unique<ProfessionEntry>();
    entry->name = "giant";
    entry->topLevel = 1;
    entry->professionId = 12;
    entry->str = 70;
    entry->dex = 5;
    entry->intel = 5;
    entry->skills = {{40, 80}};
    // The list is no longer empty after this, so opening the page does not read the file and the
    // giant is the only ready-made profession on offer.
    ProfessionList().push_back(std::move(entry));
    ProfessionGump& page = OpenPage();
    Click(ButtonOf(page, "giant"));
    // Strength 70 is held to 60, dexterity 5 is raised to 10, and the skill value 80 is held to
    // 50, the ends of the sliders' ranges.
    EXPECT_EQ(page.StatSlider(0)->Value(), 60);
    EXPECT_EQ(page.StatSlider(1)->Value(), 10);
    EXPECT_EQ(page.SkillSlider(0)->Value(), 50);
    EXPECT_EQ(page.ChosenSkill(1), 0) << "a missing skill stands as skill 0";
    // Two skills are missing and both stand as 0, so the three are not unique. The profession is
    // stopped by the same check as a custom one.
    EXPECT_TRUE(IsMessageBoxOpen("You must have three unique skills chosen!"));
}

TEST(SimpleButtonInput, AReleaseAnywhereNotifiesAndTheEdgesDoNotHit) {
    // The target records each notification in order, so the final comparison shows both the id and
    // that it came exactly once. It is declared before the button that points to it, so it
    // outlives it.
    struct Target : NotifyTarget {
        std::vector<int32_t> ids;
        void OnNotify(int32_t id) override { ids.push_back(id); }
    } target;
    // The number 42 is the id that the target receives. The last three are the arts at rest,
    // pressed and under the pointer, which the checks below see as 1, 2 and 3.
    SimpleButton button(0, 0, 20, 20, &target, 42, 1, 2, 3);
    EXPECT_FALSE(button.HitTest(0, 5));
    EXPECT_FALSE(button.HitTest(5, 0));
    EXPECT_TRUE(button.HitTest(1, 1));
    button.OnMouseHover(5, 5);
    EXPECT_EQ(button.CurrentArt(), 3);
    button.OnLButtonDown(5, 5);
    EXPECT_EQ(button.CurrentArt(), 2);
    // The pointer leaves before the release, and the release comes far outside. It still notifies,
    // because the position is not checked here: whoever sends the button a release decides that it
    // belongs to it.
    button.OnMouseLeave();
    button.OnLButtonUp(400, 400);
    EXPECT_EQ(target.ids, std::vector<int32_t>{42});
    EXPECT_EQ(button.CurrentArt(), 1);
}

TEST_F(CharacterCreation, TheSkillChooserHidesOnlyForARowThatHoldsASkill) {
    struct Target : NotifyTarget {
        std::vector<int32_t> ids;
        void OnNotify(int32_t id) override { ids.push_back(id); }
    } target;
    SkillChoiceGump chooser(0, 0, 200, 215, &target, 10, 9);
    chooser.AddEntry(4, "Arms Lore");
    chooser.AddEntry(17, "Healing");
    const int32_t row = chooser.RowHeight();
    // Two entries fill rows 0 and 1, so row 2 lies inside the gump but holds nothing, and a
    // release there must not choose.
    chooser.OnLButtonUp(30, 10 + 2 * row + 1);
    EXPECT_TRUE(chooser.IsVisible()) << "below the last entry";
    chooser.OnLButtonUp(5, 11);
    EXPECT_TRUE(chooser.IsVisible()) << "left of the list";
    EXPECT_TRUE(target.ids.empty());
    chooser.OnLButtonUp(30, 10 + row + 1);
    EXPECT_FALSE(chooser.IsVisible());
    // The result is the row and not the skill: Healing is skill 17 but stands in row 1. The
    // notification carries only the chooser's own id, 10, so the receiver has to ask for the row.
    EXPECT_EQ(chooser.Chosen(), 1);
    EXPECT_EQ(target.ids, std::vector<int32_t>{10});
    chooser.SetVisible(true);
    // The right button puts the chooser away without the need to hit a row.
    chooser.OnRButtonUp(30, 12);
    EXPECT_FALSE(chooser.IsVisible());
}

TEST_F(CharacterCreation, TheSkillListScrollsByTheWheelAHeldArrowAndItsThumb) {
    // The chooser is made with new and linked, then ended by Close and not by delete.
    auto* chooser = new SkillChoiceGump(0, 0, 200, 215, nullptr, 10, 9);
    chooser->Link(nullptr);
    // The list opens as the player's click on its field shows it.
    chooser->SetVisible(true);
    for (int32_t skill = 0; skill < 54; ++skill) {
        chooser->AddEntry(skill, "Skill " + std::to_string(skill));
    }
    // This is the highest row that can be the first visible one, where the last entry stands at
    // the bottom of the list. The limits of the scrolling below are measured against it.
    const int32_t last = chooser->EntryCount() - chooser->VisibleRows();
    ASSERT_GT(last, 10);
    Button* down = nullptr;
    for (Gump* child = chooser->FirstChild(); child != nullptr; child = child->NextSibling()) {
        // Both arrows are buttons. The upper one stands at the very top of the chooser, so a
        // button with a Top above 0 is the lower one.
        if (auto* button = gump_cast<Button>(child); button != nullptr && child->Top() > 0) {
            down = button;
        }
    }
    ASSERT_NE(down, nullptr);
    Thumb* thumb = chooser->ScrollThumb();
    ASSERT_NE(thumb, nullptr);
    const int32_t thumbTop = thumb->Top();
    EXPECT_EQ(thumbTop, 21) << "the thumb starts below the up arrow";

    // The arrow held down goes on after its first step; let go, it stops.
    down->OnLButtonDown(2, 2);
    // The press itself scrolls one row at once, before any idle call; the repeats come from OnIdle
    // while the arrow is held.
    EXPECT_EQ(chooser->FirstVisible(), 1);
    for (int32_t idle = 0; idle < 40; ++idle) {
        down->OnIdle();
    }
    down->OnLButtonUp(2, 2);
    const int32_t held = chooser->FirstVisible();
    // More than 5 also serves the wheel turns below: one step moves three rows, so held - 6 cannot
    // fall below row 0 and the expected numbers need no clamping.
    EXPECT_GT(held, 5);
    down->OnIdle();
    EXPECT_EQ(chooser->FirstVisible(), held);
    EXPECT_GT(thumb->Top(), thumbTop) << "the thumb follows the list";

    struct Turn {
        const char* what;
        Gump* over;
        int32_t steps;
        int32_t firstVisible;
    };
    // The held arrow may have reached the last page: the turns start upward from wherever it stopped.
    const Turn turns[] = {
        {"a turn away from the user scrolls up", chooser, 2, held - 6},
        {"a turn towards the user scrolls down", chooser, -1, held - 3},
        {"a turn over an arrow scrolls the list", down, 1, held - 6},
        {"never past the first row", chooser, 100, 0},
        {"nor past the last page", chooser, -100, last},
    };
    // The turns run in sequence on the same list, each from where the one before left it: held,
    // then held - 6, held - 3 and held - 6 again, then the two ends.
    for (const Turn& turn : turns) {
        SCOPED_TRACE(turn.what);
        TurnWheelOver(turn.over, turn.steps);
        EXPECT_EQ(chooser->FirstVisible(), turn.firstVisible);
    }

    // Dragging the thumb to the top of its track shows the first rows, half way the middle ones.
    thumb->OnLButtonDown(2, 2);
    // The drag goes 1000 pixels beyond the track, so the thumb must stop at its starting place
    // below the up arrow.
    thumb->OnMouseDrag(2, 2 - 1000);
    thumb->OnLButtonUp(2, 2 - 1000);
    EXPECT_EQ(chooser->FirstVisible(), 0);
    EXPECT_EQ(thumb->Top(), thumbTop);
    thumb->OnLButtonDown(2, 2);
    thumb->OnMouseDrag(2, 2 + thumb->Range() / 2);
    thumb->OnLButtonUp(2, 2 + thumb->Range() / 2);
    // Pixels and rows do not divide evenly, so the middle of the track may land one row to either
    // side.
    EXPECT_NEAR(chooser->FirstVisible(), last / 2, 1);
    chooser->Close();
}

// Each entry's text is drawn inside the row that a click there chooses: the pixels that one more
// entry changes all lie in its row.
TEST_F(CharacterCreation, TheSkillChoosersTextsStandInTheRowsTheyAreChosenBy) {
    SkillChoiceGump chooser(0, 0, 200, 215, nullptr, 10, 9);
    const int32_t row = chooser.RowHeight();
    for (const char* name : {"Alchemy", "Animal Lore", "Archery"}) {
        SCOPED_TRACE(name);
        // The picture is copied before the entry is added, since AddEntry draws the chooser again.
        // The picture after it can be taken by reference.
        const Image16 before = *chooser.CurrentPicture();
        chooser.AddEntry(chooser.EntryCount(), name);
        const Image16& after = *chooser.CurrentPicture();
        // The new entry is the last one, so its row begins at 10 + (count - 1) * row. The second
        // entry must change only the lines from 10 + row to 10 + 2 * row - 1.
        const int32_t top = 10 + (chooser.EntryCount() - 1) * row;
        int32_t changed = 0, outside = 0;
        for (int32_t y = 0; y < after.height; ++y) {
            for (int32_t x = 0; x < after.width; ++x) {
                if (before.PixelAt(x, y) != after.PixelAt(x, y)) {
                    ++changed;
                    outside += y < top || y >= top + row ? 1 : 0;
                }
            }
        }
        EXPECT_GT(changed, 0) << "the entry is drawn";
        EXPECT_EQ(outside, 0) << "rows " << top << " to " << top + row - 1;
    }
}

// The hair style field opens its list in view under the pointer; a press on a style chooses it.
TEST_F(CharacterCreation, TheHairStyleListShowsAndAPressChoosesAStyle) {
    auto* page = new CharCreationGump();
    TheLoginWindows().appearancePage = page;
    page->Link(nullptr);
    // The list's first row begins at y 154, so this is a point 3 pixels inside row 4. The pointer
    // is set before the list opens, because the list marks the row under it while opening.
    const int32_t pointerY = 154 + 4 * ListBoxControl::RowHeight + 3;
    display->pointer = {120, pointerY};
    page->OnDropDown(page->HairField());
    // The open list holds the mouse capture, which is how the test gets hold of it without the
    // page naming it.
    auto* list = gump_cast<ListBoxControl>(TheWindowList().MouseCapture.Get());
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->IsVisible());
    EXPECT_NE(list->CurrentPicture(), nullptr) << "the list is drawn";
    EXPECT_EQ(GumpList().front, list) << "over the page";
    EXPECT_EQ(list->Selected(), 4) << "the row under the pointer is marked at once";
    // The list takes positions relative to itself, so its own corner is taken off the screen
    // position.
    list->OnLButtonDown(120 - list->Left(), pointerY - list->Top());
    FlushClosedGumps();
    EXPECT_EQ(page->HairStyle(), 4);
    EXPECT_EQ(page->HairGraphic(), 8260);
    EXPECT_EQ(page->HairField()->GetText(), "Mohawk");
    EXPECT_FALSE(TheWindowList().MouseCapture) << "the list gives the pointer back";
}

TEST_F(CharacterCreation, TheFacialHairFieldShowsEveryStylesWholeName) {
    auto* page = new CharCreationGump();
    TheLoginWindows().appearancePage = page;
    page->Link(nullptr);
    // Each style is chosen through a newly opened list, as the one before closes with its choice.
    // Comparing the whole name shows that the field cuts none of them short.
    for (size_t row = 0; row < FacialHairStyles.size(); ++row) {
        const int32_t pointerY = 199 + static_cast<int32_t>(row) * ListBoxControl::RowHeight + 3;
        display->pointer = {120, pointerY};
        page->OnDropDown(page->FacialHairField());
        auto* list = gump_cast<ListBoxControl>(TheWindowList().MouseCapture.Get());
        ASSERT_NE(list, nullptr);
        list->OnLButtonDown(120 - list->Left(), pointerY - list->Top());
        FlushClosedGumps();
        ASSERT_EQ(page->FacialHairStyle(), static_cast<int32_t>(row));
        EXPECT_EQ(page->FacialHairField()->GetText(), FacialHairStyles[row].name);
    }
}

// Every page of character creation says what its arrows do, whatever other windows share their art.
TEST_F(CharacterCreation, EveryCreationPagesArrowsTellWhatTheyDo) {
    ProfessionGump& professions = OpenPage();
    auto* appearance = new CharCreationGump();
    appearance->Link(nullptr);
    auto* map = new StartCityMapGump(StartCityMapGump::MapArt);
    map->Link(nullptr);
    const std::pair<const char*, Gump*> pages[] = {
        {"professions", &professions}, {"appearance", appearance}, {"city map", map}};
    for (const auto& [name, page] : pages) {
        SCOPED_TRACE(name);
        int32_t arrows = 0;
        for (Gump* child = page->FirstChild(); child != nullptr; child = child->NextSibling()) {
            if (child->Is(Button::kKind) && (child->ArtId() == 5537 || child->ArtId() == 5540)) {
                ++arrows;
                EXPECT_FALSE(child->GetTooltipText(0, 0).IsEmpty()) << "art " << child->ArtId();
            }
        }
        // The count keeps the loop honest: without it, a page whose arrows were not found would
        // pass with no tooltip checked.
        EXPECT_EQ(arrows, 2);
    }
}

TEST_F(CharacterCreation, TheGenderDecidesTheWidgetsTheListsAndThePreview) {
    auto* page = new CharCreationGump();
    TheLoginWindows().appearancePage = page;
    page->Link(nullptr);
    EXPECT_EQ(page->HairStyle(), 1);
    EXPECT_EQ(page->HairGraphic(), 8251);

    // Colour buttons open their panels; pants and skirt share one.
    using C = CharCreationGump;
    const std::pair<C::Colour, C::Panel> routes[] = {
        {C::Skin, C::SkinPanel},   {C::Shirt, C::ShirtPanel}, {C::Pants, C::PantsPanel},
        {C::Skirt, C::PantsPanel}, {C::Hair, C::HairPanel},   {C::FacialHair, C::FacialHairPanel}};
    for (const auto& [colour, panel] : routes) {
        // The panels are hidden before each press. Pants and skirt open the same one, so a panel
        // left open by the first would hide that the second does nothing.
        for (int32_t p = 0; p < C::PanelCount; ++p) {
            page->HuePanel(static_cast<C::Panel>(p))->SetVisible(false);
        }
        page->OnChildChanged(page->ColourButton(colour));
        EXPECT_TRUE(page->HuePanel(panel)->IsVisible()) << colour;
    }
    page->HuePanel(C::ShirtPanel)->OnLButtonDown(3, 3);
    // The page takes over whatever hue the panel reports, so the check does not depend on the
    // palette.
    EXPECT_EQ(page->ShirtHue(), page->HuePanel(C::ShirtPanel)->ChosenHue());
    // A hover only chooses; a press (the panel holds the pointer) settles the choice, and the panel
    // steps aside for the colour buttons and swatches it covers.
    HueControl* shirts = page->HuePanel(C::ShirtPanel);
    // The press above settled the colour and hid the panel; it is open again.
    shirts->SetVisible(true);
    // The hover is at the corner opposite to the press at 3, 3, so it points at another part of
    // the panel.
    shirts->OnMouseHover(shirts->Width() - 3, shirts->Height() - 3);
    EXPECT_EQ(page->ShirtHue(), shirts->ChosenHue());
    EXPECT_TRUE(shirts->IsVisible());
    SetMouseCapture(shirts);
    shirts->OnLButtonDown(3, 3);
    EXPECT_EQ(page->ShirtHue(), shirts->ChosenHue());
    EXPECT_FALSE(shirts->IsVisible());
    EXPECT_FALSE(TheWindowList().MouseCapture) << "the pointer is given back";

    page->OnDropDown(page->HairField());
    auto* list = gump_cast<ListBoxControl>(TheWindowList().MouseCapture.Get());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->ItemCount(), 10) << "males have no buns";
    list->Close();
    // The field is set and then reported as changed, the two steps a choice from the list amounts
    // to. The page takes the graphic from the second.
    page->FacialHairField()->SetNumericValue(2);
    page->OnChildChanged(page->FacialHairField());
    EXPECT_EQ(page->FacialHairGraphic(), 8254);

    // The hue is kept to show that the change of gender does not touch it: the skirt shares the
    // colour of the pants.
    const int32_t pants = page->PantsHue();
    C::ToggleGender(page);
    EXPECT_EQ(page->Gender(), 1);
    EXPECT_FALSE(page->GenderButton(0)->IsVisible());
    EXPECT_TRUE(page->GenderButton(1)->IsVisible());
    EXPECT_FALSE(page->FacialHairField()->IsVisible());
    EXPECT_FALSE(page->ColourButton(C::FacialHair)->IsVisible());
    EXPECT_FALSE(page->ColourButton(C::Pants)->IsVisible());
    EXPECT_TRUE(page->ColourButton(C::Skirt)->IsVisible());
    EXPECT_EQ(page->PantsHue(), pants);
    page->OnChildChanged(page->ColourButton(C::FacialHair));
    EXPECT_FALSE(page->HuePanel(C::FacialHairPanel)->IsVisible()) << "no facial hair for her";
    // The capture is emptied first, so that anything found in it after the next call would have
    // been put there by the facial hair list.
    TheWindowList().MouseCapture.Reset();
    page->OnDropDown(page->FacialHairField());
    EXPECT_FALSE(TheWindowList().MouseCapture) << "her facial hair list does not open";
    page->OnDropDown(page->HairField());
    list = gump_cast<ListBoxControl>(TheWindowList().MouseCapture.Get());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->ItemCount(), 11);
    list->Close();
    // Row 10 is the eleventh style, the one that only her list has.
    page->HairField()->SetNumericValue(10);
    page->OnChildChanged(page->HairField());
    EXPECT_EQ(page->HairGraphic(), 8262);
    // Her preview: body, under layer, skirt, shirt and the buns; no beard.
    const auto layers = page->PreviewLayers();
    // Each layer pairs an art with a hue and they are in drawing order. The third is the skirt,
    // drawn in the hue chosen for the pants.
    ASSERT_EQ(layers.size(), 5u);
    EXPECT_EQ(layers[0].first, 1888);
    EXPECT_EQ(layers[2], (std::pair<int32_t, int32_t>{1892, pants}));
    EXPECT_EQ(layers[4].first, 1841);

    C::ToggleGender(page);
    EXPECT_EQ(page->HairStyle(), 0) << "buns become no hair for him";
    EXPECT_EQ(page->HairGraphic(), 0);
    EXPECT_TRUE(page->HairField()->IsVisible());
    EXPECT_TRUE(page->FacialHairField()->IsVisible());
    const auto male = page->PreviewLayers();
    // The facial hair chosen before the first change was kept while it was hidden, so it returns
    // here as the last layer.
    ASSERT_EQ(male.size(), 5u) << "no hair layer, the beard back";
    EXPECT_EQ(male[4].first, 1883);
}

// The appearance page writes the typed name over the login screens' backdrop: every letter reads on
// what lies under it.
TEST_F(CharacterCreation, TheTypedNameReadsOnWhatLiesBehindIt) {
    auto* menu = new MainMenuGump();
    menu->Link(nullptr);
    // Past the log-in its account panel is gone; the backdrop stays behind the later screens.
    TheLoginWindows().accountLogin->SetVisible(false);
    auto* page = new CharCreationGump();
    TheLoginWindows().appearancePage = page;
    page->Link(nullptr);
    const auto screen = [&] {
        // The menu is drawn first and the page over it, in the order of the screen, so the picture
        // shows what really lies behind the letters.
        Image16 picture(640, 480);
        Painter painter(picture.View());
        menu->Draw(painter);
        page->Draw(painter);
        return picture;
    };
    // The screen with an empty name is the ground for the comparison: pixels that differ from it
    // were changed by the name, and it still shows what lay under them.
    page->NameEntry()->SetText("");
    const Image16 unnamed = screen();
    page->NameEntry()->SetText("Wanderer of Mist");
    const Image16 named = screen();
    std::map<uint16_t, int32_t> inks;
    std::vector<size_t> letters;
    for (size_t i = 0; i < named.pixels.size(); ++i) {
        if (named.pixels[i] != unnamed.pixels[i]) {
            ++inks[named.pixels[i]];
            letters.push_back(i);
        }
    }
    ASSERT_FALSE(letters.empty()) << "the name is drawn";
    // Changed pixels may belong to the letters or to the moved caret. The most frequent colour
    // among them is taken as the ink, so the test needs no fixed colour.
    const uint16_t ink = std::max_element(inks.begin(), inks.end(), [](const auto& a, const auto& b) {
                             return a.second < b.second;
                         })->first;
    // The letters in the ink, each over what was there before it was written (the caret that moved
    // on leaves its place, which is no letter).
    std::erase_if(letters, [&](size_t letter) { return named.pixels[letter] != ink; });
    ASSERT_FALSE(letters.empty());
    // Legibility is judged at the worst letter pixel and not on average, as a single bright or
    // dark patch of the backdrop can swallow part of a name.
    size_t worst = letters.front();
    for (const size_t letter : letters) {
        if (testkit::ContrastRatio(ink, unnamed.pixels[letter]) <
            testkit::ContrastRatio(ink, unnamed.pixels[worst])) {
            worst = letter;
        }
    }
    EXPECT_GE(testkit::ContrastRatio(ink, unnamed.pixels[worst]), 4.5)
        << std::hex << ink << " on " << unnamed.pixels[worst] << std::dec << " at (" << worst % 640 << ", "
        << worst / 640 << ")";
}

TEST_F(CharacterCreation, TheNameIsCheckedBeforeTheCityMapOpens) {
    // The custom flag decides the road: with it set, a good name leads on to the city map, and
    // nothing is sent yet.
    TheCharacterCreationData().CustomProfessionChosen = true;
    auto* page = new CharCreationGump();
    TheLoginWindows().appearancePage = page;
    page->Link(nullptr);
    const std::pair<const char*, const char*> refusals[] = {{"A", "Your character name is too short."},
                                                            {"Lordan", "Unacceptable name."},
                                                            {"Ay  la", "Unacceptable name."}};
    for (const auto& [name, message] : refusals) {
        page->NameEntry()->SetText(name);
        CharCreationGump::OnNext(page);
        EXPECT_TRUE(IsMessageBoxOpen(message)) << name;
        EXPECT_FALSE(TheLoginWindows().startCityPage) << name;
        // The box is closed and the page shown again, so that the next name starts from the same
        // state and cannot match the box of the one before.
        CloseLoginWaitingBoxes();
        page->SetVisible(true);
    }
    page->NameEntry()->SetText("Ayla");
    CharCreationGump::OnNext(page);
    ASSERT_TRUE(TheLoginWindows().startCityPage);
    EXPECT_FALSE(page->IsVisible());
    EXPECT_STREQ(TheCharacterCreationData().name, "Ayla");
    EXPECT_TRUE(Sent().empty()) << "the custom road shows the map first";
}

TEST_F(CharacterCreation, BackFromTheMapAndNextAgainKeepsTheCityChosen) {
    TheCharacterCreationData().CustomProfessionChosen = true;
    auto* page = new CharCreationGump();
    TheLoginWindows().appearancePage = page;
    page->Link(nullptr);
    page->NameEntry()->SetText("Ayla");
    CharCreationGump::OnNext(page);
    StartCityMapGump* map = TheLoginWindows().startCityPage.Get();
    ASSERT_NE(map, nullptr);
    testkit::FakeClock clock;
    // City 5 is not the map's first choice of 2, so finding it chosen later proves that it was
    // kept and not merely set anew.
    const StartCity& emberfall = StartCities[5];
    map->OnLButtonDown(emberfall.labelX + 2, emberfall.labelY);
    map->OnLButtonUp(emberfall.labelX + 2, emberfall.labelY);
    ASSERT_EQ(map->Chosen(), 5);

    // Back closes the map, and Next makes a new one. The choice must therefore be held outside the
    // map itself.
    StartCityMapGump::OnBack(map);
    FlushClosedGumps();
    ASSERT_FALSE(TheLoginWindows().startCityPage);
    EXPECT_TRUE(page->IsVisible());
    CharCreationGump::OnNext(page);
    map = TheLoginWindows().startCityPage.Get();
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->Chosen(), 5);
    EXPECT_EQ(map->Selected(), 5);
    ASSERT_NE(map->Description(), nullptr);
    EXPECT_EQ(map->Description()->Text(), GetCityDescriptionText(5));
    EXPECT_TRUE(Sent().empty());
}

// The map opens with city 2 both marked and chosen, so a player who goes straight on still gets a
// start. A press beside the labels leaves that choice as it was.
TEST_F(CharacterCreation, TheMapStartsOnTheThirdCityAndPressesPickOnlyCities) {
    auto* map = new StartCityMapGump(StartCityMapGump::MapArt);
    TheLoginWindows().startCityPage = map;
    map->Link(nullptr);
    EXPECT_EQ(map->Selected(), 2);
    EXPECT_EQ(map->Chosen(), 2);
    ASSERT_NE(map->Description(), nullptr);
    EXPECT_EQ(
        map->Description()->Text(),
        u"Brightwater is the realm's busiest market town.\n\nEvery road of the realm passes its bridge.");
    // The pointer is kept only to compare addresses. Choosing another city replaces the view, so
    // it must not be followed afterwards.
    HtmlView* shown = map->Description();
    testkit::FakeClock clock;
    map->OnLButtonDown(5, 470);
    map->OnLButtonUp(5, 470);
    EXPECT_EQ(map->Chosen(), 2) << "empty map";
    // The clock moves on so that the next press does not pair with this one as a double click,
    // which would create the character.
    clock.Advance(600);
    map->OnIdle();
    const StartCity& city = StartCities[2];
    // The label's area begins at its left edge: a pixel to the right of it hits the city, and a
    // pixel to the left hits none, which is -1.
    EXPECT_EQ(map->CityAtPoint(city.labelX + 1, city.labelY), 2);
    EXPECT_EQ(map->CityAtPoint(city.labelX - 1, city.labelY), -1);
    const StartCity& fifth = StartCities[5];
    map->OnLButtonDown(fifth.labelX + 2, fifth.labelY + 1);
    map->OnLButtonUp(fifth.labelX + 2, fifth.labelY + 1);
    EXPECT_EQ(map->Chosen(), 5);
    EXPECT_NE(map->Description(), shown);
    EXPECT_EQ(GetCityDescriptionText(0),
              u"Harrowgate sits on the western cliffs.\n\nIts harbour never freezes.");
    EXPECT_EQ(GetCityDescriptionText(9), u"");
    EXPECT_EQ(GetCityDescriptionText(-1), u"");
    EXPECT_TRUE(Sent().empty()) << "the presses were further apart than a double click";
}

// The create request of a record, with the login count and facet mask as the client block holds
// them: every field at its offset, big-endian.
Bytes ExpectedCreateRequest(const CharacterCreationData& data, uint8_t serverId, uint32_t loginCount,
                            uint16_t facetMask) {
    // Fixed header: the packet byte, a four-byte and two two-byte markers and a zero fill bytes 0
    // to 9. The name follows in 10 to 39 and the client block in 40 to 69.
    Bytes bytes{0x00};
    AppendU32(bytes, 0xEDEDEDEDu);
    AppendU16(bytes, 0xFFFF);
    AppendU16(bytes, 0xFFFF);
    bytes.push_back(0);
    // The name is cut at its terminator or at the end of the field, then filled to 30 bytes, so
    // the block begins at byte 40 whatever the length.
    Append(bytes, Text(std::string(data.name, strnlen(data.name, sizeof data.name)), 30));
    Bytes block(30, 0);
    // The facet mask stands low byte first, unlike the login count below, which stands high byte
    // first. A mask of 0x001F gives 0x1F and then 0.
    block[5] = static_cast<uint8_t>(facetMask);
    block[6] = static_cast<uint8_t>(facetMask >> 8);
    block[9] = 1;
    block[10] = static_cast<uint8_t>(loginCount >> 24);
    block[11] = static_cast<uint8_t>(loginCount >> 16);
    block[12] = static_cast<uint8_t>(loginCount >> 8);
    block[13] = static_cast<uint8_t>(loginCount);
    // Only the low byte of the profession fits, so 0x0105 goes out as 0x05. It is byte 40 + 14 =
    // 54 of the packet.
    block[14] = static_cast<uint8_t>(data.professionId);
    Append(bytes, block);
    // These ten single bytes take 70 to 79: the gender, the three stats, and each skill followed
    // by its value. The colours and hair begin at 80.
    for (const uint8_t value : {data.gender, data.str, data.dex, data.intel, data.skill1, data.value1,
                                data.skill2, data.value2, data.skill3, data.value3}) {
        bytes.push_back(value);
    }
    AppendU16(bytes, data.skinHue);
    AppendU16(bytes, data.hairGraphic);
    AppendU16(bytes, data.hairHue);
    // A female sends 0 here even if the record still holds a facial hair graphic. The hue after it
    // is sent as it stands.
    AppendU16(bytes, data.gender != 0 ? 0 : data.facialHairGraphic);
    AppendU16(bytes, data.facialHairHue);
    bytes.push_back(serverId);
    // The server takes byte 90, the city 91 and the slot 92 to 95, with the low byte of the slot
    // in 95.
    bytes.push_back(data.startCity);
    AppendU32(bytes, static_cast<uint32_t>(data.slot));
    AppendU32(bytes, 0x0A000002u);
    AppendU16(bytes, data.shirtHue);
    AppendU16(bytes, data.pantsHue);
    return bytes;
}

TEST_F(CharacterCreation, TheCreateRequestCarriesEveryFieldAtItsOffset) {
    CharacterCreationData warrior;
    warrior.str = 45, warrior.dex = 25, warrior.intel = 10;
    warrior.skill1 = 40, warrior.value1 = 50, warrior.skill2 = 27, warrior.value2 = 30;
    warrior.skill3 = 17, warrior.value3 = 20;
    warrior.professionId = 1;
    warrior.skinHue = 0x3EA, warrior.hairHue = 0x44E, warrior.facialHairHue = 0x450;
    // The four bytes of these two hues all differ, so swapped bytes or swapped fields cannot pass
    // unnoticed.
    warrior.shirtHue = 0x0102, warrior.pantsHue = 0x0304;
    warrior.hairGraphic = 8251, warrior.facialHairGraphic = 8256;
    warrior.startCity = 3, warrior.slot = 2;
    std::strcpy(warrior.name, "Ayla");

    // The second record changes what the first leaves untested: a female with a facial hair
    // graphic still set, a profession above one byte, and 0xFF for no city.
    CharacterCreationData custom = warrior;
    custom.gender = 1;
    custom.professionId = 0x0105;
    custom.startCity = 0xFF;
    custom.slot = 5;
    // A full name field: 29 letters and no room for more.
    std::memset(custom.name, 'x', sizeof custom.name - 1);

    // The row refers to the record and does not copy it, so both records must live until the loop
    // is done.
    struct Case {
        const CharacterCreationData& data;
        uint8_t server;
        uint32_t logins;
        uint16_t facets;
    };
    for (const Case c : {Case{warrior, 0, 1, 0x0001}, Case{custom, 0x12, 0x01020304, 0x001F}}) {
        PacketWriter packet(104);
        BuildCreateRequest(packet, c.data, c.server, c.logins, c.facets);
        const std::span<const uint8_t> finished = packet.Finish();
        // The bytes are copied out of the span into a vector, so they can be compared as a whole
        // with the expected request.
        const Bytes bytes(finished.begin(), finished.end());
        ASSERT_EQ(bytes.size(), 104u);
        EXPECT_EQ(bytes, ExpectedCreateRequest(c.data, c.server, c.logins, c.facets));
    }
    // The spots a mix-up would hit: the facial hair of a female and the profession byte.
    PacketWriter packet(104);
    BuildCreateRequest(packet, custom, 0, 0, 0);
    const std::span<const uint8_t> bytes = packet.Finish();
    EXPECT_EQ(bytes[86], 0);
    EXPECT_EQ(bytes[87], 0);
    EXPECT_EQ(bytes[54], 0x05);
    EXPECT_EQ(bytes[70], 1);
    EXPECT_EQ(bytes[39], 0) << "the name never runs into the block";
}

TEST_F(CharacterCreation, FinishingTakesTheFirstFreeSlotAndTheServersCity) {
    AccountFeatures::SetCharacterListFlags(0x20 | 0x40);
    TheLoginState().startingLocations = {{7, "Demo Town: Market"}, {9, "Port: Dock"}};
    TheLoginState().ClearCharacters();
    auto* screen = new LoginGump();
    screen->Link(nullptr);
    TheLoginWindows().characterScreen = screen;
    // Slots 0, 1 and 3 are taken, which leaves a gap at 2. The first free slot thus differs from
    // the number of characters, 3.
    for (const auto& [name, slot] :
         {std::pair<const char*, int32_t>{"Hero", 0}, {"Scout", 1}, {"Third", 3}}) {
        TheLoginState().StoreCharacter(slot, name, "");
        screen->SetSlotName(name, slot);
    }
    auto* appearance = new CharCreationGump();
    TheLoginWindows().appearancePage = appearance;
    appearance->Link(nullptr);
    // A beard is chosen before the gender changes, so the 0 expected in the record below comes
    // from the gender and not from an empty choice.
    appearance->FacialHairField()->SetNumericValue(1);
    appearance->OnChildChanged(appearance->FacialHairField());
    CharCreationGump::ToggleGender(appearance);
    std::strcpy(TheCharacterCreationData().name, "Newcomer");
    auto* map = new StartCityMapGump(StartCityMapGump::MapArt);
    TheLoginWindows().startCityPage = map;
    map->Link(nullptr);
    map->SetChosen(1);

    FinishCharacterCreation(map);
    const CharacterCreationData& data = TheCharacterCreationData();
    EXPECT_EQ(data.slot, 2);
    // The chosen city is an index into the server's list, and the record takes the number found
    // there: index 1 is the entry with number 9.
    EXPECT_EQ(data.startCity, 9);
    EXPECT_EQ(data.gender, 1);
    EXPECT_EQ(data.facialHairGraphic, 0) << "hers is always none";
    // The record's hues are one higher than those the page works with, for the skin as for the
    // pants.
    EXPECT_EQ(data.skinHue, appearance->SkinHue() + 1);
    EXPECT_EQ(data.pantsHue, appearance->PantsHue() + 1);
    EXPECT_STREQ(TheAccountSession().CharacterName, "Newcomer");
    EXPECT_EQ(TheSpeechSettings().SpeechHue, 90);
    EXPECT_EQ(TheSpeechSettings().EmoteHue, 549);
    // The new name is entered in the login list at the slot found, and the same slot is written to
    // the preferences as the default character.
    EXPECT_STREQ(TheLoginState().characters[2].name, "Newcomer");
    char text[32] = {};
    ASSERT_TRUE(Preferences::ReadKeyText(PreferenceKey::DefaultChar, text, sizeof text));
    EXPECT_STREQ(text, "2");
    EXPECT_TRUE(IsMessageBoxOpen("Creating character... "));
    const std::vector<Bytes> sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    // The expected bytes are built from the record after finishing, so this checks the packing and
    // the login count and facet mask put in; the values themselves are checked above.
    EXPECT_EQ(sent[0], ExpectedCreateRequest(data, 0, static_cast<uint32_t>(ThePreferenceState().clientLogin),
                                             static_cast<uint16_t>(TheInstalledFacets().FacetMask)));

    // A city the server's list does not reach has no start; without a list none either.
    map->SetChosen(4);
    // The server's list has two entries, so index 4 has none. The byte 0xFF marks this, since 0
    // could be the number of a real city.
    FinishCharacterCreation(map);
    EXPECT_EQ(TheCharacterCreationData().startCity, 0xFF);
    TheLoginState().startingLocations.clear();
    map->SetChosen(0);
    FinishCharacterCreation(map);
    EXPECT_EQ(TheCharacterCreationData().startCity, 0xFF);
}

TEST_F(CharacterCreation, ADoubleClickCreatesWithTheCityChosenBefore) {
    auto* map = new StartCityMapGump(StartCityMapGump::MapArt);
    TheLoginWindows().startCityPage = map;
    map->Link(nullptr);
    // Each entry's number equals its index, so the city byte in the packet shows directly which
    // city was chosen.
    TheLoginState().startingLocations = {{0, "a"}, {1, "b"}, {2, "c"}, {3, "d"}, {4, "e"},
                                         {5, "f"}, {6, "g"}, {7, "h"}, {8, "i"}};
    std::strcpy(TheCharacterCreationData().name, "Ayla");
    const StartCity& city = StartCities[7];
    map->OnLButtonDown(city.labelX + 2, city.labelY);
    map->OnLButtonUp(city.labelX + 2, city.labelY);
    EXPECT_TRUE(Sent().empty());
    // The second press follows at once and makes a double click, although it is on empty map. It
    // picks no city itself, so the request goes out with the 7 chosen by the first press.
    map->OnLButtonDown(5, 470);
    map->OnLButtonUp(5, 470);
    const std::vector<Bytes> sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0][91], 7);
    EXPECT_EQ(sent[0][92 + 3], 0) << "slot 0 without a character screen";
}

} // namespace
