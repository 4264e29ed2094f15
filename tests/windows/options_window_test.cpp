/*
 * Exercises the options window from its text layout to the settings it writes: parsing, item
 * edits, the filter page and its password lock, the macro editor and the drawn pages. An
 * OptionsGump is built from a list of strings and keeps edits to itself until the ApplyOnly
 * command writes them to the option store, the filter lists or the live macros. The tests
 * therefore look at the window and at the store separately, before and after that command. Stored
 * options, filter lists and macros are global and are read when the window is built, so a test
 * sets them up first.
 */
#include "chat/filter_lists.h"
#include "core/wide_text.h"
#include "gfx/painter.h"
#include "platform/secret_store.h"
#include "platform/settings_store.h"
#include "resources/ascii_font.h"
#include "resources/cliloc.h"
#include "resources/gump_art.h"
#include "resources/hue_table.h"
#include "resources/hues.h"
#include "resources/unicode_font.h"
#include "settings/option_values.h"
#include "settings/options.h"
#include "settings/preferences.h"
#include "testkit/data_file_set.h"
#include "testkit/demo_art_and_text.h"
#include "testkit/demo_options_table.h"
#include "testkit/display_geometry_setup.h"
#include "testkit/install_fixture.h"
#include "testkit/png_writer.h"
#include "ui/edit_list_gump.h"
#include "ui/gump_ids.h"
#include "ui/gump_list.h"
#include "ui/gump_manager.h"
#include "ui/input_control.h"
#include "ui/list_box_control.h"
#include "ui/toggle_control.h"
#include "ui/tooltips.h"
#include "ui/window_list_state.h"
#include "windows/desktop/windows_hooks_install.h"
#include "windows/macros/macro_commands.h"
#include "windows/macros/macro_editor.h"
#include "windows/options/filter_lock.h"
#include "windows/options/filter_page.h"
#include "windows/options/option_items.h"
#include "windows/options/options_gump.h"
#include "windows/options/options_layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using Entries = std::vector<std::u16string>;

// Reads in binary, so that the bytes are compared as they lie on disk. A file that cannot be
// opened gives an empty string.
std::string FileText(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

class OptionsWindowTest : public InstallFixture {
  protected:
    void SetUp() override {
        InstallFixture::SetUp();
        // The files must be written before the table is opened and the hues and fonts are loaded.
        testkit::WriteRequiredDataFiles(Install());
        testkit::WriteDemoArtAndText(Install().string());
        OpenTableAsWritten();
        LoadHues();
        LoadUnicodeFonts();
        AsciiFont::LoadAll();
        testkit::SetDisplayGeometry({640, 480});
        platform::InstallSecretStore(platform::MakeMemorySecretStore());
        ResetOptionValues();
        // The buffer for the older text password, which one test fills. Left over, it would count
        // as a password in the next test.
        std::memset(ThePreferenceState().filterPassword, 0, sizeof(ThePreferenceState().filterPassword));
        ObscenityWords().clear();
        IgnoreList().clear();
        TheMacroEditorHooks() = {};
    }
    void TearDown() override {
        // These tables, hooks and lists are globals that outlive the fixture, so they are emptied
        // here and the next test does not start with them.
        HueTable().fill(HueEntry{});
        ResetUnicodeFonts();
        AsciiFont::FreeAll();
        TheMacroEditorHooks() = {};
        ObscenityWords().clear();
        IgnoreList().clear();
        InstallFixture::TearDown();
    }
};

TEST(OptionsLayout, RecordsAreReadUntilTheEndOrTheFirstOneThatDoesNotParse) {
    struct Case {
        const char* what;
        Entries entries;
        // Number of records kept. An unknown option costs only its own record: NoSuchOption is
        // dropped, Music is still read, and the count is 1. An unknown keyword ends the whole
        // layout: after #KNOB the Music record is not reached, and the count is 0.
        size_t items;
        // The option name of the last record kept, which is the text after the % sign. It is not
        // compared when no record is expected.
        std::u16string lastName;
    };
    // The first entry is the restart notice. A tab then consists of ##, #TAB with its number, a
    // title and a description, followed by pairs of a label and a keyword with an option name. In
    // the first case the pair comes before any ##, so it belongs to no tab and is not kept.
    const Case cases[] = {
        {"an item before the first tab gives nothing", {u"notice", u"Label", u"#CHECKBOX%Sound"}, 0, u""},
        {"a good tab and two items",
         {u"notice", u"##", u"#TAB0", u"General", u"Desc", u"Sound on", u"#CHECKBOX%Sound", u"Volume",
          u"#SLIDER[0-255]%SoundVol"},
         2,
         u"SoundVol"},
        {"a letter as tab number ends the layout",
         {u"notice", u"##", u"#TAB0", u"T", u"D", u"A", u"#CHECKBOX%Sound", u"##", u"#TABA", u"T", u"D", u"B",
          u"#CHECKBOX%Music"},
         1,
         u"Sound"},
        {"an unknown boolean is skipped and the next record read",
         {u"notice", u"##", u"#TAB1", u"T", u"D", u"X", u"#CHECKBOX%NoSuchOption", u"B", u"#CHECKBOX%Music"},
         1,
         u"Music"},
        {"#end in any case stops",
         {u"notice", u"##", u"#TAB0", u"T", u"D", u"A", u"#CHECKBOX%Sound", u"#eNd", u"B",
          u"#CHECKBOX%Music"},
         1,
         u"Sound"},
        {"an unknown keyword ends the layout",
         {u"notice", u"##", u"#TAB0", u"T", u"D", u"A", u"#KNOB%Sound", u"B", u"#CHECKBOX%Music"},
         0,
         u""},
        {"a tab record without its last entry ends it", {u"notice", u"##", u"#TAB0", u"T"}, 0, u""},
    };
    for (const Case& c : cases) {
        // This test has no fixture, so it puts the option values in a known state itself.
        ResetOptionValues();
        const OptionsLayout layout = ParseOptionsLayout(c.entries);
        EXPECT_EQ(layout.restartNotice, u"notice") << c.what;
        // Stops the test on a wrong count, because back() below needs at least one item.
        ASSERT_EQ(layout.items.size(), c.items) << c.what;
        if (c.items > 0) {
            EXPECT_EQ(layout.items.back().name, c.lastName) << c.what;
        }
    }
}

TEST(OptionsLayout, TabTwoIsReadAndSliderAndRadioParametersAreKept) {
    const Entries entries = {u"n",
                             u"##",
                             u"#TAB2",
                             u"Hidden",
                             u"Never shown",
                             u"##",
                             u"#TAB3",
                             u"Title",
                             u"Desc",
                             u"Vol",
                             u"#SLIDER[5-20]%SoundVol",
                             u"Mode",
                             u"#RADIO[a||c]%ItemPropsMode"};
    const OptionsLayout layout = ParseOptionsLayout(entries);
    // Titles are stored by tab number and not by order of appearance, so the first tab of this
    // layout lands in slot 2.
    EXPECT_EQ(layout.titles[2], u"Hidden");
    EXPECT_EQ(layout.titles[3], u"Title");
    ASSERT_EQ(layout.items.size(), 2u);
    int32_t minimum = 0, maximum = 0;
    ASSERT_TRUE(ParseSliderRange(layout.items[0].parameters, minimum, maximum));
    EXPECT_EQ(minimum, 5);
    EXPECT_EQ(maximum, 20);
    // An empty choice keeps its place in the list, so that later ones keep their row number: c is
    // at index 2, not 1.
    EXPECT_EQ(ParseRadioChoices(layout.items[1].parameters), (Entries{u"a", u"", u"c"}));
    EXPECT_FALSE(ParseSliderRange(u"[9-9]", minimum, maximum)) << "an empty range has nothing to slide over";
    EXPECT_FALSE(ParseSliderRange(u"[x-9]", minimum, maximum));
    // Fourteen choices are given and twelve are kept.
    EXPECT_EQ(ParseRadioChoices(u"[1|2|3|4|5|6|7|8|9|10|11|12|13|14]").size(), 12u);
}

// The layout most tests share. They address its items by position: 0 is the check box, 1 the
// slider, 2 the font choice and 3 the dummy. Tab 1 has no items. Reordering or adding records here
// changes those indexes and the scroll maximum that the tab test expects.
Entries GeneralTab() {
    return {u"Restart please",
            u"##",
            u"#TAB0",
            u"General",
            u"Things",
            u"Sound",
            u"#CHECKBOX%Sound",
            u"Volume",
            u"#SLIDER[0-200]%SoundVol",
            u"Font",
            u"#UNIFONT%BarkFontNumber",
            u"Dummy",
            u"#DUMMY%x",
            u"##",
            u"#TAB1",
            u"Empty",
            u"None"};
}

TEST_F(OptionsWindowTest, ACheckBoxEditStaysInTheWindowUntilApply) {
    const bool before = GetBoolOption(u"Sound");
    {
        // The inner block destroys this window at its end, which stands for closing it without
        // Apply.
        OptionsGump window(GeneralTab());
        auto* box = dynamic_cast<CheckboxOption*>(window.Items()[0].get());
        ASSERT_NE(box, nullptr);
        // The arguments are x, y and the top edge of the item, so 104 twice is a click on the
        // item's first pixel row.
        box->OnClick(OptionItem::Left, 104, 104);
        EXPECT_EQ(box->Checked(), !before);
        EXPECT_EQ(GetBoolOption(u"Sound"), before) << "nothing is written before Apply";
    }
    EXPECT_EQ(GetBoolOption(u"Sound"), before) << "closing without Apply keeps the store";
    OptionsGump window(GeneralTab());
    auto* box = dynamic_cast<CheckboxOption*>(window.Items()[0].get());
    box->OnClick(OptionItem::Left, 104, 104);
    window.OnCommand(OptionsGump::ApplyOnly);
    EXPECT_EQ(GetBoolOption(u"Sound"), !before);
}

// Alt+Enter changes the full screen option while the window is open; its box follows, so that Apply
// does not switch back.
TEST_F(OptionsWindowTest, ACheckBoxFollowsItsOptionChangedWhileTheWindowIsOpen) {
    // Set before the window is built, so that the box starts ticked.
    SetOption(TheOptionValues().fullScreen, true);
    const Entries entries = {u"n",
                             u"##",
                             u"#TAB0",
                             u"T",
                             u"D",
                             u"Full screen",
                             u"#CHECKBOX%FullScreen",
                             u"Sound",
                             u"#CHECKBOX%Sound"};
    OptionsGump window(entries);
    auto* fullScreen = dynamic_cast<CheckboxOption*>(window.Items()[0].get());
    auto* sound = dynamic_cast<CheckboxOption*>(window.Items()[1].get());
    ASSERT_TRUE(fullScreen != nullptr && sound != nullptr);
    EXPECT_TRUE(fullScreen->Checked());
    const bool soundBefore = sound->Checked();
    // VisibleItems pairs each item with its top edge, which serves here both as the click's y and
    // as the item's top.
    sound->OnClick(OptionItem::Left, window.VisibleItems()[1].second, window.VisibleItems()[1].second);
    SetOption(TheOptionValues().fullScreen, false);
    EXPECT_FALSE(fullScreen->Checked());
    EXPECT_EQ(sound->Checked(), !soundBefore) << "another box keeps its edit";
    // Apply writes the sound edit and must leave full screen off. A box still holding the value
    // from when the window opened would turn it on again.
    window.OnCommand(OptionsGump::ApplyOnly);
    EXPECT_FALSE(GetBoolOption(u"FullScreen"));
    EXPECT_EQ(GetBoolOption(u"Sound"), !soundBefore);
}

TEST_F(OptionsWindowTest, ALabelOfHashAndANumberShowsThatLocalisedString) {
    const Entries entries = {u"n",     u"##",      u"#TAB0", u"T", u"D", u"#500000", u"#CHECKBOX%Sound",
                             u"Plain", u"#DUMMY%x"};
    // The strings have to be loaded before the window is built, since the label is looked up
    // during construction. Clearing them straight after shows that the item keeps its own text.
    ASSERT_TRUE(MegaCliloc::Load("cliloc.enu"));
    OptionsGump window(entries);
    MegaCliloc::Clear();
    ASSERT_EQ(window.Items().size(), 2u);
    EXPECT_EQ(window.Items()[0]->Label(), u"Welcome to the demo world.");
    EXPECT_EQ(window.Items()[1]->Label(), u"Plain");
    EXPECT_EQ(window.Items()[1]->Height(), 0) << "a label-only item takes no room";
}

TEST_F(OptionsWindowTest, SliderTakesItsValueFromXAloneAndResetMarksAChange) {
    OptionsGump window(GeneralTab());
    auto* slider = dynamic_cast<SliderOption*>(window.Items()[1].get());
    ASSERT_NE(slider, nullptr);
    const int32_t track = SliderOption::TrackLength();
    // Both y and top are 0 in these clicks; only x decides the value. Here x is 10, left of the
    // track, and the result is held at the lower end of the range 0 to 200.
    EXPECT_TRUE(slider->OnClick(10, 0, 0));
    EXPECT_EQ(slider->Value(), 0) << "left of the track gives the minimum";
    EXPECT_TRUE(slider->OnClick(OptionItem::Left + track + 50, 0, 0));
    EXPECT_EQ(slider->Value(), 200) << "right of the track gives the maximum";
    window.OnCommand(OptionsGump::ApplyOnly);
    EXPECT_EQ(GetIntOption(u"SoundVol"), 200);
    // Reset changes only the value held by the slider. The store keeps the applied 200 until
    // another Apply.
    window.ResetTabToDefaults();
    EXPECT_EQ(slider->Value(), GetIntOptionDefault(u"SoundVol"));
    EXPECT_EQ(GetIntOption(u"SoundVol"), 200) << "reset writes nothing";
}

TEST_F(OptionsWindowTest, RadioChoiceFollowsTheRowAndAnUnknownStoredTextShowsTheFirstChoice) {
    const Entries entries = {
        u"n", u"##", u"#TAB0", u"T", u"D", u"Mode", u"#RADIO[Zero|One||Three]%ItemPropsMode"};
    OptionsGump window(entries);
    auto* radio = dynamic_cast<RadioOption*>(window.Items()[0].get());
    ASSERT_NE(radio, nullptr);
    // The empty choice between One and Three counts, so Three is row 3.
    EXPECT_EQ(radio->Choices().size(), 4u);
    EXPECT_EQ(radio->Value(), u"Zero");
    const int32_t top = 104;
    // The rows are 25 pixels high and end one pixel above the item's bottom, so four rows start
    // 101 pixels above it. The first click lies 78 pixels below rowsTop, and 78 / 25 gives row 3.
    // The second lies 225 below, which would be row 9 and is held at row 3.
    const int32_t rowsTop = top + radio->Height() - 25 * 4 - 1;
    radio->OnClick(80, rowsTop + 25 * 3 + 3, top);
    EXPECT_EQ(radio->Value(), u"Three");
    radio->OnClick(80, rowsTop + 25 * 9, top);
    EXPECT_EQ(radio->Value(), u"Three") << "rows past the last clamp to it";
}

// Each of the three font rows shows its sample in its own font, so the choice shows what it picks.
TEST_F(OptionsWindowTest, TheFontChoicesShowTheirSampleEachInItsOwnFont) {
    OptionsGump window(GeneralTab());
    auto* fonts = dynamic_cast<UnifontOption*>(window.Items()[2].get());
    ASSERT_NE(fonts, nullptr);
    const int32_t top = 10;
    // Just large enough for this one item, drawn with its top at row 10.
    Image16 surface(static_cast<uint16_t>(window.Width()), static_cast<uint16_t>(top + fonts->Height()));
    fonts->Draw(surface, top);
    int32_t radioWidth = 0, radioHeight = 0;
    ASSERT_TRUE(GetGumpArtSize(208, &radioWidth, &radioHeight));
    // Starts right of the radio button, so that the button of the chosen row, which may look
    // different, does not enter the comparison.
    const int32_t sampleLeft = radioWidth + 76;
    // Three rows of 25 pixels and one pixel below them make the 76.
    const int32_t firstRow = top + fonts->Height() - 76;
    std::vector<std::vector<uint16_t>> samples;
    for (int32_t row = 0; row < 3; ++row) {
        std::vector<uint16_t> sample;
        for (int32_t y = firstRow + row * 25; y < firstRow + (row + 1) * 25; ++y) {
            for (int32_t x = sampleLeft; x < surface.width; ++x) {
                sample.push_back(surface.PixelAt(x, y));
            }
        }
        EXPECT_TRUE(std::any_of(sample.begin(), sample.end(), [](uint16_t pixel) { return pixel != 0; }))
            << "row " << row << " shows its sample";
        samples.push_back(std::move(sample));
    }
    // All three pairs are compared, because two equal blocks would mean that two rows are drawn in
    // the same font.
    EXPECT_NE(samples[0], samples[1]);
    EXPECT_NE(samples[0], samples[2]);
    EXPECT_NE(samples[1], samples[2]);
}

TEST_F(OptionsWindowTest, TabsScrollMaximaAndTheUnselectableTabTwo) {
    OptionsGump window(GeneralTab());
    EXPECT_EQ(window.CurrentTab(), 0);
    // Scrolling counts items, and the last one may move up to the top row. The four items of tab 0
    // give 3, and the five steps below stop there.
    EXPECT_EQ(window.ScrollMaximum(), 3);
    window.ScrollStep(false);
    EXPECT_EQ(window.Scroll(), 0) << "up at the top changes nothing";
    for (int i = 0; i < 5; ++i) {
        window.ScrollStep(true);
    }
    EXPECT_EQ(window.Scroll(), 3);
    window.SetScrollFromBar(0, 0);
    EXPECT_EQ(window.Scroll(), 0) << "an empty track range maps to the first row";
    // The parser accepts a tab 2 and keeps its title, but the window refuses to switch to it and
    // stays where it was.
    window.SetTab(2);
    EXPECT_EQ(window.CurrentTab(), 0);
    window.SetTab(1);
    EXPECT_EQ(window.ScrollMaximum(), 0);
    // The page normally has the number of the tab. The filter tab differs, as it can show a prompt
    // page or a password page instead.
    window.SetTab(OptionsGump::MacroTab);
    EXPECT_EQ(window.Page(), OptionsGump::MacroTab);
    window.SetTab(0);
    EXPECT_EQ(window.Page(), 0);
}

TEST_F(OptionsWindowTest, TheFilterPasswordIsKeptOnlyAsASaltedHash) {
    EXPECT_TRUE(FilterPasswordMatches("")) << "no password opens with an empty prompt";
    EXPECT_FALSE(FilterPasswordMatches("x"));
    SetFilterPassword("Tr0ub4dor");
    EXPECT_TRUE(HasFilterPassword());
    // The comparison is exact: the same word with a small t is refused, and so is an empty entry
    // once a password is set.
    EXPECT_TRUE(FilterPasswordMatches("Tr0ub4dor"));
    EXPECT_FALSE(FilterPasswordMatches("tr0ub4dor"));
    EXPECT_FALSE(FilterPasswordMatches(""));
    const auto record = platform::TheSettingsStore().Read(FilterLockKeyPath, FilterLockValueName);
    ASSERT_TRUE(record.has_value());
    // The prefix names the method, PBKDF2 with SHA-256, in front of the rest of the record.
    EXPECT_TRUE(record->starts_with("pbkdf2-sha256$"));
    const std::string file = FileText(platform::TheSettingsStore().FilePath());
    EXPECT_NE(file.find(*record), std::string::npos) << "the hash is in the settings";
    EXPECT_EQ(file.find("Tr0ub4dor"), std::string::npos) << "the text is in no file";
    // The secret store is not used for this password either; the hash in the settings is the one
    // record of it.
    EXPECT_FALSE(platform::TheSecretStore().Lookup("FilterPassword").has_value());
    SetBoolOption(u"FilterPWOn", true);
    WriteConfiguration();
    size_t files = 0;
    // Searches every file below the test's folder after a full configuration write, so that a copy
    // of the text written by another part of the settings would be found as well.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(temp.Path())) {
        if (entry.is_regular_file()) {
            ++files;
            EXPECT_EQ(FileText(entry.path().string()).find("Tr0ub4dor"), std::string::npos) << entry.path();
        }
    }
    // Guards the search above against passing because it found too few files to look at.
    EXPECT_GT(files, 1u);
    const std::string firstRecord = *record;
    // The same password set again must give a different record, which can only come from a new
    // salt.
    SetFilterPassword("Tr0ub4dor");
    EXPECT_NE(*platform::TheSettingsStore().Read(FilterLockKeyPath, FilterLockValueName), firstRecord)
        << "each setting draws a new salt";
    // Setting an empty password removes the lock's password, and the empty prompt matches again as
    // it did at the start.
    SetFilterPassword("");
    EXPECT_FALSE(HasFilterPassword());
    EXPECT_TRUE(FilterPasswordMatches(""));
}

TEST_F(OptionsWindowTest, AnOlderTextPasswordIsHashedAndForgotten) {
    // Puts the password where it was formerly kept as plain text. The first match must accept it,
    // store its hash and empty the buffer; the second can then succeed only through the hash.
    std::strcpy(ThePreferenceState().filterPassword, "oldlock");
    EXPECT_TRUE(FilterPasswordMatches("oldlock"));
    EXPECT_EQ(ThePreferenceState().filterPassword[0], 0);
    EXPECT_TRUE(FilterPasswordMatches("oldlock"));
    EXPECT_EQ(FileText(platform::TheSettingsStore().FilePath()).find("oldlock"), std::string::npos);
}

TEST_F(OptionsWindowTest, TheLockedPageAsksForThePasswordFirst) {
    // The password and the option are both needed for a lock, and both must be set before the
    // window is built, since that is when the prompt is created.
    SetFilterPassword("secret");
    SetBoolOption(u"FilterPWOn", true);
    OptionsGump window(GeneralTab());
    FilterPage& page = window.Filter();
    window.SetTab(OptionsGump::FilterTab);
    // The tab was selected, but the page shown is the prompt until the right password is accepted.
    EXPECT_EQ(window.Page(), FilterPage::PromptPage);
    page.Prompt()->SetText("wrong");
    window.OnCommand(FilterPage::Accept);
    EXPECT_EQ(window.Page(), FilterPage::PromptPage) << "a wrong password keeps the prompt";
    page.Prompt()->SetText("secret");
    window.OnCommand(FilterPage::Accept);
    EXPECT_EQ(window.Page(), OptionsGump::FilterTab);
    window.OnCommand(FilterPage::SetPassword);
    EXPECT_EQ(window.Page(), FilterPage::PasswordPage);
    // Two different entries must change nothing: the page stays open and the old password still
    // matches. Only when both read the same does Confirm store the new one and return to the
    // filter page.
    page.NewPassword()->SetText("one");
    page.RepeatPassword()->SetText("two");
    window.OnCommand(FilterPage::Confirm);
    EXPECT_EQ(window.Page(), FilterPage::PasswordPage) << "different entries keep the page";
    EXPECT_TRUE(FilterPasswordMatches("secret"));
    page.RepeatPassword()->SetText("one");
    window.OnCommand(FilterPage::Confirm);
    EXPECT_EQ(window.Page(), OptionsGump::FilterTab);
    EXPECT_TRUE(FilterPasswordMatches("one"));
}

TEST_F(OptionsWindowTest, WithTheLockOffThePageOpensAtOnce) {
    OptionsGump window(GeneralTab());
    // The prompt entry exists only in a window that was built with the lock in force, so callers
    // have to expect null here.
    EXPECT_EQ(window.Filter().Prompt(), nullptr);
    window.SetTab(OptionsGump::FilterTab);
    EXPECT_EQ(window.Page(), OptionsGump::FilterTab);
}

// A lock with no password would keep nobody out and refuse the password the player thinks is set.
TEST_F(OptionsWindowTest, TheLockTurnsOnOnlyWithAPassword) {
    {
        OptionsGump window(GeneralTab());
        FilterPage& page = window.Filter();
        window.SetTab(OptionsGump::FilterTab);
        // Releasing the button on the switch toggles it. With no password stored, that leads to
        // the password page and not straight to a lock.
        page.LockSwitch()->OnLButtonUp(0, 0);
        EXPECT_EQ(window.Page(), FilterPage::PasswordPage) << "the lock asks for its password first";
        window.OnCommand(FilterPage::Back);
        EXPECT_EQ(window.Page(), OptionsGump::FilterTab);
        EXPECT_FALSE(page.LockSwitch()->IsChecked()) << "back without a password leaves the lock off";
        page.LockSwitch()->OnLButtonUp(0, 0);
        // Confirm with both entries still empty. They are equal, but an empty password cannot
        // carry a lock, so the switch goes off again.
        window.OnCommand(FilterPage::Confirm);
        EXPECT_FALSE(page.LockSwitch()->IsChecked()) << "an empty password is none";
        // This time Apply comes while the password page is open. The option is not written as on,
        // and the page stays usable: the entries filled in next belong to the same attempt.
        page.LockSwitch()->OnLButtonUp(0, 0);
        window.OnCommand(OptionsGump::ApplyOnly);
        EXPECT_FALSE(GetBoolOption(u"FilterPWOn")) << "applied without a password, the lock stays off";
        page.NewPassword()->SetText("hunter2");
        page.RepeatPassword()->SetText("hunter2");
        window.OnCommand(FilterPage::Confirm);
        EXPECT_EQ(window.Page(), OptionsGump::FilterTab);
        EXPECT_TRUE(page.LockSwitch()->IsChecked());
        window.OnCommand(OptionsGump::ApplyOnly);
        EXPECT_TRUE(GetBoolOption(u"FilterPWOn"));
    }
    // A second window is needed, because the first was built without a lock and has no prompt.
    OptionsGump locked(GeneralTab());
    locked.SetTab(OptionsGump::FilterTab);
    ASSERT_EQ(locked.Page(), FilterPage::PromptPage);
    locked.Filter().Prompt()->SetText("");
    locked.OnCommand(FilterPage::Accept);
    EXPECT_EQ(locked.Page(), FilterPage::PromptPage) << "an empty password does not open it";
    locked.Filter().Prompt()->SetText("hunter2");
    locked.OnCommand(FilterPage::Accept);
    EXPECT_EQ(locked.Page(), OptionsGump::FilterTab);
}

TEST_F(OptionsWindowTest, ALockLeftOnWithoutAPasswordIsNoLock) {
    // The stored option says locked, but there is no password. The window shows the switch as off,
    // opens the page at once, and its next Apply writes the option back as off.
    SetBoolOption(u"FilterPWOn", true);
    OptionsGump window(GeneralTab());
    EXPECT_EQ(window.Filter().Prompt(), nullptr);
    EXPECT_FALSE(window.Filter().LockSwitch()->IsChecked());
    window.SetTab(OptionsGump::FilterTab);
    EXPECT_EQ(window.Page(), OptionsGump::FilterTab);
    window.OnCommand(OptionsGump::ApplyOnly);
    EXPECT_FALSE(GetBoolOption(u"FilterPWOn"));
}

TEST_F(OptionsWindowTest, FilterListsAreWrittenBackWithoutTheAddedRows) {
    for (int i = 0; i < 3; ++i) {
        IgnoreList().push_back({"name" + std::to_string(i), static_cast<uint32_t>(100 + i)});
    }
    ObscenityWords() = {u"alpha", u"beta"};
    OptionsGump window(GeneralTab());
    // Each list shows one extra row for adding an entry, which must not be taken for a name or
    // word when the lists are written back.
    EXPECT_EQ(window.Filter().IgnoreRows()->RowCount(), 4) << "three names and (new)";
    EXPECT_EQ(window.Filter().WordRows()->RowCount(), 3) << "two words and an empty row";
    // Emptying the global lists first proves that Apply fills them from the window's own copy, and
    // that names keep their serials: the third one has 100 + 2.
    IgnoreList().clear();
    ObscenityWords().clear();
    window.OnCommand(OptionsGump::ApplyOnly);
    ASSERT_EQ(IgnoreList().size(), 3u);
    EXPECT_EQ(IgnoreList()[2].name, "name2");
    EXPECT_EQ(IgnoreList()[2].serial, 102u);
    EXPECT_EQ(ObscenityWords(), (Entries{u"alpha", u"beta"}));
    // Reset acts on the current tab, so the filter tab has to be selected first. Like the other
    // edits it reaches the lists only with the next Apply.
    window.SetTab(OptionsGump::FilterTab);
    window.OnCommand(OptionsGump::ResetDefaults);
    EXPECT_FALSE(window.Filter().FilterSwitch()->IsChecked());
    window.OnCommand(OptionsGump::ApplyOnly);
    EXPECT_TRUE(ObscenityWords().empty()) << "reset on the filter tab empties the word list";
    EXPECT_FALSE(GetBoolOption(u"ObscenityFilter"));
}

TEST_F(OptionsWindowTest, TwentyIgnoredNamesHaveNoNewRowAndAllAreKept) {
    // At twenty names there is no room for the row that adds one. The last row is then a real
    // name, so writing back must not simply leave out the last row.
    for (int i = 0; i < 20; ++i) {
        IgnoreList().push_back({"n" + std::to_string(i), static_cast<uint32_t>(i)});
    }
    OptionsGump window(GeneralTab());
    EXPECT_EQ(window.Filter().IgnoreRows()->RowCount(), 20);
    window.OnCommand(OptionsGump::ApplyOnly);
    EXPECT_EQ(IgnoreList().size(), 20u);
}

// Stands in for the macro engine's own list. It is static so that the hooks, which capture
// nothing, can reach it and a test can look at it after Apply. It keeps its content between tests,
// so each macro test assigns or clears it first.
std::vector<EditedMacro>& LiveMacros() {
    static std::vector<EditedMacro> macros;
    return macros;
}
// Counts the calls of the save hook. It is not reset by the fixture; a test that checks it sets it
// to 0 first.
int SaveCount = 0;

// Connects the macro editor to the list above and to one fixed key, which the hooks report as the
// last one pressed. The key lives in statics so that the lambdas need no captures and still work
// after this function has returned.
void InstallFakeMacroEngine(uint32_t keyCode, uint32_t keyData) {
    static uint32_t code = 0, data = 0;
    // Assigned apart from the declaration, because a static is initialised only once and later
    // calls must still change the key.
    code = keyCode;
    data = keyData;
    MacroEditorHooks& hooks = TheMacroEditorHooks();
    hooks.copyLiveMacros = [] { return LiveMacros(); };
    hooks.replaceLiveMacros = [](const std::vector<EditedMacro>& edited) { LiveMacros() = edited; };
    hooks.saveMacros = [] {
        ++SaveCount;
        return true;
    };
    hooks.lastKeyCode = [] { return code; };
    hooks.lastKeyData = [] { return data; };
}

TEST_F(OptionsWindowTest, MacroListCommandsWalkAddAndDelete) {
    // After the key code and key data come the flags for Ctrl, Alt and Shift in that order, then
    // the actions. So the first macro uses Ctrl and the second Alt.
    LiveMacros() = {EditedMacro{'A', 0x1E0000, 1, 0, 0, {{1, 0, u"hi"}}},
                    EditedMacro{'B', 0x300000, 0, 1, 0, {}}};
    InstallFakeMacroEngine(0, 0);
    OptionsGump window(GeneralTab());
    MacroEditor& editor = window.Macros();
    EXPECT_EQ(editor.CurrentIndex(), 0);
    EXPECT_TRUE(editor.CtrlBox()->IsChecked());
    window.OnCommand(MacroEditor::PreviousMacro);
    EXPECT_EQ(editor.CurrentIndex(), 0) << "previous at the first does nothing";
    window.OnCommand(MacroEditor::NextMacro);
    EXPECT_EQ(editor.CurrentIndex(), 1);
    EXPECT_TRUE(editor.AltBox()->IsChecked());
    window.OnCommand(MacroEditor::NextMacro);
    EXPECT_EQ(editor.CurrentIndex(), 1) << "next at the last does nothing";
    // A new macro goes to the end of the list and becomes the current one, here index 2.
    window.OnCommand(MacroEditor::NewMacro);
    EXPECT_EQ(editor.CurrentIndex(), 2);
    EXPECT_EQ(editor.KeyEntry()->GetText(), "") << "a new macro has no key";
    window.OnCommand(MacroEditor::DeleteMacro);
    EXPECT_EQ(editor.CurrentIndex(), 1) << "the predecessor follows the last one";
    window.OnCommand(MacroEditor::PreviousMacro);
    // With A and B left and A current, deleting A moves B to index 0, and the editor stays on that
    // index.
    window.OnCommand(MacroEditor::DeleteMacro);
    EXPECT_EQ(editor.CurrentIndex(), 0) << "the successor takes the head's place";
    EXPECT_EQ(editor.WorkingList().front().virtualKey, uint32_t{'B'});
    window.OnCommand(MacroEditor::DeleteMacro);
    // An index of -1 means that no macro is left to edit, so code using the index has to check for
    // it.
    EXPECT_EQ(editor.CurrentIndex(), -1);
    // SetChecked alters the box, and OnChildChanged then tells the window about it. The tests make
    // both calls in this order, since the editor reads the box when it is told.
    editor.ShiftBox()->SetChecked(true);
    window.OnChildChanged(editor.ShiftBox());
    EXPECT_TRUE(editor.WorkingList().empty()) << "edits without a macro are ignored";
    EXPECT_EQ(LiveMacros().size(), 2u) << "the live list changes only on Apply";
}

TEST_F(OptionsWindowTest, ACapturedKeyAndConditionsReachTheLiveListOnApply) {
    LiveMacros().clear();
    InstallFakeMacroEngine('Q', 0x100000);
    SaveCount = 0;
    OptionsGump window(GeneralTab());
    MacroEditor& editor = window.Macros();
    ASSERT_EQ(editor.WorkingList().size(), 1u) << "an empty live list gives one blank macro";
    EXPECT_EQ(window.KeyCaptureField(), editor.KeyEntry());
    // A change of the key field makes the editor ask the hooks for the last key. It stores the
    // code and the data, and the field shows the name that belongs to the data.
    window.OnChildChanged(editor.KeyEntry());
    EXPECT_EQ(editor.KeyEntry()->GetText(), MacroKeyName(0x100000));
    editor.ShiftBox()->SetChecked(true);
    window.OnChildChanged(editor.ShiftBox());
    window.OnCommand(OptionsGump::ApplyOnly);
    // Apply replaces the live list with the edited one and saves once. The blank macro was filled
    // in by the edits above, so it is the single entry.
    ASSERT_EQ(LiveMacros().size(), 1u);
    EXPECT_EQ(LiveMacros()[0].virtualKey, uint32_t{'Q'});
    EXPECT_EQ(LiveMacros()[0].keyField, 0x100000u);
    EXPECT_EQ(LiveMacros()[0].shift, 1);
    EXPECT_EQ(LiveMacros()[0].ctrl, 0);
    EXPECT_EQ(SaveCount, 1);
}

// The labels of the macro page name the box or field beside them: the demo's Alt+M macro shows its
// Alt box ticked beside the word Alt.
TEST_F(OptionsWindowTest, TheMacroPagesLabelsNameTheBoxesBesideThem) {
    LiveMacros() = {EditedMacro{'M', 0x320000, 0, 1, 0, {}}};
    InstallFakeMacroEngine(0, 0);
    OptionsGump window(testkit::DemoOptionsEntries());
    window.SetTab(OptionsGump::MacroTab);
    MacroEditor& editor = window.Macros();
    struct Beside {
        const ToggleControl* box;
        const char16_t* word;
    };
    const Beside boxes[] = {
        {editor.ShiftBox(), u"Shift"}, {editor.AltBox(), u"Alt"}, {editor.CtrlBox(), u"Ctrl"}};
    constexpr int32_t LabelX = 294, LabelBelowBox = 5;
    for (const Beside& beside : boxes) {
        const Gump* label = nullptr;
        // The window offers no direct access to its labels, so the label is found among the
        // children by its page and its position relative to the box.
        for (const Gump* child = window.FirstChild(); child != nullptr; child = child->NextSibling()) {
            if (child->Page() == OptionsGump::MacroTab && child->Left() == LabelX &&
                child->Top() == beside.box->Top() + LabelBelowBox) {
                label = child;
            }
        }
        ASSERT_NE(label, nullptr);
        // The expected picture comes from the same function with the wanted word, so equal pixels
        // mean equal words. This label is never linked to the window, so the test owns it and
        // frees it.
        std::unique_ptr<Gump> expected(MakeOptionsLabel(0, 0, beside.word));
        ASSERT_TRUE(label->LayerPicture(0) != nullptr && expected->LayerPicture(0) != nullptr);
        EXPECT_EQ(label->LayerPicture(0)->pixels, expected->LayerPicture(0)->pixels)
            << "the label beside the box at y " << beside.box->Top();
    }
    EXPECT_FALSE(editor.ShiftBox()->IsChecked());
    EXPECT_TRUE(editor.AltBox()->IsChecked());
    EXPECT_FALSE(editor.CtrlBox()->IsChecked());
}

// Each entry of the password pages has the words over it that say which password it wants.
TEST_F(OptionsWindowTest, ThePasswordEntriesSayWhichPasswordTheyWant) {
    // The prompt entry exists only when the lock is in force, and the list below needs all three
    // entries.
    SetFilterPassword("lock");
    SetBoolOption(u"FilterPWOn", true);
    OptionsGump window(testkit::DemoOptionsEntries());
    const FilterPage& page = window.Filter();
    const struct {
        const InputControl* entry;
        const char16_t* words;
    } entries[] = {
        {page.NewPassword(), u"New password"},
        {page.RepeatPassword(), u"The new password again"},
        {page.Prompt(), u"Password"},
    };
    for (const auto& entry : entries) {
        ASSERT_NE(entry.entry, nullptr);
        const Gump* label = nullptr;
        for (const Gump* child = window.FirstChild(); child != nullptr; child = child->NextSibling()) {
            // The page is compared too, because labels of different pages may share a position.
            if (child->Page() == entry.entry->Page() && child->Left() == entry.entry->Left() &&
                child->Top() == entry.entry->Top() - FilterPage::PasswordLabelRise) {
                label = child;
            }
        }
        ASSERT_NE(label, nullptr) << "over the entry at y " << entry.entry->Top();
        std::unique_ptr<Gump> expected(MakeOptionsLabel(0, 0, entry.words));
        ASSERT_TRUE(label->LayerPicture(0) != nullptr && expected->LayerPicture(0) != nullptr);
        EXPECT_EQ(label->LayerPicture(0)->pixels, expected->LayerPicture(0)->pixels)
            << "over the entry at y " << entry.entry->Top();
    }
}

// The small buttons of the filter and macro pages and the colour picker's confirm button carry a word
// (or an arrow): three colours (edge, face, letters) where a blank plate has two; the macro page's
// buttons and arrows and the picker's button also tell what they do when the pointer rests.
TEST_F(OptionsWindowTest, TheFilterAndMacroPagesButtonsSayWhatTheyDo) {
    struct SmallButton {
        int32_t art;
        bool tooltip;
        const char* what;
    };
    const SmallButton buttons[] = {
        {2450, false, "the password page's confirm"},
        {2455, false, "the password page's back"},
        {2472, false, "the filter page's set password"},
        {2460, true, "new macro"},
        {2463, true, "delete macro"},
        {2466, true, "previous macro"},
        {2469, true, "next macro"},
        {2435, true, "the command list's up arrow"},
        {2437, true, "the command list's down arrow"},
        {2311, true, "the colour picker's confirm"},
    };
    for (const SmallButton& button : buttons) {
        int32_t width = 0, height = 0;
        ASSERT_TRUE(GetGumpArtSize(button.art, &width, &height)) << button.what;
        // A set keeps each colour once, so its size is the number of different colours in the
        // picture.
        std::set<uint16_t> colours;
        for (int32_t y = 0; y < height; ++y) {
            for (int32_t x = 0; x < width; ++x) {
                colours.insert(GetGumpArtPixel(button.art, x, y));
            }
        }
        EXPECT_GE(colours.size(), 3u) << button.what << " shows a word";
        if (button.tooltip) {
            EXPECT_FALSE(GetGumpArtTooltip(button.art).IsEmpty()) << button.what << " has a tooltip";
        }
    }
}

// The window drawn alone on a black screen.
Image16 Picture(OptionsGump& window) {
    Image16 screen(static_cast<uint16_t>(window.Width()), static_cast<uint16_t>(window.Height()));
    // The painter's origin is the window's own position, so the window's corner falls on pixel 0,
    // 0 wherever the window stands.
    Painter painter(screen.View(), Point{window.Left(), window.Top()});
    window.Draw(painter);
    return screen;
}

TEST_F(OptionsWindowTest, EveryPageOfTheDemoLayoutDraws) {
    SetFilterPassword("lock");
    SetBoolOption(u"FilterPWOn", true);
    OptionsGump window(testkit::DemoOptionsEntries());
    const int32_t swatch = 212;
    // Tab 2 is left out because it cannot be selected. The filter tab has to stay last, since the
    // check after the loop expects its prompt page to be showing.
    for (const int32_t tab : {0, 1, 3, 4, 5, 6, 7, 8, 9}) {
        window.SetTab(tab);
        const Image16 picture = Picture(window);
        const Rect icon = OptionsGump::TabIconRect(tab, window.Width());
        // One pixel inside the icon is compared with the same pixel of the art for the current
        // state of that tab.
        EXPECT_EQ(picture.PixelAt(icon.left + 10, icon.top + 10),
                  GetGumpArtPixel(OptionsGump::TabIconArt(tab, true), 10, 10))
            << "tab " << tab << " shows its current icon";
        if (tab == 1) {
            const auto visible = window.VisibleItems();
            ASSERT_GE(visible.size(), 2u);
            const int32_t top = visible[1].second;
            auto* colour = dynamic_cast<ColorOption*>(visible[1].first);
            ASSERT_NE(colour, nullptr);
            // A point inside the swatch shows the chosen colour, while its corner, checked next,
            // shows the art itself.
            EXPECT_EQ(picture.PixelAt(OptionItem::Left + 5, top + 5), colour->ShownColour())
                << "the swatch's clear pixels take the colour";
            EXPECT_EQ(picture.PixelAt(OptionItem::Left, top), GetGumpArtPixel(swatch, 0, 0));
        }
        // With this variable set to a folder, each drawn page is also written there as a PNG to
        // look at; without it nothing is written.
        if (const char* folder = std::getenv("QX_TEST_PICTURES")) {
            EXPECT_TRUE(testkit::WriteFramePng(
                std::string(folder) + "/options_tab" + std::to_string(tab) + ".png", picture.pixels,
                picture.width, picture.height, platform::PixelLayout::Rgb555));
        }
    }
    EXPECT_EQ(window.Page(), FilterPage::PromptPage) << "the locked filter tab shows the prompt";
    window.Filter().Prompt()->SetText("lock");
    window.OnCommand(FilterPage::Accept);
    ASSERT_EQ(window.Page(), OptionsGump::FilterTab);
    // Kept for the last check: the same pixel must differ once the password page is open, which
    // shows that the entry was not there before.
    const Image16 unlocked = Picture(window);
    if (const char* folder = std::getenv("QX_TEST_PICTURES")) {
        EXPECT_TRUE(testkit::WriteFramePng(std::string(folder) + "/options_filter.png", unlocked.pixels,
                                           unlocked.width, unlocked.height, platform::PixelLayout::Rgb555));
    }
    EXPECT_EQ(unlocked.PixelAt(128 + 5, 110 + 5), GetGumpArtPixel(2153, 5, 5))
        << "the filter switch starts on";
    window.OnCommand(FilterPage::SetPassword);
    const Image16 passwords = Picture(window);
    EXPECT_EQ(passwords.PixelAt(213 + 5, 145 + 5), GetGumpArtPixel(2440, 5, 5))
        << "the new password entry shows";
    EXPECT_NE(unlocked.PixelAt(213 + 5, 145 + 5), passwords.PixelAt(213 + 5, 145 + 5));
}

// The filter page's four labels sit clear of its other controls, so each reads whole.
TEST_F(OptionsWindowTest, TheFilterPagesLabelsAreNotCoveredByItsControls) {
    OptionsGump window(testkit::DemoOptionsEntries());
    window.SetTab(OptionsGump::FilterTab);
    const Point labelCorners[] = {{162, 115}, {312, 115}, {162, 247}, {332, 247}};
    const auto onPage = [&](const Gump* child) { return child->Page() == OptionsGump::FilterTab; };
    const auto rectOf = [](const Gump* child) {
        return Rect{child->Left(), child->Top(), child->Left() + child->Width(),
                    child->Top() + child->Height()};
    };
    for (const Point corner : labelCorners) {
        const Gump* label = nullptr;
        for (const Gump* child = window.FirstChild(); child != nullptr; child = child->NextSibling()) {
            if (onPage(child) && child->Left() == corner.x && child->Top() == corner.y) {
                label = child;
            }
        }
        ASSERT_NE(label, nullptr) << corner.x << ", " << corner.y;
        const Rect area = rectOf(label);
        // Every other gump on the page is tested against the label. Right and bottom edges are
        // exclusive, so rectangles that only touch do not overlap: a label ending at x 200 and a
        // control starting at 200 fail the test 200 < 200.
        for (const Gump* child = window.FirstChild(); child != nullptr; child = child->NextSibling()) {
            if (child == label || !onPage(child)) {
                continue;
            }
            const Rect other = rectOf(child);
            const bool overlaps = area.left < other.right && other.left < area.right &&
                                  area.top < other.bottom && other.top < area.bottom;
            EXPECT_FALSE(overlaps) << "the label at " << corner.x << ", " << corner.y
                                   << " meets a control at " << other.left << ", " << other.top;
        }
    }
}

TEST_F(OptionsWindowTest, ItemsBelowTheAreaAreNotDrawnAndClicksReachTheBandUnderThePointer) {
    Entries entries = {u"n", u"##", u"#TAB0", u"T", u"D"};
    // Thirty items are more than the area holds, so the list of visible ones has to stop early.
    for (int i = 0; i < 30; ++i) {
        entries.push_back(u"Option " + std::u16string(1, static_cast<char16_t>(u'A' + i % 26)));
        entries.push_back(u"#CHECKBOX%Sound");
    }
    OptionsGump window(entries);
    const auto visible = window.VisibleItems();
    ASSERT_FALSE(visible.empty());
    EXPECT_LT(visible.size(), 30u);
    EXPECT_EQ(visible.front().second, OptionsGump::ItemsTop);
    const auto& [last, lastTop] = visible.back();
    EXPECT_LE(lastTop + last->Height(), OptionsGump::ItemsBottom);
    // The last visible item fits, and one more of the same height would not, so the area is filled
    // as far as whole items allow.
    EXPECT_GT(lastTop + 2 * last->Height(), OptionsGump::ItemsBottom)
        << "the next one would end below the area";
    auto* second = dynamic_cast<CheckboxOption*>(visible[1].first);
    const bool before = second->Checked();
    // The press picks the item. The release at 0, 0 is far from it, and the box still changes.
    window.OnLButtonDown(OptionItem::Left + 2, visible[1].second + 2);
    window.OnLButtonUp(0, 0);
    EXPECT_NE(second->Checked(), before);
}

TEST_F(OptionsWindowTest, ChoosingNoneRemovesARowAndAFullListHasNoBlankRow) {
    EditedMacro full{'A', 0x1E0000, 0, 0, 0, {}};
    // Ten actions are the limit, at which the list has no blank row for adding one.
    for (int i = 0; i < 10; ++i) {
        full.actions.push_back({1, 0, u"line " + std::u16string(1, static_cast<char16_t>(u'0' + i))});
    }
    LiveMacros() = {full};
    InstallFakeMacroEngine(0, 0);
    OptionsGump window(GeneralTab());
    MacroListGump& list = *window.Macros().CommandList();
    auto rows = list.Rows();
    ASSERT_EQ(rows.size(), 10u) << "ten actions and no blank row";
    EXPECT_TRUE(rows[0]->IsVisible());
    EXPECT_TRUE(rows[1]->IsVisible());
    EXPECT_FALSE(rows[2]->IsVisible()) << "two rows show at a time";
    rows[3]->ChooseCommand(MacroNoneCommand);
    // The removed row is closed first and leaves with this call. The row pointers fetched before
    // may then be stale, so the rows are read again.
    FlushClosedGumps();
    rows = list.Rows();
    ASSERT_EQ(rows.size(), 10u) << "the removed row gives way to a blank one at the end";
    EXPECT_EQ(rows.back()->Command(), 0);
    EXPECT_EQ(window.Macros().WorkingList()[0].actions.size(), 9u);
    EXPECT_EQ(*window.Macros().WorkingList()[0].actions[3].text, u"line 4");
    // Filling the blank row makes the tenth action. Below the limit another blank row would
    // follow; here none does.
    rows.back()->ChooseCommand(5);
    EXPECT_EQ(list.Rows().size(), 10u) << "no row beyond ten";
    EXPECT_EQ(window.Macros().WorkingList()[0].actions.back().id, 5);
    EXPECT_EQ(window.Macros().WorkingList()[0].actions.back().argument, 0) << "walking starts north-west";
}

TEST_F(OptionsWindowTest, SettingACommandOnTheBlankRowAddsAnotherAndArrowsScroll) {
    LiveMacros() = {};
    InstallFakeMacroEngine(0, 0);
    OptionsGump window(GeneralTab());
    MacroListGump& list = *window.Macros().CommandList();
    ASSERT_EQ(list.Rows().size(), 1u);
    list.Rows()[0]->ChooseCommand(24);
    ASSERT_EQ(list.Rows().size(), 2u);
    // Each command set on the blank row adds a new blank one behind it: three commands give four
    // rows but only three actions.
    list.Rows()[1]->ChooseCommand(1);
    list.Rows()[2]->ChooseCommand(22);
    ASSERT_EQ(list.Rows().size(), 4u);
    const auto& actions = window.Macros().WorkingList()[0].actions;
    ASSERT_EQ(actions.size(), 3u);
    EXPECT_EQ(actions[0], (EditedMacroAction{24, 0, std::nullopt})) << "arm without a hand picked gives 0";
    EXPECT_EQ(actions[1], (EditedMacroAction{1, 0, u""}));
    EXPECT_EQ(actions[2], (EditedMacroAction{22, 0, std::nullopt}));
    EXPECT_TRUE(list.DownArrow()->IsVisible());
    list.ScrollUp();
    EXPECT_EQ(list.Rows()[0]->Top(), MacroListGump::FirstRowY) << "up does nothing at the top";
    // Two steps bring row 2 to the top. With two rows showing, rows 2 and 3 are visible, and row 3
    // can still move up, so the down arrow stays.
    list.ScrollDown();
    list.ScrollDown();
    EXPECT_TRUE(list.Rows()[2]->IsVisible());
    EXPECT_TRUE(list.Rows()[3]->IsVisible());
    EXPECT_FALSE(list.Rows()[1]->IsVisible());
    EXPECT_TRUE(list.DownArrow()->IsVisible()) << "two rows still lie below the top";
    // The third step leaves row 3 alone at the top. No row lies below it, so the down arrow goes.
    list.ScrollDown();
    EXPECT_EQ(list.Rows()[3]->Top(), MacroListGump::FirstRowY);
    EXPECT_FALSE(list.DownArrow()->IsVisible());
    list.ScrollDown();
    EXPECT_EQ(list.Rows()[3]->Top(), MacroListGump::FirstRowY) << "down does nothing at the end";
    list.ScrollUp();
    // One step back puts row 2 at the top again and row 3 one row height, 26 pixels, below it.
    EXPECT_EQ(list.Rows()[3]->Top(), MacroListGump::FirstRowY + 26);
    EXPECT_TRUE(list.UpArrow()->IsVisible());
}

// The arrows belong to the macro shown: the next one shows them only when its rows need them.
TEST_F(OptionsWindowTest, TheListArrowsFollowTheMacroShown) {
    // Three actions and the blank row make four rows for the first macro; one action and the blank
    // row make two for the second.
    LiveMacros() = {
        EditedMacro{'A', 0x1E0000, 0, 1, 0, {{1, 0, u"hi"}, {2, 0, u"ho"}, {22, 0, std::nullopt}}},
        EditedMacro{'B', 0x300000, 0, 1, 0, {{22, 0, std::nullopt}}}};
    InstallFakeMacroEngine(0, 0);
    OptionsGump window(GeneralTab());
    MacroListGump& list = *window.Macros().CommandList();
    // One step down leaves rows both above and below the top one, so both arrows show before the
    // macro changes.
    list.ScrollDown();
    ASSERT_TRUE(list.UpArrow()->IsVisible());
    ASSERT_TRUE(list.DownArrow()->IsVisible());
    window.OnCommand(MacroEditor::NextMacro);
    EXPECT_FALSE(list.UpArrow()->IsVisible()) << "the second macro starts at its top";
    EXPECT_TRUE(list.DownArrow()->IsVisible()) << "its command and the blank row";
    window.OnCommand(MacroEditor::NewMacro);
    EXPECT_FALSE(list.UpArrow()->IsVisible());
    EXPECT_FALSE(list.DownArrow()->IsVisible()) << "a new macro's one blank row has nothing to scroll";
}

TEST_F(OptionsWindowTest, TheDemoTableOpensThroughTheGumpIdAndOnePickerServesEverySwatch) {
    InstallWindowsHooks();
    Gump* opened = OpenGumpById(nullptr, OptionsGumpId);
    auto* window = gump_cast<OptionsGump>(opened);
    ASSERT_NE(window, nullptr) << "the demo installation has the art and the options table";
    EXPECT_EQ(TheWindowList().TheOptionsGump.Get(), window);
    EXPECT_EQ(window->TabTitle(0), u"General");
    EXPECT_EQ(OpenGumpById(nullptr, OptionsGumpId), window) << "a second request raises the open one";
    window->SetTab(1);
    const auto visible = window->VisibleItems();
    ASSERT_GE(visible.size(), 3u);
    // Pressing a swatch opens the colour picker. Items 1 and 2 of this tab are both swatches, one
    // holding a colour and the other a hue.
    window->OnLButtonDown(OptionItem::Left + 3, visible[1].second + 3);
    window->OnLButtonUp(0, 0);
    Gump* picker = OptionsGump::OpenHuePicker();
    ASSERT_NE(picker, nullptr);
    window->OnLButtonDown(OptionItem::Left + 3, visible[2].second + 3);
    window->OnLButtonUp(0, 0);
    EXPECT_EQ(OptionsGump::OpenHuePicker(), picker) << "a second swatch keeps the one picker";
    auto* hue = dynamic_cast<ColorOption*>(visible[2].first);
    auto* colour = dynamic_cast<ColorOption*>(visible[1].first);
    ASSERT_TRUE(hue != nullptr && colour != nullptr);
    const int32_t hueBefore = hue->Value();
    // The pick goes to the swatch that opened the picker, not to the one pressed while it was
    // open. So item 1 takes entry 16 of the ramp of hue 40, and item 2 keeps its value.
    OptionsHuePickedByPicker(40);
    EXPECT_EQ(colour->Value(), HueEntryColours(HueEntryOf(40))[16])
        << "a colour item takes the ramp's colour";
    EXPECT_EQ(hue->Value(), hueBefore);
    EXPECT_EQ(OptionsGump::OpenHuePicker(), nullptr);
    // The pick above closed the picker, so this press opens a new one, now for item 2. A result of
    // -1 means cancelled.
    window->OnLButtonDown(OptionItem::Left + 3, visible[2].second + 3);
    window->OnLButtonUp(0, 0);
    OptionsHuePickedByPicker(-1);
    EXPECT_EQ(hue->Value(), hueBefore) << "a cancelled pick changes nothing";
    window->OnLButtonDown(OptionItem::Left + 3, visible[2].second + 3);
    window->OnLButtonUp(0, 0);
    ASSERT_NE(OptionsGump::OpenHuePicker(), nullptr);
    window->OnCommand(OptionsGump::CloseWindow);
    FlushClosedGumps();
    EXPECT_EQ(OptionsGump::OpenHuePicker(), nullptr) << "closing the window closes its picker";
}

// A slider whose range leaves out its option's value shows a number its track cannot reach.
TEST_F(OptionsWindowTest, EveryDemoSliderHoldsItsOptionsDefaultWithinItsRange) {
    const OptionsLayout layout = ParseOptionsLayout(testkit::DemoOptionsEntries());
    int32_t sliders = 0;
    for (const OptionRecord& record : layout.items) {
        if (record.kind != OptionKind::Slider) {
            continue;
        }
        ++sliders;
        int32_t minimum = 0, maximum = 0;
        ASSERT_TRUE(ParseSliderRange(record.parameters, minimum, maximum));
        const int32_t value = GetIntOptionDefault(record.name.c_str());
        EXPECT_TRUE(value >= minimum && value <= maximum)
            << NarrowedText(record.name) << " " << value << " in " << minimum << "-" << maximum;
    }
    // Without this the test would pass on a layout that has no slider at all.
    EXPECT_GT(sliders, 0);
}

TEST_F(OptionsWindowTest, TheCommandDropDownListsEveryActionAndChoosingReplacesTheArgument) {
    LiveMacros() = {};
    InstallFakeMacroEngine(0, 0);
    OptionsGump window(GeneralTab());
    // The drop-down appears in the global gump list, so the window is linked into it as well.
    window.Link(nullptr);
    MacroCommandGump* row = window.Macros().CommandList()->Rows()[0];
    row->OnDropDown(row->CommandEntry());
    auto* list = gump_cast<ListBoxControl>(GumpList().front);
    ASSERT_NE(list, nullptr);
    // Ids 1 to 49 without 30 are 48 commands, and (NONE) follows as the last, at index 48.
    EXPECT_EQ(list->ItemCount(), 49);
    EXPECT_EQ(list->ItemAt(0).value, 1);
    EXPECT_EQ(list->ItemAt(48).value, MacroNoneCommand);
    list->Close();
    // The kind of argument decides the control: command 5 takes a choice from a list and starts
    // with its first entry, command 1 a Unicode text, and command 17 has no control, so Argument()
    // is null.
    row->ChooseCommand(5);
    ASSERT_NE(gump_cast<InputControl>(row->Argument()), nullptr);
    EXPECT_EQ(gump_cast<InputControl>(row->Argument())->GetText(), "NW (top)");
    row->ChooseCommand(1);
    EXPECT_NE(gump_cast<UnicodeInputControl>(row->Argument()), nullptr) << "speech takes a text";
    auto* speech = gump_cast<UnicodeInputControl>(row->Argument());
    speech->SetText(u"kept");
    row->ChooseCommand(1);
    EXPECT_EQ(gump_cast<UnicodeInputControl>(row->Argument())->GetText(), u"kept")
        << "picking the shown command again keeps its argument";
    row->ChooseCommand(17);
    EXPECT_EQ(row->Argument(), nullptr) << "last object takes nothing";
    // The window lives on the stack, so it has to leave the global list before the test ends and
    // destroys it.
    window.Unlink();
}

TEST(MacroCommandTable, ArgumentKindsNamesAndChoices) {
    const std::vector<int32_t> text = {1, 2, 3, 4, 28, 30, 38, 39};
    const std::vector<int32_t> list = {5, 8, 9, 10, 11, 13, 15, 24, 49};
    // Runs one id past each end of the commands 1 to 49; 0 and 50 must give no argument. Command
    // 30 has a text argument here although the choices below leave it out.
    for (int32_t id = 0; id <= 50; ++id) {
        const MacroArgumentKind expected =
            std::find(text.begin(), text.end(), id) != text.end()   ? MacroArgumentKind::Text
            : std::find(list.begin(), list.end(), id) != list.end() ? MacroArgumentKind::List
                                                                    : MacroArgumentKind::None;
        EXPECT_EQ(MacroArgumentKindOf(id), expected) << id;
    }
    EXPECT_EQ(MacroArgumentKindOf(MacroNoneCommand), MacroArgumentKind::None);
    // Without hooks there is no source for command names, so the number and a fixed text are
    // expected. This test has no fixture to clear them.
    TheMacroEditorHooks() = {};
    EXPECT_EQ(MacroCommandName(7), "7 missing name");
    EXPECT_EQ(MacroCommandName(MacroNoneCommand), "(NONE)");
    const auto commands = MacroCommandChoices();
    EXPECT_EQ(commands.size(), 49u) << "ids 1 to 49 but Command, and (NONE)";
    EXPECT_EQ(commands.back().value, MacroNoneCommand);
    EXPECT_TRUE(
        std::none_of(commands.begin(), commands.end(), [](const MacroChoice& c) { return c.value == 30; }));
    EXPECT_EQ(MacroArgumentChoices(5).front().name, "NW (top)");
    EXPECT_EQ(MacroArgumentChoices(5).size(), 8u);
    EXPECT_EQ(MacroArgumentChoices(10).size(), 13u) << "windows that cannot be minimised are left out";
    EXPECT_EQ(MacroArgumentChoices(8).size(), 18u);
    EXPECT_EQ(MacroArgumentChoices(49).back().name, "Valor");
}

TEST(MacroKeyNames, TheRepeatBitDoesNotChangeTheName) {
    // Setting bit 30 turns 0x100000 into 0x40100000. Both must give the same name, so a key held
    // down reads like one pressed once.
    EXPECT_EQ(MacroKeyName(0x100000 | (1u << 30)), MacroKeyName(0x100000));
    EXPECT_FALSE(MacroKeyName(0x100000).empty());
    EXPECT_LE(MacroKeyName(0x1C0000 | (1u << 24)).size(), 20u);
}

} // namespace
