#include "testkit/install_fixture.h"

#include "gfx/painter.h"
#include "messenger/messenger_windows.h"
#include "resources/ascii_font.h"
#include "resources/gump_art.h"
#include "resources/hue_table.h"
#include "resources/hues.h"
#include "resources/image16.h"
#include "resources/indexed_records.h"
#include "testkit/colour_contrast.h"
#include "testkit/demo_art_and_text.h"
#include "testkit/demo_text_hues.h"
#include "ui/button.h"
#include "ui/gump_list.h"
#include "ui/html_view.h"
#include "ui/scroll_choice_gump.h"
#include "ui/toggle_control.h"
#include "ui/tooltips.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <set>

namespace {

using DemoInstallationContents = InstallFixture;

constexpr int32_t ArtIndexFile = 3, ArtDataFile = 4;
constexpr int32_t SoundIndexFile = 7, SoundDataFile = 8;
constexpr int32_t StaticArtBase = 0x4000;
constexpr int32_t SoundHeaderLength = 40;

struct Piece {
    int32_t id;
    const char* what;
};

// Interface art the windows a player reaches draw, with what it shows.
constexpr Piece WindowArt[] = {
    {5536, "the login screens' title"},
    {1418, "the account panel's emblem"},
    {9013, "the rating board's button"},
    {2100, "the skills window's heading"},
    {2102, "the skills window's rule above its total"},
    {2105, "the folded skills window"},
    {2086, "an open skill group's expander"},
    {2087, "a closed skill group's expander"},
    {2103, "a usable skill's use button"},
    {2104, "a usable skill's use button under the pointer"},
    {2090, "the journal's heading"},
    {2430, "the filter page's word list rows"},
    {2434, "the filter page's ignore list rows"},
    {20000, "the first lightning bolt"},
    {20009, "the last lightning bolt"},
};

// Statics and items the demo world shows.
constexpr Piece WorldArt[] = {
    {0x14EB, "the map"},
    {0x1E5E, "the notice board"},
    {0x0496, "the house designer's floor marker"},
    {0x0001, "a designed house's own piece, drawn as nothing"},
    {0x1517, "the player's shirt, lifted off the paperdoll"},
    {0x1539, "the player's trousers, lifted off the paperdoll"},
};

// Sounds the demo world plays.
constexpr Piece Sounds[] = {
    {72, "the backpack opening"}, {88, "the backpack closing"}, {45, "the chest opening"},
    {44, "the chest closing"},    {41, "a lightning strike"},   {40, "thunder"},
};

TEST_F(DemoInstallationContents, HoldsTheArtAndSoundsItsWindowsAndWorldAskFor) {
    // In the order the demo installation writes them: the interface art comes last and must keep
    // every piece the data files' writers meant for it.
    testkit::WriteDemoDataFilesAndArt(Install().string());
    OpenTableAsWritten();
    for (const Piece& piece : WindowArt) {
        EXPECT_TRUE(GumpArtExists(piece.id)) << piece.what << " (" << piece.id << ")";
    }
    int32_t length = 0;
    for (const Piece& piece : WorldArt) {
        EXPECT_NE(GetIndexedRecord(ArtIndexFile, ArtDataFile, StaticArtBase + piece.id, &length, nullptr),
                  nullptr)
            << piece.what << " (" << piece.id << ")";
    }
    for (const Piece& piece : Sounds) {
        length = 0;
        EXPECT_NE(GetIndexedRecord(SoundIndexFile, SoundDataFile, piece.id, &length, nullptr), nullptr)
            << piece.what << " (" << piece.id << ")";
        EXPECT_GT(length, SoundHeaderLength) << piece.what << " has samples";
    }
}

int32_t ArtHeight(int32_t art) {
    int32_t width = 0, height = 0;
    GetGumpArtSize(art, &width, &height);
    return height;
}

class DemoSharedArt : public InstallFixture {
  protected:
    void SetUp() override {
        InstallFixture::SetUp();
        testkit::WriteDemoDataFilesAndArt(Install().string());
        OpenTableAsWritten();
    }
};

TEST_F(DemoSharedArt, TheSheetsTopRepeatsDownTheMahjongLogWithoutABandAcrossItsLines) {
    // The journal's, the profile's and the tip's sheet begins with it; the mahjong table's message
    // log repeats it down its height.
    constexpr int32_t SheetTop = 2080;
    int32_t width = 0, height = 0;
    ASSERT_TRUE(GetGumpArtSize(SheetTop, &width, &height));
    int32_t rowsUnlikeTheFirst = 0;
    for (int32_t y = 1; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            if (GetGumpArtPixel(SheetTop, x, y) != GetGumpArtPixel(SheetTop, x, 0)) {
                ++rowsUnlikeTheFirst;
                break;
            }
        }
    }
    EXPECT_EQ(rowsUnlikeTheFirst, 0);
}

// The bill names itself and the figures it writes, and marks the box whose click signs it: each
// band holds ink, not the bare sheet.
TEST_F(DemoSharedArt, TheBillsWordsAndItsMarkWhereToSign) {
    struct Band {
        const char* what;
        int32_t art, left, top, width, height;
    };
    const Band bands[] = {
        {"the buying bill's heading", 2161, 20, 20, 200, 20},
        {"before its total", 2161, 18, 168, 50, 14},
        {"before the gold", 2161, 120, 168, 66, 14},
        {"its box to sign", 2161, 34, 196, 21, 23},
        {"the selling bill's heading", 2163, 20, 20, 200, 20},
        {"before its total", 2163, 120, 168, 66, 14},
        {"its box to sign", 2163, 34, 196, 21, 23},
    };
    for (const Band& band : bands) {
        std::set<uint16_t> colours;
        for (int32_t y = band.top; y < band.top + band.height; ++y) {
            for (int32_t x = band.left; x < band.left + band.width; ++x) {
                colours.insert(GetGumpArtPixel(band.art, x, y));
            }
        }
        EXPECT_GE(colours.size(), 2u) << band.art << ": " << band.what;
    }
}

// A usable skill's round button in the skills window says what it does when the pointer rests on
// it, in its own look and in its look under the pointer.
TEST_F(DemoSharedArt, TheSkillUseButtonSaysWhatItDoes) {
    for (const int32_t art : {2103, 2104}) {
        EXPECT_EQ(std::u16string(GetGumpArtTooltip(art).c_str()), u"Use this skill") << art;
    }
}

// A bill row's plus and minus buttons stand at x 201 and 221 and the list's thumb at x 236: each
// piece of art leaves a pixel clear before the next, so none covers another.
TEST_F(DemoSharedArt, TheBillsPlusMinusAndThumbStandApart) {
    struct Piece {
        const char* what;
        int32_t art, left;
    };
    const Piece row[] = {{"plus", 55, 201}, {"minus", 56, 221}, {"thumb", 2088, 236}};
    for (size_t i = 0; i + 1 < std::size(row); ++i) {
        SCOPED_TRACE(row[i].what);
        int32_t width = 0, height = 0;
        ASSERT_TRUE(GetGumpArtSize(row[i].art, &width, &height));
        EXPECT_LT(row[i].left + width, row[i + 1].left) << "clear of the " << row[i + 1].what;
    }
}

// The address book's description editor is 250 by 150: its one-row field under the card's name and
// its OK and Cancel buttons on the bottom row stand apart.
TEST_F(DemoSharedArt, TheDescriptionEditorsButtonsStandBelowItsField) {
    auto* editor = new EditDescriptionGump(nullptr, 0, 0, 250, 150, 11, u"Old Friend", u"From the old days");
    ASSERT_NE(editor->bodyView, nullptr);
    const int32_t fieldBottom = editor->bodyView->Top() + editor->bodyView->Height();
    for (const int32_t control : {3, 4}) {
        SCOPED_TRACE(control == 3 ? "OK" : "Cancel");
        const Button* button = editor->Control(control);
        ASSERT_NE(button, nullptr);
        EXPECT_LT(fieldBottom, button->Top());
        EXPECT_LE(button->Top() + button->Height(), editor->Height());
    }
    editor->Close();
    FlushClosedGumps();
}

// The amount window's slider knob runs along a groove from its left end (x 28) to its right end (the
// track's end, x 136, plus the knob), and its OK button carries its word.
TEST_F(DemoSharedArt, TheAmountWindowShowsTheSlidersGrooveAndTheOkButtonsWord) {
    constexpr int32_t Window = 2140, Knob = 2117, Ok = 2141, OkPressed = 2142;
    constexpr int32_t TrackLeft = 28, TrackEnd = 136, KnobTop = 16;
    int32_t knobWidth = 0, knobHeight = 0;
    ASSERT_TRUE(GetGumpArtSize(Knob, &knobWidth, &knobHeight));
    const uint16_t panel = GetGumpArtPixel(Window, 80, 45);
    for (int32_t x = TrackLeft; x < TrackEnd + knobWidth; ++x) {
        bool groove = false;
        for (int32_t y = KnobTop; y < KnobTop + knobHeight; ++y) {
            groove = groove || GetGumpArtPixel(Window, x, y) != panel;
        }
        EXPECT_TRUE(groove) << "the groove shows behind the knob at x " << x;
    }
    for (const int32_t button : {Ok, OkPressed}) {
        int32_t width = 0, height = 0;
        ASSERT_TRUE(GetGumpArtSize(button, &width, &height));
        const uint16_t face = GetGumpArtPixel(button, 3, 3);
        int32_t word = 0;
        for (int32_t y = 2; y < height - 2; ++y) {
            for (int32_t x = 2; x < width - 2; ++x) {
                word += GetGumpArtPixel(button, x, y) != face ? 1 : 0;
            }
        }
        EXPECT_GE(word, 10) << "the word OK on art " << button;
    }
}

TEST_F(DemoSharedArt, TheCharacterScreensTitleLiesOnTheInsideOfItsFrame) {
    // The frame's top row is as high as its first piece; the title is written from 10 pixels above
    // the inside's top edge, over the top row's middle piece and the centre below it.
    constexpr int32_t TopMiddle = 2601, Centre = 2604;
    constexpr int32_t TitleAboveTheInside = 10;
    const int32_t topRow = ArtHeight(2600);
    ASSERT_GE(topRow, TitleAboveTheInside);
    ASSERT_TRUE(GumpArtExists(Centre)) << "also the house designer's stair divider";
    const uint16_t inside = GetGumpArtPixel(Centre, 0, 0);
    int32_t otherGround = 0;
    int32_t width = 0, height = 0;
    GetGumpArtSize(Centre, &width, &height);
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            otherGround += GetGumpArtPixel(Centre, x, y) != inside ? 1 : 0;
        }
    }
    GetGumpArtSize(TopMiddle, &width, &height);
    for (int32_t y = topRow - TitleAboveTheInside; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            otherGround += GetGumpArtPixel(TopMiddle, x, y) != inside ? 1 : 0;
        }
    }
    EXPECT_EQ(otherGround, 0) << "the title's ground is one colour, the inside's";
}

TEST_F(DemoSharedArt, SpeechHuesReadOverTheWorldAndOnTheJournalsPaper) {
    LoadHues();
    constexpr int32_t SheetMiddle = 2081;
    int32_t width = 0, height = 0;
    ASSERT_TRUE(GetGumpArtSize(SheetMiddle, &width, &height));
    const uint16_t paper = GetGumpArtPixel(SheetMiddle, width / 2, height / 2);
    // Over the world a text is outlined in colour 1.
    constexpr uint16_t Outline = 1;
    constexpr size_t UnicodeShade = 30;
    for (const testkit::DemoSpeechHue& speech : testkit::DemoSpeechHues) {
        const uint16_t text = HueTable()[static_cast<size_t>(speech.hue - 1)].colours[UnicodeShade];
        EXPECT_GE(testkit::ContrastRatio(text, paper), 3.0) << speech.what << " in the journal";
        EXPECT_GE(testkit::ContrastRatio(text, Outline), 4.0) << speech.what << " over the world";
    }
}

// Texts written in a hue on the art behind them: the colour of the letters, as the font and the hue
// table give it, against the ground, at least 4.5 to 1.
TEST_F(DemoSharedArt, CreationAndListTextsReadOnTheirGround) {
    LoadHues();
    AsciiFont::LoadAll();
    struct Case {
        const char* what;
        int32_t font, hue;
        int32_t groundArt;
    };
    constexpr int32_t FramesCentre = 2604, ListFrameCentre = 3504, SmallFrameCentre = 3004;
    constexpr int32_t PanelCentre = 5058;
    const Case cases[] = {
        {"the Advanced page's stat names and numbers", 1, 1, FramesCentre},
        {"the server list's row under the pointer", 5, 33, ListFrameCentre},
        {"a drop-down list's row under the pointer", 5, 53, ListFrameCentre},
        {"a colour button's label under the pointer", 9, 33, ListFrameCentre},
        {"a list box's marked row", 1, 33, SmallFrameCentre},
        {"the character screen's and the profession page's headings", 2, 847, FramesCentre},
        {"the account panel's labels", 2, 847, PanelCentre},
        {"the account panel's version line", 9, 847, PanelCentre},
        {"the account name in its idle field", 5, 847, SmallFrameCentre},
    };
    for (const Case& c : cases) {
        int32_t width = 0, height = 0;
        ASSERT_TRUE(GetGumpArtSize(c.groundArt, &width, &height)) << c.what;
        const uint16_t ground = GetGumpArtPixel(c.groundArt, width / 2, height / 2);
        Image16 written(120, 40);
        std::fill(written.pixels.begin(), written.pixels.end(), ground);
        Painter painter(written.View());
        AsciiFont::DrawText(painter, 4, 30, c.font, c.hue, "Strength 45");
        std::map<uint16_t, int32_t> letters;
        for (const uint16_t pixel : written.pixels) {
            if (pixel != ground) {
                ++letters[pixel];
            }
        }
        ASSERT_FALSE(letters.empty()) << c.what;
        const uint16_t ink =
            std::max_element(letters.begin(), letters.end(), [](const auto& a, const auto& b) {
                return a.second < b.second;
            })->first;
        EXPECT_GE(testkit::ContrastRatio(ink, ground), 4.5) << c.what;
    }
}

// The server list's "Sort:" is UTF-16 text in the colour of the white hue's table entry, on the stone.
TEST_F(DemoSharedArt, TheServerListsSortLabelReadsOnTheStone) {
    LoadHues();
    const uint16_t white = HueEntryColours(ScrollChoiceGump::WhiteHue)[1];
    EXPECT_GE(testkit::ContrastRatio(white, GetGumpArtPixel(5500, 160, 380)), 4.5);
}

// The headings' font (the skills window's group names, the spellbook's "Reagents:") is light letters
// with a dark shadow below and right of them: a descender keeps its shadow too, or its tail is lost
// on the light paper and the letter reads as cut.
TEST_F(DemoSharedArt, TheHeadingFontsDescendersKeepTheirShadow) {
    constexpr int32_t HeadingFont = 6, Pen = 30;
    AsciiFont::LoadAll();
    for (const char* letter : {"g", "p", "y", "q"}) {
        SCOPED_TRACE(letter);
        Image16 written(20, 50);
        Painter painter(written.View());
        AsciiFont::DrawText(painter, 4, Pen, HeadingFont, 0, letter);
        int32_t lowestLight = -1, lowestDark = -1;
        for (int32_t y = 0; y < written.height; ++y) {
            for (int32_t x = 0; x < written.width; ++x) {
                const uint16_t pixel = written.pixels[static_cast<size_t>(y * written.width + x)];
                if (pixel == 0) {
                    continue;
                }
                (testkit::RelativeLuminance(pixel) > 0.2 ? lowestLight : lowestDark) = y;
            }
        }
        EXPECT_GT(lowestLight, Pen) << "a descender below the pen";
        EXPECT_EQ(lowestDark, lowestLight + 1) << "and its shadow below it";
    }
}

TEST_F(DemoSharedArt, ACheckBoxsLabelShowsWholeBesideItsArt) {
    // The skills window's toggles: their art is the check box, their label in font 1.
    constexpr int32_t Unchecked = 2360, Checked = 2361, LabelFont = 1, LabelHue = 902;
    LoadHues();
    AsciiFont::LoadAll();
    const char* label = "- Show Caps";
    Image16 ample(200, 60);
    Painter painter(ample.View());
    AsciiFont::DrawText(painter, 0, 30, LabelFont, LabelHue, label);
    const auto wholeLabel =
        std::count_if(ample.pixels.begin(), ample.pixels.end(), [](uint16_t pixel) { return pixel != 0; });
    ASSERT_GT(wholeLabel, 0);

    auto* toggle = new ToggleControl(0, 0, Unchecked, Checked, LabelFont, LabelHue, label, false, 0, 0);
    const Image16* picture = toggle->LayerPicture(0);
    ASSERT_NE(picture, nullptr);
    int32_t artWidth = 0, artHeight = 0;
    ASSERT_TRUE(GetGumpArtSize(Unchecked, &artWidth, &artHeight));
    int64_t shownLabel = 0;
    for (int32_t y = 0; y < picture->height; ++y) {
        for (int32_t x = artWidth + 4; x < picture->width; ++x) {
            shownLabel += picture->pixels[static_cast<size_t>(y * picture->width + x)] != 0 ? 1 : 0;
        }
    }
    EXPECT_EQ(shownLabel, wholeLabel) << "no row of the label is cut off";
    delete toggle;
}

} // namespace
