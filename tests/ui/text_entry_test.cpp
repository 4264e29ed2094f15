/*
 * Feeds keys, clicks and idle calls straight into text entries and checks the text, caret, scroll
 * offset, pixels and the reports their parent window receives. The fixture writes demo fonts and
 * art, loads them and links a recording parent, whose list of calls is the record of what each
 * entry told its window. Many expected numbers follow from the fixed glyph width of 6 pixels.
 * Drawing is mostly checked by comparing two entries that must look alike or differ. A second
 * fixture adds hooks for system messages and targeting, and the tests then play the targeting's
 * part by calling the stored callback themselves.
 */
#include "display/system_lines.h"
#include "net/connection.h"
#include "net/connection_registry.h"
#include "platform/events.h"
#include "resources/ascii_font.h"
#include "resources/gump_art.h"
#include "resources/hues.h"
#include "resources/unicode_font.h"
#include "testkit/demo_art_and_text.h"
#include "testkit/display_geometry_setup.h"
#include "testkit/fake_clock.h"
#include "tests/ui/control_recorder.h"
#include "tests/ui/ui_art_fixture.h"
#include "ui/button.h"
#include "ui/input_control.h"
#include "ui/key_codes.h"
#include "ui/targeting.h"
#include "world/player_services.h"
#include "world/player_session.h"
#include "world/world_model.h"

#include <algorithm>
#include <climits>
#include <cstddef>

namespace {

using uitest::RecordingParent;

// Every glyph of the demo fonts is 6 pixels wide.
constexpr int32_t GlyphWidth = 6;

class TextEntries : public uitest::ArtFixture {
  protected:
    void SetUp() override {
        ArtFixture::SetUp();
        testkit::SetDisplayGeometry({640, 480});
        testkit::WriteDemoArtAndText(Install().string());
        // The order matters: the demo files are written first, then the art table is opened, and
        // the fonts and hues are read after that.
        OpenTableAsWritten();
        AsciiFont::LoadAll();
        LoadUnicodeFonts();
        LoadHues();
        parent = new RecordingParent(0, 0, 300, 200);
        parent->Link(nullptr);
    }
    void TearDown() override {
        // Both kinds of fonts are let go before the base fixture takes its own setup down.
        AsciiFont::FreeAll();
        ResetUnicodeFonts();
        ArtFixture::TearDown();
    }
    // Linking to the recording parent is what makes an entry's reports land in its list of calls.
    // The type is kept, so that callers can use the members of the derived entries.
    template <class Entry> Entry* Add(Entry* entry) {
        entry->Link(parent);
        return entry;
    }
    // The defaults leave room for the short texts of most tests, 120 pixels against 6 a character,
    // so a test passes its own maximum or width only when that limit is what it checks.
    InputControl* TextEntry(int32_t maximum = 40, int32_t width = 120) {
        return Add(new InputControl(5, 5, width, 20, EntryMode::Text, maximum, 1, 902, true, false, false));
    }
    // Keys go straight to the given entry and not through the keyboard focus, so an entry can be
    // typed into without being clicked first. The list form allows editing keys between the
    // characters.
    static void Type(Gump* entry, const std::vector<int>& keys) {
        for (int key : keys) {
            entry->OnKey(key);
        }
    }
    static void Type(Gump* entry, std::string_view text) {
        for (char c : text) {
            // The cast keeps a character above 127 from turning into a negative key code where
            // char is signed.
            entry->OnKey(static_cast<unsigned char>(c));
        }
    }
    RecordingParent* parent = nullptr;
};

TEST_F(TextEntries, EditingKeysMoveTheCaretAndChangeTheText) {
    struct Case {
        const char* what;
        std::vector<int> keys;
        std::string text;
        int32_t caret;
        // Only key presses that report a change are counted. Moving the caret reports nothing: in
        // "End then Backspace" three letters, Delete and Backspace make 5, while Home and End add
        // none.
        size_t changes; // reports to the parent
    };
    const int a = 'a', b = 'b', c = 'c', x = 'x';
    const Case cases[] = {
        {"typing", {a, b, c}, "abc", 3, 3},
        {"Home then Delete", {a, b, c, KeyHome, KeyDelete}, "bc", 0, 4},
        {"End then Backspace", {a, b, c, KeyHome, KeyDelete, KeyEnd, KeyBackspace}, "b", 1, 5},
        {"insert in the middle", {a, c, KeyLeft, b}, "abc", 2, 3},
        {"Right at the end stays", {a, KeyRight, KeyRight}, "a", 1, 1},
        {"Left at the start stays", {a, KeyHome, KeyLeft, x}, "xa", 1, 2},
        {"Backspace at the start removes nothing but still tells", {a, KeyHome, KeyBackspace}, "a", 0, 2},
        {"Delete at the end does nothing", {a, b, KeyDelete}, "ab", 2, 2},
        {"Backspace on an empty text does nothing", {KeyBackspace}, "", 0, 0},
        {"Up, Down and Page keys do nothing",
         {a, KeyUp, KeyDown, KeyPageUp, KeyPageDown, KeyInsert},
         "a",
         1,
         1},
        {"control characters are not typed", {a, 1, 7, 31}, "a", 1, 1},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        InputControl* entry = TextEntry();
        // The parent is shared by all the cases, so the reports of the case before have to go
        // first.
        parent->calls.clear();
        Type(entry, test.keys);
        EXPECT_EQ(entry->GetText(), test.text);
        EXPECT_EQ(entry->Caret(), test.caret);
        EXPECT_EQ(parent->calls, std::vector<std::string>(test.changes, "changed"));
        // Closing the entry keeps those of earlier cases from piling up under the one parent.
        entry->Close();
    }
}

TEST_F(TextEntries, TabEnterAndEscapeGoToTheWindow) {
    InputControl* entry = TextEntry();
    Type(entry, {KeyTab, KeyEnter, KeyEscape});
    // The three keys are passed on in the order they came, and no "changed" stands between them,
    // so the text was not touched.
    EXPECT_EQ(parent->calls, (std::vector<std::string>{"tab", "enter", "escape"}));
    EXPECT_EQ(entry->GetText(), "");
}

TEST_F(TextEntries, TheMaximumIsNeverPassedNotEvenByAPaste) {
    InputControl* entry = TextEntry(5);
    Type(entry, "abcdefg");
    // The sixth and seventh characters are dropped; nothing already typed is pushed out to make
    // room.
    EXPECT_EQ(entry->GetText(), "abcde");
    // A paste arrives as one key per character.
    InputControl* pasted = TextEntry(1000, 2000);
    EXPECT_EQ(pasted->Maximum(), 183) << "the text buffer's size caps the maximum";
    Type(pasted, std::string(500, 'q'));
    EXPECT_EQ(pasted->GetText(), std::string(183, 'q'));
    // Text that is set whole is cut at the same 183 as typed text, and the caret ends behind the
    // last character kept.
    pasted->SetText(std::string(300, 'r'));
    EXPECT_EQ(pasted->GetText().size(), 183u);
    EXPECT_EQ(pasted->Caret(), 183);
}

TEST_F(TextEntries, NumbersStayAtOrBelowTheirMaximum) {
    auto* entry = Add(new InputControl(5, 5, 80, 20, EntryMode::Number, 500, 1, 902, true, false, false));
    EXPECT_EQ(entry->Caret(), 1) << "the text starts as 0";
    // The x is refused without ending the input, so the digits around it still make 500.
    Type(entry, "5x00");
    EXPECT_EQ(entry->NumericValue(), 500);
    Type(entry, "1");
    EXPECT_EQ(entry->NumericValue(), 500) << "5001 passes the maximum";
    Type(entry, {KeyBackspace});
    EXPECT_EQ(entry->NumericValue(), 50);
    // In a number entry Delete works at the end of the text too. If it did nothing there, the one
    // Backspace would leave 5 of the 50, not 0.
    Type(entry, {KeyDelete, KeyDelete, KeyBackspace});
    EXPECT_EQ(entry->NumericValue(), 0);
    EXPECT_EQ(parent->calls.size(), 6u);

    auto* large = Add(new InputControl(5, 5, 80, 20, EntryMode::Number, INT_MAX, 1, 902, true, false, false));
    // Nine nines are below INT_MAX, which is 2147483647, but a tenth would make 9999999999. The
    // digit has to be refused before the value overflows.
    Type(large, "99999999999999");
    EXPECT_EQ(large->NumericValue(), 999999999) << "a tenth digit would pass the largest value";
}

TEST_F(TextEntries, FiltersRefuseWhatTheyDoNotAllow) {
    struct Case {
        const char* what;
        bool alphanumeric, nameCharacters;
        std::string typed, kept;
    };
    // The same line is typed under each filter, and refused characters drop out singly while the
    // rest goes on. The name filter keeps letters, digits, space, hyphen, apostrophe and full
    // stop, and here drops the exclamation mark and the underscore.
    const Case cases[] = {
        {"no filter", false, false, "a-b c'd.e!", "a-b c'd.e!"},
        {"letters and digits", true, false, "a-b c'd.e!9", "abcde9"},
        {"name characters", false, true, "a-b c'd.e!9_", "a-b c'd.e9"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        InputControl* entry = TextEntry();
        entry->SetAlphanumericOnly(test.alphanumeric);
        entry->SetNameCharacters(test.nameCharacters);
        Type(entry, test.typed);
        EXPECT_EQ(entry->GetText(), test.kept);
    }
}

TEST_F(TextEntries, WithoutScrollingACharacterThatWouldNotFitIsRefused) {
    // Four characters and the caret take 30 pixels, a fifth 36: not below 40 - 6.
    InputControl* entry = TextEntry(40, 40);
    // Set before typing, since the rule decides on each character as it arrives.
    entry->SetNoScroll(true);
    Type(entry, "abcdef");
    EXPECT_EQ(entry->GetText(), "abcd");
    EXPECT_EQ(entry->Caret(), 4);
    // The two refused characters are not reported as changes.
    EXPECT_EQ(parent->calls.size(), 4u);
}

TEST_F(TextEntries, LongTextsScrollSoThatTheCaretShows) {
    InputControl* entry = TextEntry(40, 60);
    Type(entry, std::string(20, 'm'));
    EXPECT_GT(entry->ScrollOffset(), 0);
    // The right side is 54, so the caret may stand at most nine glyphs after the first one shown.
    EXPECT_LE((entry->Caret() - entry->ScrollOffset()) * GlyphWidth, 60 - 12 + GlyphWidth);
    Type(entry, {KeyHome});
    EXPECT_EQ(entry->ScrollOffset(), 0);
    Type(entry, {KeyEnd});
    EXPECT_EQ(entry->Caret(), 20);
    EXPECT_GT(entry->ScrollOffset(), 0);
    const int32_t scrolled = entry->ScrollOffset();
    // The caret starts at 20 and goes left 20 - scrolled + 1 times, which puts it one place before
    // the first character shown. With an offset of 11, for instance, ten steps lead to 10, and the
    // offset falls to 3.
    for (int i = 0; i <= 20 - scrolled; ++i) {
        Type(entry, {KeyLeft});
    }
    EXPECT_EQ(entry->ScrollOffset(), std::max(scrolled - 8, 0)) << "the caret fell before the offset: 8 back";
}

TEST_F(TextEntries, PasswordsShowStarsAndNeverTheirText) {
    InputControl* secret = TextEntry();
    secret->SetPassword(true);
    Type(secret, "abc");
    // An ordinary entry holding real stars serves as the model: same size, same font and same
    // caret place, so the pictures must agree pixel for pixel.
    InputControl* stars = TextEntry();
    Type(stars, "***");
    ASSERT_NE(secret->LayerPicture(0), nullptr);
    EXPECT_EQ(secret->LayerPicture(0)->pixels, stars->LayerPicture(0)->pixels);
    InputControl* plain = TextEntry();
    Type(plain, "abc");
    // This guards the comparison above, which would also hold if neither entry drew its text.
    EXPECT_NE(secret->LayerPicture(0)->pixels, plain->LayerPicture(0)->pixels);
    EXPECT_EQ(secret->GetText(), "abc");
    // The caret goes by the widths of the stars: one and a half stars in lands after the first.
    secret->OnLButtonDown(3 + GlyphWidth + GlyphWidth / 2, 5);
    EXPECT_EQ(secret->Caret(), 1);
}

TEST_F(TextEntries, AClickFocusesAndPlacesTheCaretAndLosingFocusRedraws) {
    // This entry is made from an art number instead of a width, so the focus can be seen in its
    // background as well as in its caret.
    auto* entry =
        Add(new InputControl(5, 5, InputControl::NormalArt, 0, EntryMode::Text, 40, 1, 902, true, false, 0));
    Type(entry, "abcdef");
    // The x is 14, just past two glyphs of 6 pixels, so the caret lands after the second
    // character.
    entry->OnLButtonDown(1 + 2 * GlyphWidth + 1, 5);
    EXPECT_EQ(KeyboardFocusGump(), entry);
    EXPECT_EQ(entry->ArtId(), InputControl::FocusedArt);
    EXPECT_EQ(entry->Caret(), 2);
    // A copy is needed, because losing the focus draws the entry anew.
    const std::vector<uint16_t> focused = entry->LayerPicture(0)->pixels;
    ClearKeyboardFocus();
    EXPECT_EQ(entry->ArtId(), InputControl::NormalArt);
    EXPECT_NE(entry->LayerPicture(0)->pixels, focused) << "the caret is gone";
    // The click is still the latest report, so losing the focus told the window nothing.
    EXPECT_EQ(parent->calls.back(), "clicked");

    auto* readOnly = TextEntry();
    readOnly->SetReadOnly(true);
    readOnly->OnLButtonDown(3, 3);
    // The focus was cleared above, so null means that the click on the read-only entry did not
    // take it.
    EXPECT_EQ(KeyboardFocusGump(), nullptr);
    Type(readOnly, "abc");
    EXPECT_EQ(readOnly->GetText(), "");
}

TEST_F(TextEntries, ADropDownEntryAsksItsWindowForAListInsteadOfTakingTheFocus) {
    auto* entry = Add(new InputControl(5, 5, 80, 20, EntryMode::DropDown, 40, 1, 902, true, true, false));
    entry->OnLButtonDown(3, 3);
    EXPECT_EQ(KeyboardFocusGump(), nullptr);
    // The window hears of the click first and of the wish for a list second.
    EXPECT_EQ(parent->calls, (std::vector<std::string>{"clicked", "drop down"}));
}

TEST_F(TextEntries, DoubleClicksCountButALongPressDoesNot) {
    testkit::FakeClock clock;
    InputControl* entry = TextEntry();
    entry->OnLButtonDown(3, 3);
    entry->OnLButtonUp(3, 3);
    clock.Advance(100);
    // An idle call inside the double-click time must not make the entry forget the first click.
    entry->OnIdle();
    entry->OnLButtonDown(3, 3);
    entry->OnLButtonUp(3, 3);
    EXPECT_EQ(parent->calls, (std::vector<std::string>{"clicked", "clicked", "double clicked"}));

    parent->calls.clear();
    display->SetKeyDown(platform::vk::LeftButton, true);
    entry->OnLButtonDown(3, 3);
    // One millisecond more than the double-click time is enough to make the press a long one. The
    // idle call has to come while the display still reports the button as held.
    clock.Advance(display->DoubleClickTimeMs() + 1);
    entry->OnIdle();
    display->SetKeyDown(platform::vk::LeftButton, false);
    entry->OnLButtonUp(3, 3);
    entry->OnLButtonDown(3, 3);
    entry->OnLButtonUp(3, 3);
    EXPECT_EQ(parent->calls, (std::vector<std::string>{"clicked", "clicked"}))
        << "the long press is no click, so the next one starts afresh";
}

TEST_F(TextEntries, UnicodeEntriesKeepSurrogatePairsWhole) {
    // The maximum of 6 counts UTF-16 units, so a character made of a surrogate pair uses up two of
    // them.
    auto* entry = Add(new UnicodeInputControl(5, 5, 150, 24, EntryMode::Text, 6, 1, 902, true, false, false));
    EXPECT_EQ(entry->Colour(), HueEntryColours(902)[1]);
    for (char16_t unit : std::u16string(u"h\u00E9")) {
        entry->OnKey(unit);
    }
    // A character beyond the fonts' plane: both halves refused.
    entry->OnKey(0xD83D);
    entry->OnKey(0xDE00);
    EXPECT_EQ(entry->GetText(), u"h\u00E9");

    // A text given whole keeps its pair, and editing moves over it as one character.
    entry->SetText(u"ab\U0001F600c");
    EXPECT_EQ(entry->GetText(), u"ab\U0001F600c");
    // Left passes the c, then Backspace takes both halves of the pair, so the caret goes from 4 to
    // 2.
    entry->OnKey(KeyLeft);
    entry->OnKey(KeyBackspace);
    EXPECT_EQ(entry->GetText(), u"abc");
    EXPECT_EQ(entry->Caret(), 2);
    // This text has seven units. Cutting at six would leave the first half of the pair alone, so
    // the whole pair is dropped and five units remain.
    entry->SetText(u"abcde\U0001F600");
    EXPECT_EQ(entry->GetText(), u"abcde") << "a cut never splits a pair";
    entry->SetText(u"a\U0001F600z");
    entry->OnKey(KeyHome);
    entry->OnKey(KeyRight);
    // The caret stands after the a, and one Delete removes the two units behind it.
    entry->OnKey(KeyDelete);
    EXPECT_EQ(entry->GetText(), u"az");
    entry->OnKey(KeyEnd);
    // Four more units bring "az" to exactly six, so the removed pair no longer counts against the
    // maximum.
    for (char16_t unit : std::u16string(u"xyzw")) {
        entry->OnKey(unit);
    }
    EXPECT_EQ(entry->GetText(), u"azxyzw");
}

TEST_F(TextEntries, UnicodeNumbersAndKeysFollowTheSameRules) {
    auto* entry =
        Add(new UnicodeInputControl(5, 5, 80, 24, EntryMode::Number, 300, 1, 0, true, false, false));
    Type(entry, "29");
    EXPECT_EQ(entry->NumericValue(), 29);
    // The 9 gives 299, still within 300, and is taken; only the 1 is refused.
    Type(entry, "91");
    EXPECT_EQ(entry->NumericValue(), 299) << "2991 passes the maximum";
    // Tab leaves the number as it is and goes to the window.
    Type(entry, {KeyBackspace, KeyTab});
    EXPECT_EQ(entry->NumericValue(), 29);
    EXPECT_EQ(parent->calls.back(), "tab");
}

TEST_F(TextEntries, WrappedEntriesRefuseACharacterThatWouldNeedAnotherLine) {
    auto* entry = Add(new InputControl(5, 5, 60, 20, EntryMode::Text, 40, 1, 902, true, false, false));
    entry->SetWrap(true);
    Type(entry, std::string(30, 'a'));
    // The longest run of a's that, with the caret, stays lower than the entry when wrapped in 54.
    size_t fitting = 0;
    // The expected length is measured with the font's own wrapping instead of being written down.
    // The underscore stands for the caret, 54 is the width of 60 less one glyph, and 20 is the
    // entry's height.
    for (size_t n = 1; n < 30; ++n) {
        int32_t width = 0, height = 0, baseline = 0;
        AsciiFont::MeasureTextWrapped(1, (std::string(n, 'a') + "_").c_str(), 54, &width, &height, &baseline,
                                      0);
        if (height >= 20) {
            break;
        }
        fitting = n;
    }
    ASSERT_GT(fitting, 0u);
    EXPECT_EQ(entry->GetText(), std::string(fitting, 'a'));
    EXPECT_EQ(entry->Caret(), static_cast<int32_t>(fitting));
}

TEST_F(TextEntries, MaskedEntriesSitInAFrameWithTheirIconAndHoverHue) {
    auto* entry = Add(new MaskedInputControl(5, 5, 120, 22, EntryMode::Text, 40, 1, 902, true, false, false));
    entry->SetText("name");
    // The reference is kept while the entry is drawn again, so later reads show its current
    // pixels; the vector below is a copy of the earlier ones.
    const Image16& picture = *entry->LayerPicture(0);
    EXPECT_EQ(picture.PixelAt(0, 0), GetGumpArtPixel(MaskedInputControl::FrameArt, 0, 0));
    // The last pixel of the 120 by 22 entry comes from the ninth frame piece, at that piece's own
    // (3, 3).
    EXPECT_EQ(picture.PixelAt(119, 21), GetGumpArtPixel(MaskedInputControl::FrameArt + 8, 3, 3));
    const std::vector<uint16_t> plain = picture.pixels;
    entry->SetTextHues(33, 0);
    entry->OnMouseHover(3, 3);
    EXPECT_NE(picture.pixels, plain) << "the hover hue shows";
    entry->OnMouseLeave();
    // Hue 33 shows only under the pointer; once it leaves, the pixels are exactly those from
    // before the hues were set.
    EXPECT_EQ(picture.pixels, plain);
    constexpr int32_t Icon = 5009;
    int32_t iconWidth = 0, iconHeight = 0;
    ASSERT_TRUE(GetGumpArtSize(Icon, &iconWidth, &iconHeight));
    entry->SetIconArt(Icon);
    entry->Redraw();
    // The icon ends 3 pixels before the right edge and begins 2 pixels from the top. The test
    // reads the middle of its top row: an icon 15 wide would start at 102 and be read at 109.
    EXPECT_EQ(picture.PixelAt(120 - iconWidth - 3 + iconWidth / 2, 2),
              GetGumpArtPixel(Icon, iconWidth / 2, 0));
}

TEST_F(TextEntries, AnEntryLeftUndrawnShowsNothingUntilItsTextIsSetAndThenWhatTheOrdinaryOneShows) {
    struct Case {
        const char* what;
        bool masked;
        bool highlighted;
        bool readOnly;
    };
    const Case cases[] = {
        {"a plain entry", false, false, false},
        {"a read-only plain entry", false, false, true},
        {"a masked entry", true, false, false},
        {"a highlighted read-only masked entry with its own hues", true, true, true},
    };
    // Builds the drawn and the undrawn entry from the same values, so that the LeftUndrawn tag is
    // their only difference. The masked ones get their own hues here, before any text.
    const auto make = [&](bool masked, bool undrawn) -> InputControl* {
        if (masked) {
            auto* entry = undrawn ? new MaskedInputControl(InputControl::LeftUndrawn{}, 5, 5, 120, 22,
                                                           EntryMode::Text, 40, 1, 902, false, false, false)
                                  : new MaskedInputControl(5, 5, 120, 22, EntryMode::Text, 40, 1, 902, false,
                                                           false, false);
            entry->SetTextHues(33, 38);
            return Add(entry);
        }
        return Add(undrawn
                       ? new InputControl(InputControl::LeftUndrawn{}, 5, 5, 120, 22, EntryMode::Text, 40, 1,
                                          902, false, false, false)
                       : new InputControl(5, 5, 120, 22, EntryMode::Text, 40, 1, 902, false, false, false));
    };
    const auto isBlank = [](const Image16& picture) {
        return std::all_of(picture.pixels.begin(), picture.pixels.end(),
                           [](uint16_t pixel) { return pixel == 0; });
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        InputControl* ordinary = make(c.masked, false);
        InputControl* undrawn = make(c.masked, true);
        if (c.masked) {
            EXPECT_FALSE(isBlank(*ordinary->LayerPicture(0))) << "the ordinary one draws its frame at once";
        }
        EXPECT_TRUE(isBlank(*undrawn->LayerPicture(0))) << "nothing is drawn before the text is set";
        // Both entries get the same calls in the same order, with the text last, since setting it
        // is what brings the undrawn one to show itself.
        for (InputControl* entry : {ordinary, undrawn}) {
            entry->SetHighlighted(c.highlighted);
            entry->SetReadOnly(c.readOnly);
            entry->SetText("Hero");
        }
        const Image16& shown = *undrawn->LayerPicture(0);
        EXPECT_EQ(shown.width, ordinary->LayerPicture(0)->width);
        EXPECT_EQ(shown.pixels, ordinary->LayerPicture(0)->pixels);
        // Two blank pictures would also be equal, so at least one pixel must be other than zero.
        EXPECT_NE(std::count(shown.pixels.begin(), shown.pixels.end(), uint16_t{0}),
                  static_cast<std::ptrdiff_t>(shown.pixels.size()));
        ordinary->Close();
        undrawn->Close();
    }
}

TEST_F(TextEntries, MaskedEntriesOfDifferentSizesDrawnInTurnEachShowWhatTheyShowAlone) {
    // Every masked entry sets its text aside in one shared room while its frame is drawn: an entry
    // drawn after a larger or a smaller one must come out the same.
    auto* small = Add(new MaskedInputControl(5, 5, 60, 20, EntryMode::Text, 40, 1, 902, false, false, false));
    small->SetText("ab");
    // Each picture is saved before the other entry is drawn in turn with it, as the measure for
    // the loop below.
    const std::vector<uint16_t> smallAlone = small->LayerPicture(0)->pixels;
    auto* large =
        Add(new MaskedInputControl(5, 30, 200, 40, EntryMode::Text, 40, 1, 902, false, false, false));
    large->SetText("a longer line");
    const std::vector<uint16_t> largeAlone = large->LayerPicture(0)->pixels;
    for (int turn = 0; turn < 3; ++turn) {
        SCOPED_TRACE(turn);
        // The small entry always follows the large one here and the large one the small, so both
        // orders are tried in each turn.
        small->Redraw();
        EXPECT_EQ(small->LayerPicture(0)->pixels, smallAlone);
        large->Redraw();
        EXPECT_EQ(large->LayerPicture(0)->pixels, largeAlone);
    }
    EXPECT_EQ(small->LayerPicture(0)->pixels.size(), 60u * 20u);
    EXPECT_EQ(large->LayerPicture(0)->pixels.size(), 200u * 40u);
}

TEST_F(TextEntries, TextButtonsCentreTheirLabelAndLightItWhenDown) {
    auto* button = Add(new TextButton(5, 5, ButtonType::Push, 0, nullptr, 2311, 2312, 0));
    button->SetLabel(u"OK");
    // The label is measured in font 1, then font 0 is chosen again, so that the last check can
    // tell whether drawing put the font back.
    SetUnicodeFont(1);
    const int32_t labelWidth = UnicodeTextWidth(u"OK");
    SetUnicodeFont(0);
    // The button is 40 pixels wide. A label of 12, for instance, would start at 14.
    EXPECT_EQ(button->LabelX(), (40 - labelWidth) / 2);
    EXPECT_EQ(button->LabelY(), 1) << "(20 - 16) / 2 - 1";
    uitest::TestScreen screen(60, 40, 0);
    const auto countOf = [&](uint16_t colour) {
        Painter painter(screen.View());
        // The screen is emptied before each drawing, so that pixels left from an earlier look are
        // not counted.
        std::fill(screen.pixels.begin(), screen.pixels.end(), 0);
        button->Draw(painter);
        return std::count(screen.pixels.begin(), screen.pixels.end(), colour);
    };
    EXPECT_EQ(countOf(TextButton::HighlightColour), 0);
    button->OnLButtonDown(1, 1);
    EXPECT_GT(countOf(TextButton::HighlightColour), 0) << "the down look lights the label";
    EXPECT_EQ(GetUnicodeFont(), 0) << "the previous font is back";
}

class TargetedEntries : public TextEntries {
  protected:
    void SetUp() override {
        TextEntries::SetUp();
        ResetWorldModel();
        messages.clear();
        // -1 means that no targeting was begun.
        targetKind = -1;
        targetCallback = nullptr;
        TheSystemLines().showSystemMessage = [](int hue, int font, const char* text) {
            // Text, hue and font go into one string, so "Select a player. 0/3" is a message in hue
            // 0 and font 3.
            messages.push_back(std::string(text) + " " + std::to_string(hue) + "/" + std::to_string(font));
        };
        TheTargeting().beginTargeting = [](int32_t kind, void (*callback)(bool, uint32_t)) {
            targetKind = kind;
            targetCallback = callback;
        };
    }
    void TearDown() override {
        ResetWorldModel();
        TextEntries::TearDown();
    }
    // The two clicks follow each other directly, with no clock set by hand, and so fall within the
    // double-click time.
    static void DoubleClick(Gump* entry) {
        for (int i = 0; i < 2; ++i) {
            entry->OnLButtonDown(3, 3);
            entry->OnLButtonUp(3, 3);
        }
    }
    static inline std::vector<std::string> messages;
    static inline int32_t targetKind = -1;
    static inline void (*targetCallback)(bool, uint32_t) = nullptr;
};

TEST_F(TargetedEntries, ADoubleClickTargetsAMobileAndAsksForItsName) {
    CreateMainConnection();
    // The mobile must exist under this serial, since the second answer below names it and has to
    // be found.
    ASSERT_TRUE(CreatePlayerMobile(0x00001234));
    InputControl* entry = TextEntry();
    entry->SetTargetsPlayer(true);
    DoubleClick(entry);
    EXPECT_EQ(messages, (std::vector<std::string>{"Select a player. 0/3"}));
    EXPECT_EQ(targetKind, 2);
    EXPECT_EQ(NameReplyInput(), entry);
    EXPECT_EQ(parent->calls.back(), "double clicked");
    ASSERT_NE(targetCallback, nullptr);

    // The test answers in place of the player. The serial 0x40000001 is an item's, so the entry
    // refuses it and no name is asked for.
    targetCallback(true, 0x40000001);
    EXPECT_EQ(messages.back(), "Not a mobile. 0/3");
    EXPECT_EQ(entry->GetText(), "") << "an item leaves the text as it was";
    EXPECT_EQ(TheMainConnection()->SendCount(), 0u);

    targetCallback(true, 0x00001234);
    // The entry shows a placeholder until the name comes, while its numeric value already holds
    // the serial.
    EXPECT_EQ(entry->GetText(), "(mobile)");
    EXPECT_EQ(entry->NumericValue(), 0x1234);
    const uint8_t* sent = TheMainConnection()->SendBuffer();
    // One command byte, the length 0x0007 and the four bytes of the serial, high byte first, make
    // seven bytes.
    EXPECT_EQ(std::vector<uint8_t>(sent, sent + TheMainConnection()->SendCount()),
              (std::vector<uint8_t>{0x98, 0x00, 0x07, 0x00, 0x00, 0x12, 0x34}));
    EXPECT_EQ(NameReplyInput(), entry) << "waiting for the name";
    // False stands for a targeting given up; the entry must then no longer wait for a name.
    targetCallback(false, 0);
    EXPECT_EQ(NameReplyInput(), nullptr) << "a cancelled targeting forgets the entry";
}

TEST_F(TargetedEntries, NoTargetingWhileOneIsUnderWayOrWithoutTheFlag) {
    InputControl* plain = TextEntry();
    DoubleClick(plain);
    EXPECT_TRUE(messages.empty());
    InputControl* entry = TextEntry();
    entry->SetTargetsPlayer(true);
    // A targeting already under way must not be replaced, so the double click neither shows the
    // prompt nor reaches the hook.
    ThePlayerSession().TargetingActive = true;
    DoubleClick(entry);
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(targetKind, -1);
    entry->Close();
    // Once the closed gumps are flushed, nothing may still name the entry as the one waiting for a
    // reply.
    FlushClosedGumps();
    EXPECT_EQ(NameReplyInput(), nullptr);
}

} // namespace
