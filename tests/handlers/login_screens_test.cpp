/*
 * Drives the login windows with key presses, clicks and delivered packets, then checks which
 * windows are left, what bytes are queued on the main connection and what was written to qx.cfg.
 * The fixture loads the demo art and fonts once per test and adds the main session; its helpers
 * fill a character screen, read the queue back and pick child controls out of a window. The
 * windows, the login state, the preferences and the sessions are reached through global accessors,
 * so a test sets them before it opens the window that reads them. Closing a window takes effect in
 * two steps, the close and then FlushClosedGumps, and the tests run the flush before they look at
 * what remains or open the next window.
 */
#include "audio/movie_gump.h"
#include "display/display_backend.h"
#include "display/display_geometry.h"
#include "gfx/geometry.h"
#include "gfx/painter.h"
#include "login/character_creation.h"
#include "login/connect_flow.h"
#include "login/login_flow.h"
#include "login/login_screens.h"
#include "login/login_services.h"
#include "login/login_windows.h"
#include "net/account_session.h"
#include "net/connection_registry.h"
#include "net/login_state.h"
#include "net/network_state.h"
#include "net/ping_service.h"
#include "platform/events.h"
#include "platform/sockets.h"
#include "resources/account_features.h"
#include "resources/ascii_font.h"
#include "resources/cliloc.h"
#include "resources/gump_art.h"
#include "resources/hues.h"
#include "resources/image16.h"
#include "resources/installed_facets.h"
#include "settings/options.h"
#include "testkit/cliloc_writer.h"
#include "testkit/colour_contrast.h"
#include "testkit/demo_art_and_text.h"
#include "testkit/display_geometry_setup.h"
#include "testkit/file_bytes.h"
#include "testkit/message_boxes.h"
#include "tests/handlers/login_fixture.h"
#include "ui/application_requests.h"
#include "ui/button.h"
#include "ui/gump_art_drawing.h"
#include "ui/gump_list.h"
#include "ui/input_control.h"
#include "ui/key_codes.h"
#include "ui/mouse_capture.h"
#include "ui/scroll_choice_gump.h"
#include "ui/waiting_gump.h"
#include "ui/window_list_state.h"
#include "windows/desktop/window_openers.h"
#include "world/game_session.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace logintest;

// The login screens over the demo art and fonts, the main connection a paired socket whose queued
// packets stay readable.
class LoginScreens : public LoginFixture {
  protected:
    // The base fixture comes first because Install() names the folder the demo files go to, and
    // the files must be there before the hues and fonts are loaded. The character list flags leave
    // room for the several characters the tests list; the test that needs a full account resets
    // them and sets its own.
    void SetUp() override {
        LoginFixture::SetUp();
        testkit::WriteDemoDataFilesAndArt(Install().string());
        LoadHues();
        AsciiFont::LoadAll();
        main = &AddSession("", false);
        AccountFeatures::SetCharacterListFlags(0x20);
    }

    // A character screen filled as the character list handler fills it.
    LoginGump& OpenScreen(const std::vector<std::pair<std::string, int32_t>>& characters) {
        // The login state is filled as well as the screen's rows, because the password of a
        // character is looked up there by slot. Clearing first keeps characters of an earlier call
        // in the same test from staying behind.
        TheLoginState().ClearCharacters();
        for (const auto& [name, slot] : characters) {
            TheLoginState().StoreCharacter(slot, name, "");
        }
        // The window is made with new and no test deletes it. The returned reference is good until
        // the window is closed and FlushClosedGumps has run, so a test that opens several screens
        // in turn closes and flushes the previous one first.
        auto* screen = new LoginGump();
        screen->Link(nullptr);
        for (const auto& [name, slot] : characters) {
            screen->SetSlotName(name.c_str(), slot);
        }
        // The list handler and CloseLoginWindow reach the screen through this handle, so a screen
        // that is not registered here would miss a delivered character list.
        TheLoginWindows().characterScreen = screen;
        return *screen;
    }

    // Reading does not empty the queue: a second call returns the earlier packets again, with the
    // new ones behind them. Tests that send twice therefore look at the last packet or at index 1.
    static std::vector<Bytes> Sent() { return QueuedPackets(*TheMainConnection()); }

    // The character screen's rows, top to bottom.
    static std::vector<MaskedInputControl*> RowsOf(const LoginGump& screen) {
        // Takes the masked entries among the direct children, hidden ones included. Siblings are
        // not linked in reading order, so the sort by top edge is what makes the index in the
        // result equal the row number.
        std::vector<MaskedInputControl*> rows;
        for (Gump* child = screen.FirstChild(); child != nullptr; child = child->NextSibling()) {
            if (auto* row = dynamic_cast<MaskedInputControl*>(child)) {
                rows.push_back(row);
            }
        }
        std::sort(rows.begin(), rows.end(), [](const Gump* a, const Gump* b) { return a->Top() < b->Top(); });
        return rows;
    }

    // The name a play request carries.
    static std::string PlayedName(const Bytes& request) {
        // The name follows one id byte and four fixed bytes, hence the offset of 5. It fills a
        // field of 30 bytes, and strnlen stops there because a name of the full 30 characters has
        // no terminating zero.
        const auto* name = reinterpret_cast<const char*>(request.data() + 5);
        return {name, strnlen(name, 30)};
    }

    // Looks at direct children only, so the buttons of a window nested in this one are not
    // counted. As a set, the result shows neither the order of the buttons nor two buttons with
    // the same art.
    static std::set<int32_t> ButtonArts(const Gump& window) {
        std::set<int32_t> arts;
        for (Gump* child = window.FirstChild(); child != nullptr; child = child->NextSibling()) {
            if (child->Is(Button::kKind)) {
                arts.insert(child->ArtId());
            }
        }
        return arts;
    }

    // The session SetUp added, kept for a test that has to make it the current one itself. It is
    // borrowed and not deleted here.
    ShardSession* main = nullptr;
};

// A known edition line decides the result even when its number cannot be read: in the third text
// the first line has x for a number, and the 4 on the line after it is not tried, which gives -1.
// Lines that are not known are passed over, as in the second text, and a carriage return after the
// number does no harm.
TEST_F(LoginScreens, ThePatchNumberComesFromTheFirstKnownEditionLine) {
    const std::pair<const char*, int32_t> cases[] = {
        {"Win32_PZV3D_FanEvent 7\n", 7},
        {"other line\nWin32_client_555 12\n", 12},
        {"Win32_QXGT x\nWin32_RVK3D 4\n", -1},
        {"Win32_PZV3D 9\r\n", 9},
        {"nothing known\n", -1},
    };
    for (const auto& [text, patch] : cases) {
        SCOPED_TRACE(text);
        testkit::WriteText(Install() / "verinfo", text);
        EXPECT_EQ(ReadClientPatchNumber(), patch);
    }
    // With the file gone the answer is the same -1 as for a file without a known line, so a caller
    // cannot tell the two apart.
    std::filesystem::remove(Install() / "verinfo");
    EXPECT_EQ(ReadClientPatchNumber(), -1);
}

// The menu's set is compared whole, so an added or a missing side button fails the test. The panel
// is a child of the menu, but its own buttons stay out of the menu's set because ButtonArts does
// not look into nested windows.
TEST_F(LoginScreens, TheMainMenuAndItsPanelShowTheirOwnSideButtons) {
    OpenMainMenu();
    ASSERT_TRUE(TheLoginWindows().mainMenu);
    ASSERT_TRUE(TheLoginWindows().accountLogin);
    EXPECT_EQ(ButtonArts(*TheLoginWindows().mainMenu.Get()),
              (std::set<int32_t>{5507, 5513, 5519, 5522, 5525}));
    // Only two of the panel's arts are checked, so other buttons may be added to the panel without
    // a change here.
    const std::set<int32_t> panel = ButtonArts(*TheLoginWindows().accountLogin.Get());
    EXPECT_TRUE(panel.count(5510)) << "the intro movie only on the panel";
    EXPECT_TRUE(panel.count(5540)) << "the Login button";
    EXPECT_EQ(TheLoginWindows().accountLogin->Parent(), TheLoginWindows().mainMenu.Get());
}

// The plain locale counts with or without an encoding after a dot, but a leading C is not enough:
// "Catalan" must come out as not English. A missing or empty locale counts as English.
TEST_F(LoginScreens, TheRatingBoardRuleCountsEnglishAndThePlainLocalesAsEnglish) {
    const std::pair<const char*, bool> cases[] = {
        {nullptr, true},       {"", true},         {"C", true},
        {"POSIX", true},       {"C.UTF-8", true},  {"C.utf8", true},
        {"en_US.UTF-8", true}, {"en_GB", true},    {"de_DE.UTF-8", false},
        {"fr_FR@euro", false}, {"Catalan", false}, {"ja_JP", false},
    };
    for (const auto& [locale, english] : cases) {
        // The null entry is replaced in the message, because streaming a null character pointer is
        // not allowed.
        EXPECT_EQ(LocaleCountsAsEnglish(locale), english) << (locale != nullptr ? locale : "(none)");
    }
}

TEST_F(LoginScreens, EveryButtonAndFieldWithATooltipHasItsText) {
    OpenMainMenu();
    // Counts the children that were checked. Without the minimum at the end, a window whose
    // children had all lost their tooltip ids would pass with nothing looked at.
    size_t tipped = 0;
    for (Gump* screen : {static_cast<Gump*>(TheLoginWindows().mainMenu.Get()),
                         static_cast<Gump*>(TheLoginWindows().accountLogin.Get())}) {
        for (Gump* child = screen->FirstChild(); child != nullptr; child = child->NextSibling()) {
            if (child->TooltipId() == NoTooltipId) {
                continue;
            }
            ++tipped;
            EXPECT_FALSE(child->GetTooltipText(0, 0).IsEmpty()) << "tooltip " << child->TooltipId();
        }
    }
    EXPECT_GE(tipped, 9u) << "the side buttons, the fields and the Login button";
}

// Two things are checked: each tooltip id found on the screen has a text, and the expected ids are
// among those found. The first alone would miss a control that lost its id.
TEST_F(LoginScreens, TheCharacterScreensRowsAndButtonsHaveTheirTooltipTexts) {
    LoginGump& screen = OpenScreen({{"Elder", 0}});
    std::set<int32_t> tooltips;
    for (Gump* child = screen.FirstChild(); child != nullptr; child = child->NextSibling()) {
        if (child->TooltipId() == NoTooltipId) {
            continue;
        }
        tooltips.insert(child->TooltipId());
        EXPECT_FALSE(child->GetTooltipText(0, 0).IsEmpty()) << "tooltip " << child->TooltipId();
    }
    for (const int32_t tooltip : {100022, 100023, 100024, 100025, 100026, 100027}) {
        // The set holds an id once however many children share it, so a count of 1 means present,
        // not used by a single control.
        EXPECT_EQ(tooltips.count(tooltip), 1u) << "rows, New, Delete, Back and Play: " << tooltip;
    }
}

// Opening the menu rewrites the settings file: the three password lines go, while a setting that
// has nothing to do with them must survive the rewrite.
TEST_F(LoginScreens, ThePanelForgetsAStoredPasswordLineAndPrefillsTheAccount) {
    testkit::WriteText(Install() / "qx.cfg", "AcctID=keeper\r\nRememberAcctPW=no\r\nAcctPassword=abc\r\n"
                                             "NumPassTries=3\r\nAlwaysRun=on\r\n");
    // The file's AcctID and the session hold the same name, so the check on the account field does
    // not tell which of the two filled it.
    std::strcpy(TheAccountSession().AccountName, "keeper");
    OpenMainMenu();
    const std::string text = testkit::ReadText(Install() / "qx.cfg");
    EXPECT_EQ(text.find("RememberAcctPW"), std::string::npos);
    EXPECT_EQ(text.find("AcctPassword"), std::string::npos);
    EXPECT_EQ(text.find("NumPassTries"), std::string::npos);
    EXPECT_NE(text.find("AlwaysRun=on"), std::string::npos);
    EXPECT_EQ(TheLoginWindows().accountLogin->AccountField()->GetText(), "keeper");
    EXPECT_EQ(TheLoginWindows().accountLogin->PasswordField()->GetText(), "");
    // The keys start in the password field. The Tab test shows the same start with an empty
    // account field.
    EXPECT_TRUE(TheLoginWindows().accountLogin->PasswordField()->IsFocused());
}

TEST_F(LoginScreens, TabMovesBetweenTheFieldsAndAClickActivatesOne) {
    OpenMainMenu();
    AcctLoginGump& panel = *TheLoginWindows().accountLogin.Get();
    // The first word is typed without choosing a field, and it ends up in the password field. The
    // focus is asked for again with each key, so a key goes wherever the one before it left the
    // focus.
    for (const char character : std::string("secret")) {
        KeyboardFocusGump()->OnKey(character);
    }
    KeyboardFocusGump()->OnKey(KeyTab);
    EXPECT_TRUE(panel.AccountField()->IsFocused());
    for (const char character : std::string("name")) {
        KeyboardFocusGump()->OnKey(character);
    }
    // Two presses of Tab come back to the starting field, with the text of both fields kept.
    KeyboardFocusGump()->OnKey(KeyTab);
    EXPECT_TRUE(panel.PasswordField()->IsFocused());
    EXPECT_EQ(panel.AccountField()->GetText(), "name");
    EXPECT_EQ(panel.PasswordField()->GetText(), "secret");
    panel.OnChildClicked(panel.AccountField());
    EXPECT_TRUE(panel.PasswordField()->IsFocused()) << "activation marks the field, the focus stays";
}

// Escape on the panel replaces the whole menu and does more than close the panel: the login flow
// flag is cleared, the main connection is closed and the last title set is the plain one.
TEST_F(LoginScreens, EscapeOnThePanelClosesTheConnectionAndBuildsAFreshMenu) {
    OpenMainMenu();
    // Kept for comparison only. The flush below may free the closed menu, so this pointer must not
    // be followed after it.
    MainMenuGump* first = TheLoginWindows().mainMenu.Get();
    TheNetworkState().LoginFlowActive = true;
    KeyboardFocusGump()->OnKey(KeyEscape);
    FlushClosedGumps();
    ASSERT_TRUE(TheLoginWindows().mainMenu);
    EXPECT_NE(TheLoginWindows().mainMenu.Get(), first);
    EXPECT_FALSE(TheNetworkState().LoginFlowActive);
    EXPECT_FALSE(TheMainConnection()->IsOpen());
    EXPECT_EQ(titles.back(), "<plain>");
}

TEST_F(LoginScreens, ALoginWithTheConnectionOpenSendsTheAccountAndLeavesNoPasswordLine) {
    OpenMainMenu();
    TheLoginWindows().accountLogin->AccountField()->SetText("acct");
    TheLoginWindows().accountLogin->PasswordField()->SetText("pw");
    // The request's last byte is taken from this preference, so it is set to a known value before
    // the panel sends.
    ThePreferenceState().nextLoginKey = 5;
    TheLoginWindows().accountLogin->OnEnter();
    const std::vector<Bytes> sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    // The whole packet is compared: one id byte, two fields of 30 bytes padded with zeros and the
    // key byte, 62 bytes together. A field of another width would shift all that follows it.
    Bytes expected{0x80};
    Append(expected, Text("acct", 30));
    Append(expected, Text("pw", 30));
    expected.push_back(5);
    EXPECT_EQ(sent[0], expected);
    // The panel is hidden, not closed, so its handle can still be asked here while the message box
    // stands in its place.
    EXPECT_FALSE(TheLoginWindows().accountLogin->IsVisible());
    ASSERT_TRUE(TheLoginWindows().messageBox);
    const std::string text = testkit::ReadText(Install() / "qx.cfg");
    // Sending also writes the settings: the account name is kept for the next start, while the
    // password must not appear under either of the two old keys.
    EXPECT_NE(text.find("AcctID=acct"), std::string::npos);
    EXPECT_NE(text.find("GlobalQueue=off"), std::string::npos);
    EXPECT_EQ(text.find("AcctPassword"), std::string::npos);
    EXPECT_EQ(text.find("RememberAcctPW"), std::string::npos);
}

// Rows and slots are numbered separately. Slots 0, 2 and 4 fill rows 0, 1 and 2; once slot 0 goes,
// row 0 holds slot 2, row 1 holds slot 4, and row 2 answers -1 for no slot.
TEST_F(LoginScreens, RowsFillFromTheTopAndMoveUpWhenOneGoes) {
    LoginGump& screen = OpenScreen({{"First", 0}, {"Second", 2}, {"Third", 4}});
    ASSERT_EQ(screen.GetCharacterCount(), 3);
    EXPECT_EQ(screen.SlotOfRow(1), 2);
    screen.SetSlotName("", 5);
    EXPECT_EQ(screen.GetCharacterCount(), 3) << "an empty name changes nothing";
    // RemoveSlotName takes a slot, not a row, and returns how many characters are left. For a slot
    // that no row holds, the count comes back unchanged.
    EXPECT_EQ(screen.RemoveSlotName(0), 2);
    EXPECT_EQ(screen.RowName(0), "Second");
    EXPECT_EQ(screen.RowName(1), "Third");
    EXPECT_EQ(screen.SlotOfRow(0), 2);
    EXPECT_EQ(screen.SlotOfRow(2), -1);
    EXPECT_EQ(screen.RemoveSlotName(3), 2) << "a slot no row holds";
    EXPECT_TRUE(screen.NewButton()->IsVisible());
}

TEST_F(LoginScreens, TheNewButtonHidesWhenEverySlotIsUsed) {
    // SetUp has already set flags that allow more characters, so the features are reset before the
    // flags for a single slot go in. The assertion after them makes sure the test really starts
    // from a full account.
    ResetAccountFeatures();
    AccountFeatures::SetCharacterListFlags(0x14);
    ASSERT_EQ(AccountFeatures::CharacterSlots(), 1);
    LoginGump& screen = OpenScreen({{"Only", 0}});
    EXPECT_FALSE(screen.NewButton()->IsVisible());
    // The limit is the account's slot count, not the number of rows: a second row is free, yet the
    // name is refused and the count stays 1.
    screen.SetSlotName("Second", 1);
    EXPECT_EQ(screen.GetCharacterCount(), 1);
    // The hidden button cannot be pressed, so its handler is called directly. The handler must
    // refuse by itself, with a message box in place of the profession page.
    LoginGump::OnNewCharacter(&screen);
    EXPECT_FALSE(TheLoginWindows().professionPage);
    EXPECT_TRUE(TheLoginWindows().messageBox);
}

// The stored default is a slot number, and the screen has to turn it into a row. A number that no
// listed character has, a negative one, text or a missing line all fall back to the first row.
TEST_F(LoginScreens, TheDefaultCharacterSelectsItsRowOrTheFirst) {
    using Characters = std::vector<std::pair<std::string, int32_t>>;
    // A list with a gap: slot 3 sits in the second row.
    const Characters twoRows{{"Hero", 0}, {"Scout", 3}};
    struct Case {
        const char* file;
        Characters characters;
        int32_t row;
    };
    // With Hero in slot 0 and Scout in slot 3, the value 3 selects row 1. In the last two cases
    // row 0 comes out for different reasons: Scout alone sits there as slot 3, while for Hero
    // alone slot 3 is not found and the fallback applies.
    const Case cases[] = {
        {"DefaultChar=3\r\n", twoRows, 1},
        {"DefaultChar=99\r\n", twoRows, 0},
        {"DefaultChar=-4\r\n", twoRows, 0},
        {"DefaultChar=x\r\n", twoRows, 0},
        {"", twoRows, 0},
        {"DefaultChar=3\r\n", {{"Scout", 3}}, 0},
        {"DefaultChar=3\r\n", {{"Hero", 0}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.file << c.characters.size() << " rows");
        // The file is written before the screen opens, because the choice is made while the screen
        // is opened and filled.
        testkit::WriteText(Install() / "qx.cfg", c.file);
        // Closes the screen of the previous case. In the first case there is none, and the call is
        // made on an empty handle.
        CloseLoginWindow(TheLoginWindows().characterScreen);
        FlushClosedGumps();
        EXPECT_EQ(OpenScreen(c.characters).SelectedRow(), c.row);
    }
}

TEST_F(LoginScreens, EachNamedRowShowsWhatAnOrdinaryEntryShowsAndUnnamedRowsAreNeverDrawn) {
    // The art opened, so that the rows' frames are drawn; slot 3 is the default character: its row,
    // the second, is the selected one.
    OpenTableAsWritten();
    // The setting names the slot, so 3 makes the second row the selected one, and the loop below
    // meets both a selected and an ordinary named row.
    testkit::WriteText(Install() / "qx.cfg", "DefaultChar=3\r\n");
    LoginGump& screen = OpenScreen({{"Hero", 0}, {"Scout", 3}});
    ASSERT_EQ(screen.SelectedRow(), 1);
    std::vector<MaskedInputControl*> rows;
    for (Gump* child = screen.FirstChild(); child != nullptr; child = child->NextSibling()) {
        if (auto* row = dynamic_cast<MaskedInputControl*>(child)) {
            rows.push_back(row);
        }
    }
    // The number of rows is fixed. Those without a character are hidden and still exist, which is
    // why the loop can look at their pictures too.
    ASSERT_EQ(rows.size(), static_cast<size_t>(LoginGump::Rows));
    std::sort(rows.begin(), rows.end(), [](const Gump* a, const Gump* b) { return a->Top() < b->Top(); });
    for (int32_t i = 0; i < LoginGump::Rows; ++i) {
        SCOPED_TRACE(i);
        const MaskedInputControl& row = *rows[static_cast<size_t>(i)];
        const std::vector<uint16_t>& shown = row.LayerPicture(0)->pixels;
        // Named rows fill from the top without gaps, so an index at or past the character count is
        // an unnamed row. Its picture has to be all zero, which shows that it was not even drawn
        // out of sight.
        if (i >= screen.GetCharacterCount()) {
            EXPECT_FALSE(row.IsVisible());
            EXPECT_TRUE(std::all_of(shown.begin(), shown.end(), [](uint16_t pixel) { return pixel == 0; }))
                << "a row nobody sees is not drawn";
            continue;
        }
        EXPECT_TRUE(row.IsVisible());
        // A second entry is built with the same place, size and settings as the row and given the
        // same text, hues and highlight. The two pictures must then agree pixel for pixel, so a
        // change to how the screen makes its rows has to be repeated here.
        auto* ordinary = new MaskedInputControl(row.Left(), row.Top(), row.Width(), row.Height(),
                                                EntryMode::Text, 30, 5, 902, false, false, false);
        ordinary->Link(nullptr);
        ordinary->SetReadOnly(true);
        ordinary->SetTextHues(696, 35);
        ordinary->SetHighlighted(i == screen.SelectedRow());
        ordinary->SetText(screen.RowName(i));
        EXPECT_EQ(shown, ordinary->LayerPicture(0)->pixels);
        // Two blank pictures would be equal as well. Asking for more than half of the pixels to be
        // painted rules that out.
        EXPECT_GT(std::count_if(shown.begin(), shown.end(), [](uint16_t pixel) { return pixel != 0; }),
                  row.Width() * row.Height() / 2)
            << "the frame is drawn";
        ordinary->Close();
    }
}

// The most common colour of a row's picture that the other picture lacks: its letters, where the
// two rows share their frame and differ in the colour of their words.
uint16_t LettersOnlyIn(const Image16& row, const Image16& other) {
    // Any colour found in the other picture is dropped, whatever its place. That takes out the
    // shared frame and leaves the colours that belong to this row's words alone.
    const std::set<uint16_t> elsewhere(other.pixels.begin(), other.pixels.end());
    // Counting per colour lets the main ink win over colours that appear in a few pixels only. The
    // map is ordered by colour value, so on equal counts the lowest value is returned.
    std::map<uint16_t, int32_t> counts;
    for (const uint16_t pixel : row.pixels) {
        if (!elsewhere.contains(pixel)) {
            ++counts[pixel];
        }
    }
    // Zero stands for no colour of its own, which is also the value of an unpainted pixel. Callers
    // must check for it before they compare contrast.
    if (counts.empty()) {
        return 0;
    }
    return std::max_element(counts.begin(), counts.end(),
                            [](const auto& a, const auto& b) { return a.second < b.second; })
        ->first;
}

TEST_F(LoginScreens, TheChosenRowsLettersStandOutFromTheOtherRows) {
    OpenTableAsWritten();
    LoginGump& screen = OpenScreen({{"Wanderer", 0}, {"Tessa Vale", 1}, {"Rowan", 2}});
    // The middle row is chosen so that it can be compared with a plain row above it and one below
    // it.
    screen.SelectRow(1);
    const std::vector<MaskedInputControl*> rows = RowsOf(screen);
    const Image16& chosen = *rows[1]->LayerPicture(0);
    for (const int32_t other : {0, 2}) {
        SCOPED_TRACE(other);
        const Image16& plain = *rows[static_cast<size_t>(other)]->LayerPicture(0);
        // The same two pictures are compared both ways round: first for the colour that only the
        // chosen row has, then for the one that only the plain row has. If both rows were lettered
        // alike, both calls would give 0 and the assertions would stop the test.
        const uint16_t chosenInk = LettersOnlyIn(chosen, plain);
        const uint16_t plainInk = LettersOnlyIn(plain, chosen);
        ASSERT_NE(chosenInk, 0);
        ASSERT_NE(plainInk, 0);
        EXPECT_GE(testkit::ContrastRatio(chosenInk, plainInk), 1.5)
            << std::hex << chosenInk << " beside " << plainInk;
    }
}

// Checks the mark in two ways: its painted pixels against the frame pixels behind them, then its
// place beside the chosen row as the choice moves.
TEST_F(LoginScreens, AMarkBesideTheChosenRowReadsOnTheFrameAndFollowsTheChoice) {
    OpenTableAsWritten();
    LoginGump& screen = OpenScreen({{"Wanderer", 0}, {"Tessa Vale", 1}});
    const Gump& mark = *screen.SelectionMark();
    const std::vector<MaskedInputControl*> rows = RowsOf(screen);
    // Its ink against the frame's paper behind it, read from the screen's own picture.
    const Image16& frame = *screen.LayerPicture(0);
    // The frame's picture does not start at the screen's corner, so its origin is subtracted
    // before a pixel is looked up in it. With an origin of 160, 70, a mark pixel at 200, 100 lies
    // in column 40, row 30 of the picture.
    const Point origin = screen.PictureOrigin();
    const Image16& ink = *mark.LayerPicture(0);
    int32_t inked = 0;
    for (int32_t y = 0; y < ink.height; ++y) {
        for (int32_t x = 0; x < ink.width; ++x) {
            const uint16_t pixel = ink.pixels[static_cast<size_t>(y * ink.width + x)];
            // Zero pixels are left unpainted and the frame shows through them, so they have no
            // contrast to measure.
            if (pixel == 0) {
                continue;
            }
            // The count also guards the loop itself: a mark with an empty picture would pass the
            // contrast checks without making one.
            ++inked;
            const int32_t fx = mark.Left() + x - origin.x, fy = mark.Top() + y - origin.y;
            EXPECT_GE(testkit::ContrastRatio(pixel, frame.pixels[static_cast<size_t>(fy * frame.width + fx)]),
                      4.5);
        }
    }
    EXPECT_GE(inked, 40) << "big enough to find at a glance";
    // Goes to the second row and back again, so a mark that moves only downwards, or only once, is
    // caught.
    for (const int32_t row : {0, 1, 0}) {
        SCOPED_TRACE(row);
        screen.SelectRow(row);
        const Gump& chosen = *rows[static_cast<size_t>(row)];
        EXPECT_TRUE(mark.IsVisible());
        // The mark has to end before the row's left edge begins, and the next two checks keep its
        // full height within the row.
        EXPECT_LT(mark.Left() + mark.Width(), chosen.Left()) << "left of the row, clear of its clicks";
        EXPECT_GE(mark.Top(), chosen.Top());
        EXPECT_LE(mark.Top() + mark.Height(), chosen.Top() + chosen.Height());
    }
    // With two characters, row 4 is empty. Selecting it is allowed, and the mark is hidden instead
    // of being left beside the row chosen before.
    screen.SelectRow(4);
    EXPECT_FALSE(mark.IsVisible()) << "an empty row holds no character to point at";
}

// The expected picture is made by drawing the frame alone on a blank image of the whole screen.
// The screen's own picture, placed at its origin, must give the same pixels, and where it does not
// reach the whole image must be blank.
TEST_F(LoginScreens, TheCharacterScreenPictureHoldsItsFrameAloneAndShowsWhatTheWholeScreenOneShowed) {
    OpenTableAsWritten();
    const LoginGump& screen = OpenScreen({{"Hero", 0}});
    constexpr int32_t FrameArt = 2600;
    constexpr Point FrameCorner{160, 70};
    int32_t w = 0, h = 0;
    ASSERT_TRUE(GetGumpArtSize(FrameArt, &w, &h));
    Image16 wholeScreen(640, 480);
    // The art's size counts twice each way, for the pieces on both sides, around a middle of 320
    // by 300. Pieces of 16 by 16 would give a frame of 352 by 332.
    DrawNinePieceFrame(FrameCorner.x, FrameCorner.y, 2 * w + 320, 2 * h + 300, FrameArt, wholeScreen, true);
    const Image16& picture = *screen.LayerPicture(0);
    EXPECT_EQ(screen.PictureOrigin(), FrameCorner);
    EXPECT_EQ(picture.width, 2 * w + 320);
    EXPECT_EQ(picture.height, 2 * h + 300);
    size_t differing = 0, frameEdge = 0;
    for (int32_t y = 0; y < wholeScreen.height; ++y) {
        for (int32_t x = 0; x < wholeScreen.width; ++x) {
            // Turns a place on the whole screen into a place in the smaller picture. The inside
            // test must come before PixelAt is called, since outside the picture these values are
            // negative or too large.
            const int32_t px = x - FrameCorner.x, py = y - FrameCorner.y;
            const bool inside = px >= 0 && py >= 0 && px < picture.width && py < picture.height;
            differing += wholeScreen.PixelAt(x, y) != (inside ? picture.PixelAt(px, py) : 0);
            const bool onEdge = px == 0 || py == 0 || px == picture.width - 1 || py == picture.height - 1;
            // Each edge pixel is added once, corners too, because the four tests are joined into
            // one condition. A full edge therefore counts twice the width plus the height, less 4:
            // a 4 by 3 picture has 10 edge pixels.
            frameEdge += inside && onEdge && picture.PixelAt(px, py) != 0;
        }
    }
    EXPECT_EQ(differing, 0u);
    EXPECT_EQ(frameEdge, 2u * (picture.width + picture.height) - 4) << "the picture's edges are the frame's";
}

// A character with a password is played in two steps: the first Enter opens a question and sends
// nothing, the Enter inside it sends the request. Neither the stored nor the typed password may
// show up in the packet, and the typed one must not reach the settings file.
TEST_F(LoginScreens, PlayingARowSendsThePlayRequestWithoutAnyPassword) {
    LoginGump& screen = OpenScreen({{"Hero", 0}, {"Scout", 3}});
    // The password is stored under slot 3, not row 1. The row selected below has to be turned into
    // its slot for the question to appear.
    std::strcpy(TheLoginState().characters[3].password, "charpw");
    // The counter goes up by one with the play: 6 here becomes 7 both in the packet and in the
    // saved ClientLogin line.
    ThePreferenceState().clientLogin = 6;
    TheInstalledFacets().FacetMask = 0x0203;
    screen.SelectRow(1);
    screen.OnKey(KeyEnter);
    EXPECT_TRUE(Sent().empty()) << "a character with a password asks first";
    // The focus is on the question's entry field, so the dialog is the parent of the focused
    // control. The check for null keeps a missing focus from crashing the test before the
    // assertion reports it.
    Gump* dialog = KeyboardFocusGump() != nullptr ? KeyboardFocusGump()->Parent() : nullptr;
    ASSERT_NE(dialog, nullptr);
    for (const char character : std::string("typed")) {
        KeyboardFocusGump()->OnKey(character);
    }
    KeyboardFocusGump()->OnKey(KeyEnter);
    FlushClosedGumps();

    const std::vector<Bytes> sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    Bytes expected{0x5D, 0xED, 0xED, 0xED, 0xED};
    Append(expected, Text("Scout", 30));
    // The 30 bytes after the name are zero except for three. The facet mask 0x0203 goes in low
    // byte first, 0x03 and then 0x02, and byte 13 carries the raised login counter.
    Bytes block(30, 0);
    block[5] = 0x03;
    block[6] = 0x02;
    block[13] = 7;
    Append(expected, block);
    // The slot goes out as four bytes, and it is the slot 3, not the selected row 1. The value
    // after it also ends the delete request.
    AppendU32(expected, 3);
    AppendU32(expected, 0x0A000002u);
    EXPECT_EQ(sent[0], expected);
    EXPECT_STREQ(TheAccountSession().CharacterName, "Scout");
    EXPECT_EQ(TheAccountSession().CharacterSlot, 3);
    const std::string text = testkit::ReadText(Install() / "qx.cfg");
    EXPECT_NE(text.find("ClientLogin=7"), std::string::npos);
    EXPECT_NE(text.find("DefaultChar=3"), std::string::npos);
    EXPECT_EQ(text.find("typed"), std::string::npos);
    // The password is wiped in the login state as well, so it does not stay in memory after the
    // character has been played.
    EXPECT_STREQ(TheLoginState().characters[3].password, "") << "played: the password is wiped";
}

TEST_F(LoginScreens, AClickOnARowLeavesTheKeysWithTheScreenSoThatEnterPlaysThatRow) {
    LoginGump& screen = OpenScreen({{"Wanderer", 0}, {"Tessa Vale", 1}});
    MaskedInputControl* row = RowsOf(screen)[1];
    // Press and release are both sent, as a real click would send them. The row is an entry
    // control, yet the focus must end on the screen itself, or Enter would go to the row instead
    // of playing the character.
    row->OnLButtonDown(5, 5);
    row->OnLButtonUp(5, 5);
    EXPECT_EQ(screen.SelectedRow(), 1);
    ASSERT_EQ(KeyboardFocusGump(), &screen);
    KeyboardFocusGump()->OnKey(KeyEnter);
    const std::vector<Bytes> sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0][0], 0x5D);
    EXPECT_EQ(PlayedName(sent[0]), "Tessa Vale");
}

TEST_F(LoginScreens, TheCharacterPlayedLastIsTheOneChosenAtTheNextStart) {
    // Account, shard and character name together make up the folder of the character's own
    // settings file, so they are set before WriteKey is used.
    std::strcpy(TheAccountSession().AccountName, "demo");
    std::strcpy(TheAccountSession().ShardName, "Shard");
    // The character made last is the one both files name, and its own file names its row.
    std::strcpy(TheAccountSession().CharacterName, "Tessa Vale");
    // WriteMainKey writes to the file in the install folder and WriteKey to the character's own
    // file. Both start out naming the old character's row, so a play that updated only one of them
    // would show up below.
    Preferences::WriteMainKey(PreferenceKey::PlayerName, "Tessa Vale");
    Preferences::WriteMainKey(PreferenceKey::DefaultChar, "0");
    Preferences::WriteKey(PreferenceKey::DefaultChar, "0");
    const std::vector<std::pair<std::string, int32_t>> characters{{"Tessa Vale", 0}, {"Wanderer", 1}};
    LoginGump& screen = OpenScreen(characters);
    ASSERT_EQ(screen.SelectedRow(), 0);
    screen.SelectRow(1);
    screen.OnKey(KeyEnter);
    ASSERT_EQ(Sent().size(), 1u);
    EXPECT_EQ(PlayedName(Sent()[0]), "Wanderer");

    // The next start takes the character's name from the install-folder file, and the row from that
    // character's file, or from the install-folder file while the character's own has none.
    const std::string mainFile = testkit::ReadText(Install() / "qx.cfg");
    EXPECT_NE(mainFile.find("PlayerName=Wanderer\r\n"), std::string::npos) << mainFile;
    EXPECT_NE(mainFile.find("DefaultChar=1\r\n"), std::string::npos) << mainFile;
    // Stands in for the next start, which takes this name from the PlayerName line just checked.
    std::strcpy(TheAccountSession().CharacterName, "Wanderer");
    // The order matters: the first round reads the character's own file, the second deletes it and
    // has to find the same row through the install-folder file.
    for (const bool ownFile : {true, false}) {
        SCOPED_TRACE(ownFile ? "its own file" : "no file of its own");
        if (!ownFile) {
            std::filesystem::remove(Install() / "Desktop" / "demo" / "Shard" / "Wanderer" / "qx.cfg");
        }
        CloseLoginWindow(TheLoginWindows().characterScreen);
        FlushClosedGumps();
        EXPECT_EQ(OpenScreen(characters).SelectedRow(), 1);
    }
}

// Goes through the packet handler, unlike the tests that fill the screen with OpenScreen, so it
// also covers the step from the received password field to the question asked on Enter.
TEST_F(LoginScreens, ACharacterListWithAPasswordLeadsToTheFocusedMaskedPlayQuestion) {
    Bytes list{1};
    Append(list, Text("Guarded", 30));
    Append(list, Text("pw", 30));
    // An entry is 60 bytes, 30 for the name and 30 for the password. The four blank ones bring the
    // list to five entries, and the first byte gives the number that are used.
    Append(list, Bytes(4 * 60, 0));
    list.push_back(0);
    AppendU32(list, 0);
    DeliverToMain(0xA9, list);
    ASSERT_TRUE(TheLoginWindows().characterScreen);
    TheLoginWindows().characterScreen->OnKey(KeyEnter);
    EXPECT_TRUE(Sent().empty());
    EXPECT_FALSE(TheLoginWindows().characterScreen->IsVisible());
    Gump* focus = KeyboardFocusGump();
    ASSERT_NE(focus, nullptr);
    // The static_cast below relies on this check of the kind.
    ASSERT_TRUE(focus->Is(InputControl::kKind));
    for (const char character : std::string("abc")) {
        focus->OnKey(character);
    }
    auto* entry = static_cast<InputControl*>(focus);
    // GetText gives back the typed letters, whatever the entry draws in their place.
    EXPECT_EQ(entry->GetText(), "abc");
    // Escape goes to the dialog, the parent of the focused entry. Backing out must show the
    // character screen again, which was hidden and not closed.
    focus->Parent()->OnEscape();
    FlushClosedGumps();
    EXPECT_TRUE(TheLoginWindows().characterScreen->IsVisible());
}

TEST_F(LoginScreens, PlayAndDeleteOnAnEmptyRowOnlyExplain) {
    LoginGump& screen = OpenScreen({{"Hero", 0}});
    // An empty row can be selected, so the handlers cannot rely on a character being there and
    // have to check for one themselves.
    screen.SelectRow(3);
    LoginGump::OnPlay(&screen);
    EXPECT_TRUE(IsMessageBoxOpen("No character to login with."));
    LoginGump::OnDelete(&screen);
    EXPECT_TRUE(IsMessageBoxOpen("No character to delete."));
    EXPECT_TRUE(Sent().empty());
    // A double click on an empty row must not act as a short cut to making a new character.
    screen.OnChildDoubleClicked(nullptr);
    EXPECT_FALSE(TheLoginWindows().professionPage);
}

// Covers the whole round: question, request, waiting box, the server's shorter list, and the
// screen usable again with a valid row chosen.
TEST_F(LoginScreens, DeletingAsksAndEnterConfirmsWithAnEmptyPassword) {
    LoginGump& screen = OpenScreen({{"Hero", 0}, {"Scout", 3}});
    screen.SelectRow(1);
    LoginGump::OnDelete(&screen);
    EXPECT_FALSE(screen.IsVisible());
    // This question holds the focus itself, while the play question gives it to its entry field.
    // That is why the keys go straight to the dialog here.
    Gump* dialog = KeyboardFocusGump();
    ASSERT_NE(dialog, nullptr);
    dialog->OnKey(KeyEnter);
    FlushClosedGumps();
    const std::vector<Bytes> sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    // The password field of the request is sent as 30 zero bytes. After it come the slot, 3 for
    // the second row, and the same closing value as in the play request.
    Bytes expected{0x83};
    Append(expected, Bytes(30, 0));
    AppendU32(expected, 3);
    AppendU32(expected, 0x0A000002u);
    EXPECT_EQ(sent[0], expected);
    EXPECT_TRUE(IsMessageBoxOpen("Deleting character... "));

    // The server's new list takes the box away and shows the screen again without the character.
    Bytes list{1};
    Append(list, Text("Hero", 30));
    Append(list, Bytes(30, 0));
    Append(list, Bytes(4 * 60, 0));
    // The reply updates the screen that is already open, so the reference taken at the start of
    // the test is still the one to check.
    DeliverToMain(0x86, list);
    FlushClosedGumps();
    EXPECT_FALSE(IsMessageBoxOpen("Deleting character... "));
    EXPECT_TRUE(screen.IsVisible());
    EXPECT_EQ(screen.GetCharacterCount(), 1);
    // The chosen character went: the one left is chosen, and Enter plays it.
    EXPECT_EQ(screen.SelectedRow(), 0);
    screen.OnKey(KeyEnter);
    const std::vector<Bytes> after = Sent();
    // The delete request is still in the queue, so the play request is the second packet.
    ASSERT_EQ(after.size(), 2u);
    EXPECT_EQ(after[1][0], 0x5D);
    EXPECT_EQ(PlayedName(after[1]), "Hero");
}

// The choice is kept by row number, not by name. When Hero in row 0 goes, Scout moves up into row
// 0 and is the one chosen; when the chosen row 1 becomes empty, the choice falls back to row 0.
TEST_F(LoginScreens, ANewCharacterListKeepsTheChosenRowWhileItHoldsACharacter) {
    struct Case {
        const char* what;
        int32_t chosen;
        std::vector<std::string> listed;
        int32_t chosenAfter;
    };
    const Case cases[] = {
        {"the same list", 1, {"Hero", "Scout"}, 1},
        {"the first gone", 0, {"Scout"}, 0},
        {"the chosen last one gone", 1, {"Hero"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LoginGump& screen = OpenScreen({{"Hero", 0}, {"Scout", 1}});
        screen.SelectRow(c.chosen);
        // The count byte is followed by just the listed entries here, without blank ones to fill
        // up the list, so the handler is also run on short lists.
        Bytes list{static_cast<uint8_t>(c.listed.size())};
        for (const std::string& name : c.listed) {
            Append(list, Text(name, 30));
            Append(list, Bytes(30, 0));
        }
        DeliverToMain(0x86, list);
        FlushClosedGumps();
        EXPECT_EQ(screen.SelectedRow(), c.chosenAfter);
        // Each case opens a screen of its own, so this one is closed and flushed before the next
        // is made.
        CloseLoginWindow(TheLoginWindows().characterScreen);
        FlushClosedGumps();
    }
}

TEST_F(LoginScreens, UpAndDownWalkTheChosenRowOverTheCharacters) {
    LoginGump& screen = OpenScreen({{"Hero", 0}, {"Scout", 3}, {"Sage", 4}});
    struct Step {
        int key;
        int32_t row;
    };
    // From an empty row clicked first, either arrow comes back to the last character.
    screen.SelectRow(5);
    // The walk stops at both ends and does not wrap. With rows 0 to 2 in use, Down from the empty
    // row 5 goes to 2, a second Down stays there, two Ups reach 0, a third stays, and the last
    // Down gives 1.
    const Step steps[] = {{KeyDown, 2}, {KeyDown, 2}, {KeyUp, 1}, {KeyUp, 0}, {KeyUp, 0}, {KeyDown, 1}};
    for (const Step& step : steps) {
        screen.OnKey(step.key);
        EXPECT_EQ(screen.SelectedRow(), step.row);
    }
    // Up from row 4 must not go to row 3, which is empty too, but straight to the last character
    // in row 2.
    screen.SelectRow(4);
    screen.OnKey(KeyUp);
    EXPECT_EQ(screen.SelectedRow(), 2);
}

TEST_F(LoginScreens, NewThenBackGivesTheCharacterScreenItsKeysAgain) {
    LoginGump& screen = OpenScreen({{"Hero", 0}, {"Scout", 3}});
    ASSERT_EQ(KeyboardFocusGump(), &screen);
    LoginGump::OnNewCharacter(&screen);
    ProfessionGump* page = TheLoginWindows().professionPage.Get();
    ASSERT_NE(page, nullptr);
    // A click on the page brings it to the front, which takes the keys from the hidden screen.
    page->BringToFront(false);
    // Back has to do two things, show the character screen and give it the focus. Without the
    // second, the screen would be visible while Enter did nothing in it.
    ProfessionGump::OnBack(page);
    FlushClosedGumps();
    EXPECT_TRUE(screen.IsVisible());
    ASSERT_EQ(KeyboardFocusGump(), &screen);
    KeyboardFocusGump()->OnKey(KeyEnter);
    const std::vector<Bytes> sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(PlayedName(sent[0]), "Hero");
}

// Both ways out of the question have to behave alike: nothing is sent, and the screen that was
// hidden comes back.
TEST_F(LoginScreens, EscapeAndARightClickCloseTheQuestionsAndBringTheScreenBack) {
    for (const bool escape : {true, false}) {
        SCOPED_TRACE(escape);
        LoginGump& screen = OpenScreen({{"Hero", 0}});
        LoginGump::OnDelete(&screen);
        Gump* dialog = KeyboardFocusGump();
        ASSERT_NE(dialog, nullptr);
        if (escape) {
            dialog->OnKey(KeyEscape);
        } else {
            dialog->OnRButtonUp(5, 5);
        }
        FlushClosedGumps();
        EXPECT_TRUE(screen.IsVisible());
        EXPECT_TRUE(Sent().empty());
        CloseLoginWindow(TheLoginWindows().characterScreen);
        FlushClosedGumps();
    }
}

// Leaving the character screen ends the connection as well: both network flags are cleared, and
// the main menu takes the place of the closed screen.
TEST_F(LoginScreens, EscapeOnTheCharacterScreenSaysGoodbyeAndReturnsToTheMenu) {
    LoginGump& screen = OpenScreen({{"Hero", 0}});
    TheNetworkState().LoginFlowActive = true;
    TheNetworkState().GameServerJoined = true;
    screen.OnKey(KeyEscape);
    FlushClosedGumps();
    EXPECT_FALSE(TheLoginWindows().characterScreen);
    EXPECT_TRUE(TheLoginWindows().mainMenu);
    EXPECT_FALSE(TheNetworkState().LoginFlowActive);
    EXPECT_FALSE(TheNetworkState().GameServerJoined);
    EXPECT_FALSE(TheMainConnection()->IsOpen());
}

// The remembered server is looked up by its index, not by its place in the list: 9 finds West, the
// second entry. The values 4 and 0 belong to no listed server, so the first entry, 7, is taken.
TEST_F(LoginScreens, TheServerListPreselectsTheLastServerAndSendsTheChoice) {
    struct Case {
        int32_t lastServer;
        int32_t preselected;
        const char* name;
    };
    const Case cases[] = {{9, 9, "West"}, {4, 7, "East  "}, {0, 7, "East  "}};
    for (const Case& row : cases) {
        SCOPED_TRACE(row.lastServer);
        TheLoginState().servers.clear();
        ServerEntry east, west;
        east.index = 7;
        // The blanks at the end are kept in the name the list shows and are cut off when the name
        // becomes the shard name.
        std::strcpy(east.name, "East  ");
        west.index = 9;
        std::strcpy(west.name, "West");
        TheLoginState().servers = {east, west};
        ThePreferenceState().lastServerId = row.lastServer;
        auto* list = new ServerListGump();
        list->Link(nullptr);
        TheLoginWindows().serverList = list;
        EXPECT_EQ(list->PreselectedId(), row.preselected);
        EXPECT_EQ(list->SelectedName(), row.name);
        ServerListGump::OnNextButton(list);
        FlushClosedGumps();
        EXPECT_FALSE(TheLoginWindows().serverList);
        const std::vector<Bytes> sent = Sent();
        // Earlier cases leave their packets in the queue, so only the last one belongs to this
        // round.
        ASSERT_FALSE(sent.empty());
        // The request carries the server's index in two bytes, high byte first, so 7 is sent as 0,
        // 7.
        EXPECT_EQ(sent.back(), (Bytes{0xA0, 0, static_cast<uint8_t>(row.preselected)}));
        EXPECT_EQ(ThePreferenceState().lastServerId, row.preselected);
        // Trailing blanks never reach the per-character folder.
        EXPECT_EQ(std::string(TheAccountSession().ShardName), std::string(row.name).substr(0, 4));
    }
}

TEST_F(LoginScreens, TheServerListShowsItsHeadingsAndItsRowsAsSoonAsItOpens) {
    // The headings are looked up by number among the text records, so the records are added before
    // the window is made.
    MegaCliloc::AddRecords(
        testkit::EncodeCliloc({{1044579, "Server"}, {1044577, "Ping"}, {1044578, "Loss"}}));
    ServerEntry east, west;
    east.index = 7;
    std::strcpy(east.name, "East");
    west.index = 9;
    std::strcpy(west.name, "West");
    TheLoginState().servers = {east, west};
    auto* list = new ServerListGump();
    list->Link(nullptr);
    TheLoginWindows().serverList = list;

    std::vector<std::u16string> headings;
    ScrollChoiceGump* rows = nullptr;
    for (Gump* child = list->FirstChild(); child != nullptr; child = child->NextSibling()) {
        if (const auto* heading = gump_cast<UnicodeInputControl>(child)) {
            headings.push_back(heading->GetText());
            EXPECT_EQ(heading->Colour(), 0x7FFF) << "headings are drawn in white";
        }
        // Keeps the first scrolling list found, while the loop goes on to collect the remaining
        // headings.
        rows = rows != nullptr ? rows : dynamic_cast<ScrollChoiceGump*>(child);
    }
    // Children are listed front first: the last linked heading comes first.
    EXPECT_EQ(headings, (std::vector<std::u16string>{u"Loss", u"Ping", u"Server"}));
    ASSERT_NE(rows, nullptr);
    EXPECT_EQ(rows->EntryCount(), 2);
    EXPECT_EQ(rows->Entry(1).text, "West");
    // This has to be a copy. Redraw paints into the row list's own picture, and a reference would
    // compare that picture with itself.
    const std::vector<uint16_t> shown = rows->LayerPicture(0)->pixels;
    // Empties and redraws the list to get the picture it has without rows. If that differs from
    // the copy, the rows had already been drawn when the window opened.
    rows->ClearEntries();
    rows->ClearCount();
    rows->Redraw();
    EXPECT_NE(rows->LayerPicture(0)->pixels, shown) << "the rows were drawn before any ping came back";

    // The list is empty at this point, so the refresh has to fill it from the servers again and
    // repaint it exactly as it was at the start.
    list->RefreshPingColumns();
    EXPECT_EQ(rows->EntryCount(), 2) << "a refresh replaces the rows";
    EXPECT_EQ(rows->LayerPicture(0)->pixels, shown);
}

TEST_F(LoginScreens, TheSortButtonsReorderTheServerRows) {
    // The numbers are chosen so that load and time zone give different orders. Time zone and time
    // difference rise together, so the test does not tell which of the two the sort goes by.
    struct Server {
        const char* name;
        int8_t timeZone;
        int32_t timeDifference;
        uint8_t load;
    };
    // Received in this order; "Far" sits in time zone 50, which every sort puts last.
    const Server received[] = {
        {"North", 3, 5, 60}, {"Far", 50, 0, 0}, {"South", 1, 2, 90}, {"Near", 0, 0, 30}};
    TheLoginState().servers.clear();
    for (size_t n = 0; n < std::size(received); ++n) {
        ServerEntry entry;
        // The index differs from the place in the list, so a mix-up of the two would not go
        // unnoticed.
        entry.index = static_cast<uint16_t>(10 + n);
        std::strcpy(entry.name, received[n].name);
        entry.timeZone = received[n].timeZone;
        entry.timeDifference = received[n].timeDifference;
        entry.percentFull = received[n].load;
        TheLoginState().servers.push_back(entry);
    }
    auto* window = new ServerListGump();
    window->Link(nullptr);
    TheLoginWindows().serverList = window;
    ScrollChoiceGump* rows = nullptr;
    for (Gump* child = window->FirstChild(); child != nullptr && rows == nullptr;
         child = child->NextSibling()) {
        rows = dynamic_cast<ScrollChoiceGump*>(child);
    }
    ASSERT_NE(rows, nullptr);
    // Reads the names from the list control at each call, so it shows the order after the latest
    // press.
    const auto shown = [&] {
        std::vector<std::string> names;
        for (int32_t row = 0; row < rows->EntryCount(); ++row) {
            names.push_back(rows->Entry(row).text);
        }
        return names;
    };
    using Names = std::vector<std::string>;
    EXPECT_EQ(shown(), (Names{"Near", "South", "North", "Far"})) << "the list opens sorted by time zone";

    // The buttons are numbered 0 for time zone, 1 for load and 2 for ping. Press and release go to
    // the button itself, which runs the same path as a click.
    const auto press = [&](int32_t button) {
        Button* sort = rows->SortButton(button);
        sort->OnLButtonDown(1, 1);
        sort->OnLButtonUp(1, 1);
    };
    press(1);
    // The lowest load comes first: 30, 60, 90. Far has load 0 and would lead the list if time zone
    // 50 did not hold it at the end.
    EXPECT_EQ(shown(), (Names{"Near", "North", "South", "Far"})) << "by load";
    press(0);
    EXPECT_EQ(shown(), (Names{"Near", "South", "North", "Far"})) << "by time zone";

    // No ping service: no server has a ping entry, so none is picked and the received order stays.
    press(2);
    EXPECT_EQ(shown(), (Names{"North", "Far", "South", "Near"})) << "by ping, without a ping service";

    // Entries without a measurement all weigh the same: received order, time zone 50 last.
    PingService::Start();
    // One ping entry is added for each server, in the order received, because the entries are
    // matched to servers by position.
    for (size_t n = 0; n < std::size(received); ++n) {
        GetPingService()->AddServer(0x7F000001u);
    }
    press(2);
    EXPECT_EQ(shown(), (Names{"North", "South", "Near", "Far"})) << "by ping, nothing measured";
    // The service is global, so it is stopped here to keep its entries out of the tests that
    // follow.
    PingService::Stop();
}

TEST_F(LoginScreens, TheServerListWindowPaintsNothingOfItsOwnBesideItsChildren) {
    ServerListGump* list = OpenServerListOfOne();
    constexpr uint16_t Underneath = 0x1234;
    const Rect window = list->ScreenRect();
    // The image reaches from the screen's corner to the window's far corner, so screen coordinates
    // can be used in it without an offset.
    Image16 screen(static_cast<uint16_t>(window.right), static_cast<uint16_t>(window.bottom));
    // A fill colour that is not zero is needed: black painted by the window would go unnoticed on
    // an image of zeros.
    std::fill(screen.pixels.begin(), screen.pixels.end(), Underneath);
    Painter painter(screen.View());
    list->Draw(painter);
    std::vector<Rect> children;
    for (Gump* child = list->FirstChild(); child != nullptr; child = child->NextSibling()) {
        children.push_back(child->ScreenRect());
    }
    ASSERT_FALSE(children.empty());
    // The right and bottom edges are not part of a rectangle, so a pixel just past a child counts
    // as outside it.
    const auto underAChild = [&](int32_t x, int32_t y) {
        return std::any_of(children.begin(), children.end(), [&](const Rect& rect) {
            return x >= rect.left && x < rect.right && y >= rect.top && y < rect.bottom;
        });
    };
    size_t changedOutside = 0, changedUnder = 0;
    // The window may begin left of or above the screen. Starting at 0 then keeps the loop within
    // the image.
    for (int32_t y = std::max(window.top, 0); y < window.bottom; ++y) {
        for (int32_t x = std::max(window.left, 0); x < window.right; ++x) {
            if (screen.PixelAt(x, y) != Underneath) {
                // Adds to one of the two counters. The count under the children is checked too,
                // since a window that drew nothing at all would otherwise pass.
                ++(underAChild(x, y) ? changedUnder : changedOutside);
            }
        }
    }
    EXPECT_EQ(changedOutside, 0u);
    EXPECT_GT(changedUnder, 0u) << "the children were drawn";
}

TEST_F(LoginScreens, AChoiceOfNoListedServerKeepsTheListUp) {
    ServerListGump* list = OpenServerListOfOne();
    // The servers are taken away after the list has opened, so the row still selected points at no
    // server. The choice must then send nothing and leave the window as it is.
    TheLoginState().servers.clear();
    ServerListGump::OnChooseButton(list);
    EXPECT_TRUE(TheLoginWindows().serverList);
    EXPECT_TRUE(list->IsVisible());
    EXPECT_TRUE(Sent().empty());
}

TEST_F(LoginScreens, PingAndLossColumnsReadThePingEntries) {
    PingService::Start();
    PingService* ping = GetPingService();
    ASSERT_NE(ping, nullptr);
    // The entry exists but nothing has been measured for it, and a dash is shown for that. An
    // index past the last entry gives the same dash, so a list with more servers than ping entries
    // can be drawn.
    ping->AddServer(0x7F000001u);
    EXPECT_EQ(ServerListGump::PingText(0), "-");
    EXPECT_EQ(ServerListGump::LossText(0), "-");
    EXPECT_EQ(ServerListGump::PingText(5), "-") << "an entry the ping does not have";
    PingService::Stop();
}

// Both sessions must go, not just the main one, and the logout must clear the account password,
// the character passwords and the shard name along with them.
TEST_F(LoginScreens, TheLogoutClosesEverySessionWipesThePasswordAndOpensTheMenu) {
    AddSession("second", true);
    std::strcpy(TheAccountSession().AccountPassword, "pw");
    std::strcpy(TheLoginState().characters[0].password, "charpw");
    std::strcpy(TheAccountSession().ShardName, "Shard");
    // The game session is made active so that the check after the logout can show it was ended.
    TheGameSession().Begin();
    LogOutToMainMenu();
    FlushClosedGumps();
    EXPECT_TRUE(TheNetworkState().ShardSessionList.empty());
    EXPECT_EQ(TheNetworkState().CurrentShardSession, nullptr);
    EXPECT_FALSE(IsMainConnectionOpen());
    EXPECT_FALSE(TheGameSession().Active());
    EXPECT_STREQ(TheAccountSession().AccountPassword, "");
    EXPECT_STREQ(TheLoginState().characters[0].password, "");
    EXPECT_STREQ(TheAccountSession().ShardName, "");
    EXPECT_TRUE(TheLoginWindows().mainMenu);
    EXPECT_EQ(titles.back(), "<plain>");
}

TEST_F(LoginScreens, OkOnTheAttachFailureBeforeThePumpRunsLogsOutSafely) {
    // Nothing listens on port 1, so the attach fails at once.
    TheNetworkState().CurrentShardSession = main;
    TheNetworkState().LoginFlowActive = true;
    LoginFlow::ConnectToGameServer(platform::LoopbackAddress, 1);
    ASSERT_TRUE(TheLoginWindows().messageBox);
    ASSERT_EQ(OpenMessageBoxTexts().size(), 1u);
    EXPECT_NE(OpenMessageBoxTexts()[0].find("could not attach"), std::string::npos);
    // Runs the box's OK before the connections have been pumped, so the logout meets a failed
    // attach that has not been dealt with yet.
    WaitingGump::OnCancelLogout(TheLoginWindows().messageBox.Get());
    FlushClosedGumps();
    // The pump runs after the sessions are gone and must find nothing left to handle. The checks
    // below would also catch a session or a login flow that it brought back.
    PumpConnections();
    FlushClosedGumps();
    EXPECT_TRUE(TheNetworkState().ShardSessionList.empty());
    EXPECT_FALSE(IsMainConnectionOpen());
    EXPECT_FALSE(TheNetworkState().LoginFlowActive);
    EXPECT_TRUE(TheLoginWindows().mainMenu) << "the box's OK logs out to a fresh main menu";
}

TEST_F(LoginScreens, TheLogoutBringsTheDisplayBackToTheLoginSizeAndHoldsIt) {
    // Static, so that the lambda can record into it without a capture. It keeps its contents
    // between runs in one process, which is why it is cleared before use.
    static std::vector<bool> resizable;
    resizable.clear();
    TheApplicationRequests().setWindowResizable = [](bool on) { resizable.push_back(on); };
    // The size and the offset both differ from the login screen's, so the checks below can only
    // hold if the logout sets them back.
    testkit::SetDisplayGeometry({800, 600}, {4, 6});
    platform::TheDisplay().SetWindowPosition({30, 40});
    SetMainWindowClientSize(800, 600);
    TheGameSession().Begin();
    LogOutToMainMenu();
    FlushClosedGumps();
    EXPECT_EQ(TheDisplayGeometry().GameAreaSize.width, 640);
    EXPECT_EQ(TheDisplayGeometry().GameAreaSize.height, 480);
    EXPECT_EQ(TheDisplayGeometry().GameAreaOffset.x, 0);
    EXPECT_EQ(TheDisplayGeometry().GameAreaOffset.y, 0);
    EXPECT_EQ(platform::TheDisplay().ClientSize(), (platform::Size{640, 480}));
    // Start values that the window cannot be expected to have, so a call that leaves them unset
    // fails the checks.
    int32_t x = -1, y = -1;
    GetMainWindowPosition(x, y);
    EXPECT_EQ(x, 30) << "the window stays where the player or the window manager put it";
    EXPECT_EQ(y, 40);
    // The whole record is compared: the logout asks once for a fixed window and does not switch
    // back and forth.
    EXPECT_EQ(resizable, std::vector<bool>{false}) << "the main menu holds the window at its size";

    resizable.clear();
    PlayCharacter("Hero", 0);
    EXPECT_EQ(resizable, std::vector<bool>{true}) << "playing lets the window be resized again";
    // The hook is global, and it is taken out again so that later tests do not record into this
    // list.
    TheApplicationRequests().setWindowResizable = nullptr;
}

TEST_F(LoginScreens, TheDialogsMoveWithThePointerWhileHeldAndStayOnScreen) {
    auto* dialog = new DeleteCharGump("Hero");
    dialog->Link(nullptr);
    auto* question = new YesNoGump(u"Sure?", nullptr);
    question->Link(nullptr);
    // Both kinds of dialog go through the same steps, so a difference in how one of them handles
    // the mouse shows up.
    for (Gump* window : {static_cast<Gump*>(dialog), static_cast<Gump*>(question)}) {
        const int32_t left = window->Left(), top = window->Top();
        // The capture is set by hand because the handlers are called directly, and the test checks
        // below that the release clears it.
        SetMouseCapture(window);
        window->OnLButtonDown(10, 10);
        EXPECT_EQ(GumpList().front, window);
        // The window moves by the distance from the point where it was pressed: from 10, 10 to 30,
        // 5 is 20 to the right and 5 up.
        window->OnMouseDrag(30, 5);
        EXPECT_EQ(window->Left(), left + 20);
        EXPECT_EQ(window->Top(), top - 5);
        // A drag far past the corner has to stop while part of the window can still be reached,
        // otherwise the player could not pull it back.
        window->OnMouseDrag(5000, 5000);
        EXPECT_LT(window->Left(), 640) << "a part stays on the screen";
        EXPECT_LT(window->Top(), 480);
        window->OnLButtonUp(0, 0);
        EXPECT_EQ(MouseCaptureGump(), nullptr)
            << "the release lets go, so the next press goes where it lands";
        const int32_t kept = window->Left();
        window->OnMouseDrag(-300, 0);
        EXPECT_EQ(window->Left(), kept) << "no move once released";
    }
    question->Close();
    dialog->Close();
    FlushClosedGumps();
}

// The keys must return to the screen whichever way a question is left, but only if the question
// had them or lost them to its own button.
TEST_F(LoginScreens, TheCharacterScreenTakesTheKeysBackFromItsQuestions) {
    LoginGump& screen = OpenScreen({{"Hero", 0}});
    ASSERT_EQ(KeyboardFocusGump(), &screen);
    struct Question {
        const char* what;
        // A question is made anew in each round, because the one before it has been closed and
        // flushed by then.
        Gump* (*open)();
        int32_t cancelArt;
    };
    const Question questions[] = {
        {"delete", [] { return static_cast<Gump*>(new DeleteCharGump("Hero")); }, 1150},
        {"play with a password", [] { return static_cast<Gump*>(new PlayCharGump("Hero")); }, 1144},
    };
    for (const Question& question : questions) {
        for (const bool byButton : {false, true}) {
            SCOPED_TRACE(std::string(question.what) + (byButton ? ", cancel button" : ", Escape"));
            Gump* dialog = question.open();
            dialog->Link(nullptr);
            ASSERT_NE(KeyboardFocusGump(), &screen);
            if (byButton) {
                // Pressing the cancel button takes the keys away from the question before it closes.
                Button* cancel = nullptr;
                // The cancel button has no accessor in this test, so it is found by its art, which
                // differs between the two questions.
                for (Gump* child = dialog->FirstChild(); child != nullptr; child = child->NextSibling()) {
                    if (auto* button = gump_cast<Button>(child);
                        button != nullptr && child->ArtId() == question.cancelArt) {
                        cancel = button;
                    }
                }
                ASSERT_NE(cancel, nullptr);
                cancel->OnLButtonDown(1, 1);
                cancel->OnLButtonUp(1, 1);
            } else {
                dialog->OnEscape();
            }
            FlushClosedGumps();
            EXPECT_EQ(KeyboardFocusGump(), &screen) << "Enter plays again";
        }
    }
    // A question whose keys went elsewhere meanwhile leaves them there.
    auto* dialog = new DeleteCharGump("Hero");
    dialog->Link(nullptr);
    auto* elsewhere = new PlayCharGump("Hero");
    elsewhere->Link(nullptr);
    // The second question took the keys when it was linked. Closing the first one must leave them
    // there and not hand them to the character screen.
    const Gump* focus = KeyboardFocusGump();
    dialog->Close();
    FlushClosedGumps();
    EXPECT_EQ(KeyboardFocusGump(), focus);
    elsewhere->Close();
    FlushClosedGumps();
}

TEST_F(LoginScreens, TheQuitOnTheLoginScreensEndsTheLoopAndWipesThePassword) {
    // The password is set first, so the empty string at the end proves the quit wiped it. The quit
    // reaches the main loop as an event on the display's queue, and the handler is called without
    // a window.
    std::strcpy(TheAccountSession().AccountPassword, "pw");
    QuitFromLoginScreens(nullptr);
    platform::Event event;
    ASSERT_TRUE(display->PollEvent(event));
    EXPECT_EQ(event.kind, platform::EventKind::Quit);
    EXPECT_STREQ(TheAccountSession().AccountPassword, "");
}

// The login connection is dropped before the film starts, so both network flags and the session
// list are checked as well as the window.
TEST_F(LoginScreens, TheIntroMovieButtonLeavesTheLoginServerFirst) {
    TheNetworkState().LoginFlowActive = true;
    TheNetworkState().GameServerJoined = true;
    PlayIntroMovie(nullptr);
    EXPECT_FALSE(IsMainConnectionOpen());
    EXPECT_TRUE(TheNetworkState().ShardSessionList.empty()) << "no session keeps the old connection";
    EXPECT_FALSE(TheNetworkState().LoginFlowActive);
    EXPECT_FALSE(TheNetworkState().GameServerJoined);
    // The cast gives null for another kind of window as well as for none, so the assertion covers
    // both.
    const auto* intro = dynamic_cast<const MovieGump*>(GumpList().front);
    ASSERT_NE(intro, nullptr) << "the intro's window is in front";
    EXPECT_EQ(intro->Name(), "intro.bik");
    EXPECT_TRUE(intro->Skippable());
}

TEST_F(LoginScreens, TheUnicodeYesNoQuestionIsCentredOnTheScreenItOpensOn) {
    // The geometry is shared by the whole program, so a copy is put back at the end.
    const DisplayGeometry kept = TheDisplayGeometry();
    for (const Size screen : {Size{640, 480}, Size{1024, 768}, Size{1280, 1000}}) {
        testkit::SetDisplayGeometry(screen);
        auto* question = new YesNoGump(u"Leave?", nullptr);
        question->Link(nullptr);
        // Half of the window's 400 by 300 is taken from the screen's middle: on 640 by 480 that
        // gives 120, 90, and on 1280 by 1000 it gives 440, 350.
        EXPECT_EQ(question->Left(), screen.width / 2 - 200) << screen.width;
        EXPECT_EQ(question->Top(), screen.height / 2 - 150) << screen.height;
        EXPECT_EQ(question->Width(), 400);
        EXPECT_EQ(question->Height(), 300);
        question->Close();
        FlushClosedGumps();
    }
    TheDisplayGeometry() = kept;
}

TEST_F(LoginScreens, TheYesNoQuestionIsModalUntilItCloses) {
    auto* question = new YesNoGump(u"Leave?", nullptr);
    question->Link(nullptr);
    // Linking the window is enough to make it the modal one; the test takes no further step for
    // it.
    EXPECT_EQ(TheWindowList().ModalGump.Get(), question);
    EXPECT_EQ(question->Question(), u"Leave?");
    question->Close();
    FlushClosedGumps();
    EXPECT_FALSE(TheWindowList().ModalGump);
}

// A game window's question (the paperdoll's quit) opens the modal yes/no window: its yes button runs
// the answer, its no button only closes it.
TEST_F(LoginScreens, AGameWindowsQuestionOpensTheYesNoWindow) {
    // Static, so that the answer can be a lambda without a capture. It is set back to 0 in each
    // round.
    static int answered = 0;
    for (const bool yes : {true, false}) {
        SCOPED_TRACE(yes ? "yes" : "no");
        answered = 0;
        // The question goes in as a narrow string and is compared below as the UTF-16 text the
        // window keeps.
        OpenYesNoQuestion("Quit?", [](Gump*) { ++answered; });
        auto* question = dynamic_cast<YesNoGump*>(TheWindowList().ModalGump.Get());
        ASSERT_NE(question, nullptr);
        EXPECT_EQ(GumpList().front, question);
        EXPECT_EQ(question->Question(), u"Quit?");
        std::vector<Button*> buttons;
        for (Gump* child = question->FirstChild(); child != nullptr; child = child->NextSibling()) {
            if (auto* button = dynamic_cast<Button*>(child)) {
                buttons.push_back(button);
            }
        }
        ASSERT_EQ(buttons.size(), 2u) << "yes and no";
        // Yes stands right of no.
        Button* pressed = (buttons[0]->Left() > buttons[1]->Left()) == yes ? buttons[0] : buttons[1];
        pressed->OnLButtonDown(1, 1);
        pressed->OnLButtonUp(1, 1);
        EXPECT_EQ(answered, yes ? 1 : 0);
        // Only the no button closes the window. After yes it stays open, so closing it is left to
        // the answer, or here to the test.
        EXPECT_EQ(question->IsClosed(), !yes);
        // In the no round the window is already closed. The pointer can still be used because the
        // flush that clears closed windows has not run yet.
        question->Close();
        FlushClosedGumps();
        EXPECT_FALSE(TheWindowList().ModalGump);
    }
}

// A framed box's button stands on the paper of its inner frame, not across that frame's edge.
TEST_F(LoginScreens, AMessageBoxsButtonStandsOnThePaperOfItsInnerFrame) {
    OpenTableAsWritten();
    ASSERT_TRUE(GumpArtExists(WaitingGump::InnerFrameArt + 4));
    // One pixel of the inner frame's middle piece gives the paper's colour, against which the
    // pixels under the button are compared.
    const uint16_t paper = GetGumpArtPixel(WaitingGump::InnerFrameArt + 4, 0, 0);
    for (const bool blocking : {true, false}) {
        SCOPED_TRACE(blocking ? "blocking" : "small");
        auto* box = new WaitingGump(0, 0, "Deleting character... ", nullptr, false, blocking, 0, true);
        box->Link(nullptr);
        // The test takes the box's first child to be its button.
        const Gump* button = box->FirstChild();
        ASSERT_NE(button, nullptr);
        const Image16& background = *box->LayerPicture(1);
        int32_t offThePaper = 0;
        // Goes through the background pixels under the button, not the button's own. The button's
        // place counts from the box's corner, so it serves directly as a place in the box's
        // picture.
        for (int32_t y = button->Top(); y < button->Top() + button->Height(); ++y) {
            for (int32_t x = button->Left(); x < button->Left() + button->Width(); ++x) {
                offThePaper +=
                    background.pixels[static_cast<size_t>(y * background.width + x)] != paper ? 1 : 0;
            }
        }
        EXPECT_EQ(offThePaper, 0);
        box->Close();
        FlushClosedGumps();
    }
}

TEST_F(LoginScreens, AMessageBoxShowsItsWholeMessageOverTheInsideOfItsFrame) {
    OpenTableAsWritten();
    // Lines that wrap close to the text's width reach furthest right.
    const std::string message = "Someone is playing on this account already. Someone is playing on this "
                                "account already. Wait a while.";
    // The text area of each kind of box is written out here, so a change to the font or the text
    // size of a box has to be made in this table too.
    struct Shape {
        bool blocking;
        int32_t font, textWidth, textHeight;
    };
    for (const Shape shape : {Shape{true, 2, 268, 125}, Shape{false, 1, 115, 34}}) {
        SCOPED_TRACE(shape.blocking ? "blocking" : "small");
        // The message drawn with room to spare on the right gives the pixels the box must show: the
        // lines below the text's height are not shown.
        Image16 ample(600, static_cast<uint16_t>(shape.textHeight));
        Painter amplePainter(ample.View());
        AsciiFont::DrawTextWrapped(amplePainter, 0, 0, shape.font, WaitingGump::TextHue, message.c_str(),
                                   shape.textWidth, 0, false);
        const auto wholeMessage = std::count_if(ample.pixels.begin(), ample.pixels.end(),
                                                [](uint16_t pixel) { return pixel != 0; });
        // Guards the comparison below: with no letters drawn, zero would equal zero.
        ASSERT_GT(wholeMessage, 0);

        auto* box = new WaitingGump(0, 0, message.c_str(), nullptr, false, shape.blocking, 0, false);
        box->Link(nullptr);
        // Layer 0 is the box with its message and layer 1 the same box without it, so the pixels
        // in which they differ are the letters.
        const Image16* shown = box->LayerPicture(0);
        const Image16* background = box->LayerPicture(1);
        ASSERT_NE(shown, nullptr);
        ASSERT_NE(background, nullptr);
        ASSERT_TRUE(GumpArtExists(WaitingGump::FrameArt + 4));
        const uint16_t inside = GetGumpArtPixel(WaitingGump::FrameArt + 4, 0, 0);
        int64_t drawn = 0, overTheBorder = 0;
        for (size_t i = 0; i < shown->pixels.size(); ++i) {
            if (shown->pixels[i] != background->pixels[i]) {
                ++drawn;
                // A letter pixel whose background is not the colour of the frame's inside has run
                // onto the border.
                overTheBorder += background->pixels[i] != inside ? 1 : 0;
            }
        }
        // Equal counts mean that the box shows as many letter pixels as the roomy drawing. A
        // letter clipped at the right edge would make the count smaller.
        EXPECT_EQ(drawn, wholeMessage) << "no letter is cut off";
        EXPECT_EQ(overTheBorder, 0);
        box->Close();
        FlushClosedGumps();
    }
}

} // namespace
