/*
 * Exercises the spellbook and combat ability book windows against two fake sources, which supply
 * spells and abilities and record what the windows cast or select. The first two fixtures register
 * flat single-colour art, open a book over a fake, drive it with page clicks, presses, drags and
 * releases in window coordinates, and check page numbers, hit tests and drawn pixels. The spell
 * fake keeps its state in statics, so it has to be reset for each test and filled before a book is
 * built over it. A last fixture draws the spellbook on the demo art instead.
 */
#include "tests/windows/book_window_fixture.h"
#include "ui/gump_hit_test.h"
#include "ui/icon_gump.h"
#include "ui/mouse_capture.h"
#include "windows/books/ability_source.h"
#include "windows/books/combat_ability_book_gump.h"
#include "windows/books/spellbook_gump.h"
#include "windows/books/spellbook_source.h"

#include "resources/tile_data.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr uint16_t BookColour = 0x1111;
constexpr uint16_t IconColour = 0x2108;
constexpr int32_t IconArt = 2240;

// A spell table of 64 spells, eight a circle, and the book's contents as the test sets them.
struct FakeSpells final : SpellbookSource {
    // These are static so that tests can set them by class name and the const overrides can still
    // record into them. They outlive a single test, which is why Install clears them all.
    static inline std::vector<int> contents;
    static inline int32_t type = 1;
    static inline int lastSpell = -1;
    static inline std::vector<int> cast;
    static inline int flagged = 0;
    // Owns the text that SpellName points into, so those pointers hold only until the next
    // Install.
    static inline std::vector<std::string> names;

    static void Install() {
        contents.clear();
        cast.clear();
        type = 1;
        lastSpell = -1;
        flagged = 0;
        names.clear();
        // Entry 0 gets a name as well, 65 in all, so that a spell's number is directly its index.
        for (int spell = 0; spell <= 64; ++spell) {
            names.push_back("Spell " + std::to_string(spell));
        }
    }

    // Spell 8 gives 7 / 8 + 1 = 1 and spell 9 gives 8 / 8 + 1 = 2. Numbers outside 1 to 64 have
    // circle 0.
    int SpellCircle(int spell) const override { return spell >= 1 && spell <= 64 ? (spell - 1) / 8 + 1 : 0; }
    const char* SpellName(int spell) const override {
        return spell >= 0 && spell <= 64 ? names[static_cast<size_t>(spell)].c_str() : nullptr;
    }
    // The words are the same for any number, even one outside the table, so a caller that must
    // reject bad numbers cannot rely on this text being empty.
    const char* SpellWords(int) const override { return "Alpha Beta Gamma"; }
    const char* SpellReagents(int) const override { return "Root\n Ash"; }
    int SpellManaCost(int) const override { return 11; }
    int SpellMinSkill(int) const override { return 22; }
    int SpellTithingCost(int) const override { return 5; }
    int SpellPageIcon(int) const override { return IconArt; }
    bool SpellIconFlag(int spell) const override { return spell == flagged; }
    int SpellTooltip(int) const override { return 0; }
    int LastSpellId() const override { return lastSpell; }
    int BookSpellCount(const DynamicObject*) const override { return static_cast<int>(contents.size()); }
    // Takes a position in the book, counted from 0, not a spell number. A position past the
    // contents gives 0, which no circle holds.
    int BookSpellId(const DynamicObject*, int n) const override {
        return n >= 0 && n < static_cast<int>(contents.size()) ? contents[static_cast<size_t>(n)] : 0;
    }
    int32_t BookType(uint16_t) const override { return type; }
    void CastSpell(int spell) const override { cast.push_back(spell); }
};

class Spellbooks : public windowstest::BookWindowFixture {
  protected:
    void SetUp() override {
        BookWindowFixture::SetUp();
        for (int32_t art : {2220, 11008, 11009}) {
            AddPlain(art, 380, 220, BookColour);
        }
        for (int32_t art : {2234, 11011, 11012}) {
            AddPlain(art, 40, 40, 0x0C64);
        }
        AddPlain(2235, 20, 20, 0x2222);
        AddPlain(2236, 20, 20, 0x3333);
        for (int32_t tab = 2225; tab <= 2232; ++tab) {
            AddPlain(tab, 20, 10, 0x4444);
        }
        for (int32_t mark = 2221; mark <= 2224; ++mark) {
            AddPlain(mark, 8, 8, 0x5555);
        }
        AddPlain(IconArt, 30, 30, IconColour);
        AddPlain(2101, 10, 4, 0x6666);
        // Comes after the last AddPlain, so that the written art holds every piece registered
        // above.
        WriteArt();
        FakeSpells::Install();
        rowHeight = 0;
        // The index tests place their clicks in multiples of the measured height of font 9, so
        // they follow the font instead of assuming a line height.
        AsciiFont::MeasureText(9, "Aq", nullptr, &rowHeight, nullptr);
        item = NewDynamicObject(BookSerial, 0x0EFA, 0);
    }
    // Fills the fake before building the window, because the page count and the first drawing
    // depend on the type and contents. The spellbook is linked by the caller, unlike the combat
    // ability book, which links itself.
    SpellbookGump* OpenBook(int32_t type, std::vector<int> spells) {
        FakeSpells::type = type;
        FakeSpells::contents = std::move(spells);
        auto* book = new SpellbookGump(10, 10, item, spellTable);
        book->Link(nullptr);
        return book;
    }
    // Two full press and release pairs at one point, sent straight to the book; the mouse layer
    // that would give it the pointer is not involved.
    static void DoubleClick(BookGump* book, int32_t x, int32_t y) {
        book->OnLButtonDown(x, y);
        book->OnLButtonUp(x, y);
        book->OnLButtonDown(x, y);
        book->OnLButtonUp(x, y);
    }
    int32_t rowHeight = 0;
    DynamicObject* item = nullptr;
    FakeSpells spellTable;
};

TEST_F(Spellbooks, ThePagesAreTheIndexPagesAndOnePerSpell) {
    SpellbookGump* magery = OpenBook(1, {});
    EXPECT_EQ(magery->IndexPages(), 8);
    EXPECT_EQ(magery->PageCount(), 8) << "four index spreads, no spell pages";
    EXPECT_EQ(magery->Width(), 380);
    EXPECT_EQ(magery->Height(), 240) << "20 pixels taller than the art";
    magery->Close();

    // This type has two index pages, so three spells make 2 + 3 = 5 pages. They lie on pages 3, 4
    // and 5 in the order of the contents, not of their numbers.
    SpellbookGump* necromancy = OpenBook(2, {3, 40, 12});
    EXPECT_EQ(necromancy->PageCount(), 5);
    necromancy->NextPage();
    necromancy->NextPage();
    EXPECT_EQ(necromancy->LeftPage(), 5);
    EXPECT_EQ(necromancy->SpellAtPoint(60, 45, true), 12);
    EXPECT_EQ(necromancy->SpellAtPoint(230, 45, true), 0) << "the right page of the last spread is blank";
    // Already on the last spread, so the page must stay where it is.
    necromancy->NextPage();
    EXPECT_EQ(necromancy->LeftPage(), 5);
    EXPECT_EQ(Sent().size(), 0u) << "turning a spellbook sends nothing";
}

TEST_F(Spellbooks, IndexEntriesAreFoundOnlyOnTheirLines) {
    SpellbookGump* book = OpenBook(1, {2, 9, 1});
    ASSERT_GT(rowHeight, 0);
    struct Case {
        // The entry is the position in the book's contents, or -1 for none; it is not the spell
        // number.
        int32_t x, y, entry;
    };
    const Case cases[] = {
        {60, 48, 0},                  // spell 2, first of circle 1 in book order
        {60, 48 + rowHeight, 2},      // spell 1
        {60, 48 + 2 * rowHeight, -1}, // circle 1 has two spells
        {230, 48, 1},                 // spell 9 on the right page, circle 2
        {60, 20, -1},                 // above the first line
        {60, 47, -1},                 // just above the list
        {200, 50, -1},                // between the pages
        {60, 195, -1},                // below the text area
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(std::to_string(test.x) + "," + std::to_string(test.y));
        EXPECT_EQ(book->IndexEntryAtPoint(test.x, test.y), test.entry);
    }
    // A click on an entry turns to its spell's page, made odd.
    book->OnPageClick(230, 48);
    // Entry 1 lies on page 8 + 1 + 1 = 10, after the eight index pages, so the spread starts at 9.
    // Its left page holds entry 0, which is spell 2, and its right page spell 9.
    EXPECT_EQ(book->LeftPage(), 9);
    EXPECT_EQ(book->SpellAtPoint(60, 45, true), 2);
    EXPECT_EQ(book->SpellAtPoint(230, 45, true), 9);
    WritePicture(*book, "spellbook_spell_spread.png");
    // The area covers the 30 by 30 icon of the left page, in which the point (60, 45) used by the
    // hit tests also falls.
    EXPECT_GT(CountColour(*book, {56, 40, 86, 70}, IconColour), 0);
}

TEST_F(Spellbooks, TheCircleTabsAndCornersTurnThePages) {
    SpellbookGump* book = OpenBook(1, {1, 2, 3});
    // The tabs lie along the bottom of the page; this one leads to page 4, and the left page of
    // its spread is 3.
    book->OnPageClick(164 + 2, 176);
    EXPECT_EQ(book->LeftPage(), 3) << "the fourth circle is on the spread of pages 3 and 4";
    book->OnPageClick(57 + 1, 176);
    EXPECT_EQ(book->LeftPage(), 1);
    // A single click on a top corner turns one spread, forward on the right and back on the left.
    book->OnPageClick(325, 12);
    EXPECT_EQ(book->LeftPage(), 3);
    book->OnPageClick(55, 12);
    EXPECT_EQ(book->LeftPage(), 1);
    // A double click on a corner goes all the way to that end. Eight index pages and three spells
    // make 11 pages, which is odd already.
    DoubleClick(book, 325, 12);
    EXPECT_EQ(book->LeftPage(), 11) << "the page count made odd";
    DoubleClick(book, 55, 12);
    EXPECT_EQ(book->LeftPage(), 1);
    WritePicture(*book, "spellbook_index.png");
}

TEST_F(Spellbooks, DoubleClickingASpellCastsItAndMinimisesTheBook) {
    SpellbookGump* book = OpenBook(2, {7, 8});
    book->NextPage();
    // With two index pages the first spell is on page 3; were the book still on the index, the
    // point below would hit something else.
    ASSERT_EQ(book->LeftPage(), 3);
    DoubleClick(book, 60, 45);
    EXPECT_EQ(FakeSpells::cast, std::vector<int>{7});
    EXPECT_TRUE(book->IsMinimised());
    // The point lies within the 40 by 40 minimised art, where a double click restores the book
    // instead of casting.
    DoubleClick(book, 5, 5);
    EXPECT_FALSE(book->IsMinimised());
    EXPECT_EQ(FakeSpells::cast, std::vector<int>{7}) << "restoring casts nothing";

    // An index entry casts too.
    book->PrevPage();
    DoubleClick(book, 60, 48);
    EXPECT_EQ(FakeSpells::cast, (std::vector<int>{7, 7}));
}

// Each press takes the pointer as the mouse layer gives it; every release, also the one that casts and
// minimises, gives it back, so that the next right click reaches the window under it.
TEST_F(Spellbooks, EveryReleaseGivesThePointerBack) {
    SpellbookGump* book = OpenBook(2, {7});
    book->NextPage();
    struct Case {
        const char* what;
        int32_t x, y;
        bool minimisedAfter;
    };
    // The rows run in order on the same book and belong together: the second click is a double
    // click only because the first came before it.
    const Case cases[] = {
        {"the first click of a cast", 60, 45, false},
        {"the second click, which casts and minimises", 60, 45, true},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        // Calling OnLButtonDown directly bypasses the mouse layer, so the test sets the capture
        // itself before each press. Without it the check for a null capture would pass with
        // nothing released.
        SetMouseCapture(book);
        book->OnLButtonDown(test.x, test.y);
        book->OnLButtonUp(test.x, test.y);
        EXPECT_EQ(MouseCaptureGump(), nullptr);
        EXPECT_EQ(book->IsMinimised(), test.minimisedAfter);
    }
    // Two clicks make one cast, not one for each release.
    EXPECT_EQ(FakeSpells::cast, std::vector<int>{7});
}

TEST_F(Spellbooks, AFlaggedSpellsIconIsHued) {
    SpellbookGump* plain = OpenBook(2, {7});
    plain->NextPage();
    const uint16_t unflagged = plain->LayerPicture(0)->PixelAt(60, 45);
    EXPECT_EQ(unflagged, IconColour);
    FakeSpells::flagged = 7;
    // The page was drawn before the flag changed, so it has to be drawn again for the new hue to
    // show in the picture.
    plain->RenderPage();
    EXPECT_NE(plain->LayerPicture(0)->PixelAt(60, 45), IconColour);
}

TEST_F(Spellbooks, DraggingAnIconOutMakesOneSpellIconWindow) {
    SpellbookGump* book = OpenBook(2, {7});
    book->NextPage();
    book->OnLButtonDown(60, 45);
    book->OnMouseDrag(64, 45);
    EXPECT_EQ(book->Left(), 10) << "four pixels are not yet a drag";
    // Measured from the press at (60, 45), this is five pixels down, enough to start the drag that
    // four pixels did not.
    book->OnMouseDrag(60, 50);
    // Collects the open spell icon windows afresh at each call; gump_cast gives null for windows
    // of another type, which are passed over.
    const auto icons = [] {
        std::vector<SpellIconGump*> found;
        for (Gump* gump : GumpsFrontToBack()) {
            if (auto* icon = gump_cast<SpellIconGump>(gump)) {
                found.push_back(icon);
            }
        }
        return found;
    };
    ASSERT_EQ(icons().size(), 1u);
    EXPECT_EQ(icons().front()->Spell(), 7);
    // The book's left edge 10 plus the pointer's 60 less 20 puts the icon window at 50, in screen
    // and not book coordinates.
    EXPECT_EQ(icons().front()->Left(), 10 + 60 - 20);
    EXPECT_EQ(book->Left(), 10) << "the icon took the drag, not the book";

    // The release ends the first drag, so the next press starts a new one for the same spell.
    book->OnLButtonUp(60, 50);
    book->OnLButtonDown(60, 45);
    book->OnMouseDrag(66, 45);
    EXPECT_EQ(icons().size(), 1u) << "the open icon is brought forward instead";
}

TEST_F(Spellbooks, TheRuneLettersAreTheWordsInitials) {
    EXPECT_EQ(MageryRuneLetters(spellTable, 5), "A B G");
    // 0 and 65 lie just outside the table. The fake has words for them all the same, so the empty
    // result must come from a check of the number.
    EXPECT_EQ(MageryRuneLetters(spellTable, 0), "");
    EXPECT_EQ(MageryRuneLetters(spellTable, 65), "");
}

// Twenty-three abilities with icons 0x5201 onwards; ability n is carried by n weapons (at most 10).
struct FakeAbilities final : AbilitySource {
    // Holds a reference to the caller's vector, which must outlive the fake. It also lets the
    // const Select append to it.
    explicit FakeAbilities(std::vector<int32_t>& selected) : selected(selected) {}

    const char* Name(int) const override { return "Ability"; }
    int IconArt(int ability) const override { return 0x5200 + ability; }
    int NameCliloc(int ability) const override { return 1000 + ability; }
    int TooltipCliloc(int ability) const override { return 2000 + ability; }
    int PrimaryIconArt() const override { return 0x5203; }
    int SecondaryIconArt() const override { return 0x5204; }
    int32_t CurrentPrimary() const override { return 3; }
    int32_t CurrentSecondary() const override { return 4; }
    void Select(int32_t ability) const override { selected.push_back(ability); }
    // Fills the caller's array, which needs room for ten entries, and returns how many were
    // written: ability 6 gives six, ability 9 nine and ability 23 ten. Each entry is graphic 1,
    // the one SetTileName names in the weapon test.
    int WeaponsWith(int ability, int* weapons) const override {
        const int count = std::min(ability, 10);
        for (int i = 0; i < count; ++i) {
            weapons[i] = 1;
        }
        return count;
    }

    std::vector<int32_t>& selected;
};

class AbilityBooks : public windowstest::BookWindowFixture {
  protected:
    void SetUp() override {
        BookWindowFixture::SetUp();
        AddPlain(CombatAbilityBookGump::BookArt, 380, 220, BookColour);
        AddPlain(CombatAbilityBookGump::MinimisedArt, 40, 40, 0x0C64);
        AddPlain(2235, 20, 20, 0x2222);
        AddPlain(2236, 20, 20, 0x3333);
        AddPlain(2101, 10, 4, 0x6666);
        for (int32_t ability = 1; ability <= 23; ++ability) {
            AddPlain(0x5200 + ability, 30, 30, static_cast<uint16_t>(0x0100 + ability));
        }
        WriteArt();
        rowHeight = 0;
        AsciiFont::MeasureText(9, "Aq", nullptr, &rowHeight, nullptr);
        selected.clear();
    }
    void TearDown() override {
        // The tile table is global, so a name set by SetTileName would otherwise carry over into
        // later tests.
        StaticTileData = {};
        BookWindowFixture::TearDown();
    }
    static void DoubleClick(BookGump* book, int32_t x, int32_t y) {
        book->OnLButtonDown(x, y);
        book->OnLButtonUp(x, y);
        book->OnLButtonDown(x, y);
        book->OnLButtonUp(x, y);
    }
    // Clears the fixed-length field first, so nothing of a longer earlier name remains. A name
    // that fills the whole field is stored without a closing zero.
    static void SetTileName(uint16_t graphic, const char* name) {
        char* field = StaticTileData[graphic].name;
        std::fill(field, field + TileNameLength, 0);
        std::copy(name, name + std::min(std::strlen(name), TileNameLength), field);
    }
    // Counts the pixels that differ from the plain paper colour, whether text or icon. The right
    // and bottom edges are not included.
    static int InkIn(const Gump& book, Rect area) {
        const Image16* picture = book.LayerPicture(0);
        int ink = 0;
        for (int32_t y = area.top; y < area.bottom; ++y) {
            for (int32_t x = area.left; x < area.right; ++x) {
                ink += picture->PixelAt(x, y) != BookColour ? 1 : 0;
            }
        }
        return ink;
    }
    int32_t rowHeight = 0;
    // Static, so it survives from one test to the next and SetUp has to clear it.
    static inline std::vector<int32_t> selected;
    FakeAbilities abilities{selected};
};

TEST_F(AbilityBooks, IndexEntriesMapToAbilitiesAndClicksAboveTheListFindNone) {
    auto* book = new CombatAbilityBookGump(10, 10, abilities);
    EXPECT_EQ(GumpList().front, book) << "the book links itself";
    // Four index pages and two for each of the 23 abilities: 4 + 2 * 23 = 50.
    EXPECT_EQ(book->PageCount(), 50);
    book->NextPage();
    ASSERT_EQ(book->LeftPage(), 3);
    // The left page of the first index spread lists abilities 1 to 9 and its right page 10 to 13,
    // so this one starts at 14.
    for (int32_t line = 0; line < 9; ++line) {
        EXPECT_EQ(book->AbilityAtIndexPoint(60, 43 + line * rowHeight), 14 + line);
    }
    EXPECT_EQ(book->AbilityAtIndexPoint(220, 43), 23) << "23 alone on the right page";
    EXPECT_EQ(book->AbilityAtIndexPoint(220, 43 + rowHeight), 0) << "there is no ability 24";
    // One pixel above the list needs a check of its own: (42 - 43) / rowHeight rounds toward zero,
    // which would pass for the first line.
    EXPECT_EQ(book->AbilityAtIndexPoint(60, 42), 0) << "above the list";
    EXPECT_EQ(book->AbilityAtIndexPoint(60, 43 - rowHeight), 0) << "one line above the list";
    EXPECT_EQ(book->AbilityAtIndexPoint(60, 43 + 9 * rowHeight), 0) << "below the ninth line";

    book->OnPageClick(220, 43);
    EXPECT_EQ(book->LeftPage(), 49) << "ability 23 lies on pages 49 and 50";
    DoubleClick(book, 55, 12);
    EXPECT_EQ(book->LeftPage(), 1);
    DoubleClick(book, 325, 12);
    // The page count is 50, and the spread that holds it starts at 49.
    EXPECT_EQ(book->LeftPage(), 49);
    // Counted just before closing, since the page turns above may have played the same sound.
    const size_t sounds = Sounds(BookGump::PageSound);
    book->OnRButtonUp(5, 5);
    EXPECT_TRUE(book->IsClosed());
    EXPECT_EQ(Sounds(BookGump::PageSound), sounds + 1) << "closing plays the page sound";
}

TEST_F(AbilityBooks, TheIndexIconsSelectTheCurrentWeaponsAbilities) {
    auto* book = new CombatAbilityBookGump(10, 10, abilities);
    // These two points lie on the right page of the first index spread, on the icons of the
    // current primary and secondary ability; the fake names them as 3 and 4.
    DoubleClick(book, 220, 107);
    DoubleClick(book, 220, 152);
    EXPECT_EQ(selected, (std::vector<int32_t>{3, 4}));
    WritePicture(*book, "ability_book_index.png");
}

TEST_F(AbilityBooks, TenWeaponsShowSixOnTheLeftAndFourOnTheRight) {
    // Set before the book draws, as each weapon row takes its text from this tile's name.
    SetTileName(1, "war fork");
    auto* book = new CombatAbilityBookGump(10, 10, abilities);
    // Spans four rows of the right page, each rowHeight + 2 high, starting one row below y = 20.
    const Rect rightRows{218, 20 + rowHeight + 2, 361, 20 + 5 * (rowHeight + 2)};
    book->OnPageClick(60, 43 + 5 * rowHeight);
    ASSERT_EQ(book->LeftPage(), 15) << "ability 6";
    EXPECT_EQ(InkIn(*book, rightRows), 0);
    // Goes back to the index first, because the next click has to land on an index line.
    DoubleClick(book, 55, 12);
    book->OnPageClick(60, 43 + 8 * rowHeight);
    ASSERT_EQ(book->LeftPage(), 21) << "ability 9";
    // Nine weapons are more than the left page takes, so the rest leave ink on the right.
    EXPECT_GT(InkIn(*book, rightRows), 0);
    WritePicture(*book, "ability_book_weapons.png");
    EXPECT_EQ(CombatAbilityBookGump::WeaponLine(0), "Bare Hands");
    // The tile's name is stored in small letters; the line shows each word with a capital.
    EXPECT_EQ(CombatAbilityBookGump::WeaponLine(1), "War Fork");
}

} // namespace

namespace {

// Registers no plain art of its own, so the book is drawn with what the base fixture provides.
class DemoSpellbookPictures : public windowstest::BookWindowFixture {
  protected:
    FakeSpells spellTable;
};

TEST_F(DemoSpellbookPictures, TheSpellbookIndexAndASpellPageOnTheDemoArt) {
    // There is no SetUp here to reset the fake, so the test does it before filling in the
    // contents.
    FakeSpells::Install();
    FakeSpells::contents = {1, 2, 10, 12};
    FakeSpells::lastSpell = 2;
    DynamicObject* item = NewDynamicObject(BookSerial, 0x0EFA, 0);
    auto* book = new SpellbookGump(-1, -1, item, spellTable);
    book->Link(nullptr);
    // A position of -1, -1 asks for centring: half of the 380 pixel width taken from the middle at
    // 320 gives 130.
    EXPECT_EQ(book->Left(), 320 - 190) << "centred on the game view";
    EXPECT_EQ(book->PageCount(), 12);
    const Image16* picture = book->LayerPicture(0);
    int ink = 0;
    for (int32_t y = 40; y < 120; ++y) {
        for (int32_t x = 56; x < 195; ++x) {
            const uint16_t pixel = picture->PixelAt(x, y);
            // The shift keeps the top bits of the pixel, so a low value means dark: 0x7FFF gives
            // 31 and is not counted, 0x1111 gives 4 and is.
            ink += (pixel >> 10) < 12 ? 1 : 0;
        }
    }
    EXPECT_GT(ink, 20) << "the first circle's spell names are written on the paper";
    // The headings, drawn in their font's own colours, stand out dark on the light paper too.
    int heading = 0;
    for (int32_t y = 12; y < 40; ++y) {
        for (int32_t x = 95; x < 150; ++x) {
            heading += (picture->PixelAt(x, y) >> 10) < 8 ? 1 : 0;
        }
    }
    EXPECT_GT(heading, 10) << "\"INDEX\" reads on the paper";
    WritePicture(*book, "demo_spellbook_index.png");
    book->OnPageClick(60, 48);
    // The click hits entry 0, whose page is the first after the eight index pages.
    EXPECT_EQ(book->LeftPage(), 9);
    WritePicture(*book, "demo_spellbook_spell.png");
}

} // namespace
