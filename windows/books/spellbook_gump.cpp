/*
 * Shows a spellbook as a two-page window with index pages first and then one page per spell. Pages
 * count from 1 and the left page is kept odd; page p of the index lists circle p, and the spell at
 * position n is on page indexPages_ + n + 1. RenderPage paints the current spread into layer 0,
 * and the mouse methods work out from the same layout what lies under a point. Spell data comes
 * through source_, and page turns go through TurnTo, which redraws. Code that changes the book's
 * spells or the highlights must call RenderPage to make it visible.
 */
#include "windows/books/spellbook_gump.h"
#include "core/call_hook.h"
#include "windows/desktop/icon_drag.h"

#include "display/display_geometry.h"
#include "gfx/span_painters.h"
#include "resources/ascii_font.h"
#include "resources/ascii_text.h"
#include "resources/gump_art.h"
#include "ui/button.h"
#include "ui/gump_hit_test.h"
#include "ui/icon_gump.h"
#include "ui/menu_bar_clearance.h"
#include "ui/mouse_capture.h"
#include "ui/tooltips.h"
#include "windows/books/spellbook_source.h"
#include "windows/desktop/play_windows.h"
#include "windows/desktop/window_openers.h"
#include "world/container.h"
#include "world/dynamic_object.h"
#include "world/game_window_requests.h"
#include "world/play_state.h"
#include "world/sound_requests.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string_view>

namespace {

constexpr int32_t TitleFont = 6;
constexpr int32_t BaselineFont = 7;
constexpr int32_t RuneFont = 8;
constexpr int32_t ListFont = 9;
// The two pages in window coordinates. They clip the text, and their left edges also place the
// spell icons, so the 56 and 223 used in the hit tests must stay equal to them.
constexpr Rect LeftText{56, 10, 195, 194};
constexpr Rect RightText{223, 10, 352, 194};
constexpr std::array<int32_t, 8> TabDrawX{58, 93, 130, 164, 227, 260, 297, 332};
// Each value is one less than the drawing position because OnPageClick tests x > left and x <=
// left + width. The first tab is drawn from 58, and 58 is the first column that hits.
constexpr std::array<int32_t, 8> TabHitX{57, 92, 129, 163, 226, 259, 296, 331};
constexpr int32_t TabY = 175;
constexpr int32_t DividerArt = 2101;
constexpr int32_t MinimiseLeft = 3, MinimiseTop = 100, MinimiseRight = 21, MinimiseBottom = 118;

struct BookLook {
    int32_t type, art, minimisedArt;
};
constexpr std::array<BookLook, 5> Looks{
    {{1, 2220, 2234}, {2, 11008, 11011}, {3, 11009, 11012}, {5, 11015, 11017}, {6, 11014, 11016}}};

const char* CircleName(int32_t circle) {
    static constexpr std::array<const char*, 8> Names{"First Circle",   "Second Circle", "Third Circle",
                                                      "Fourth Circle",  "Fifth Circle",  "Sixth Circle",
                                                      "Seventh Circle", "Eighth Circle"};
    return circle >= 1 && circle <= 8 ? Names[static_cast<size_t>(circle - 1)] : "Bad Circle";
}

// Building a std::string or string_view from a null pointer is undefined, so texts from the source
// pass through here first.
const char* OrEmpty(const char* text) {
    return text != nullptr ? text : "";
}

// The left page of the spread that holds a page: 4 becomes 3, and 3 stays 3.
int32_t MadeOdd(int32_t page) {
    return page % 2 == 0 ? page - 1 : page;
}

// The first page icon of a school: 0x5400 is the art of spell 401, 0x5300 of 501 and 2240 of spell
// 1. SpellAtPoint uses it only for its size.
int32_t IconArtOfType(int32_t type) {
    return type == 5 ? 0x5400 : type == 6 ? 0x5300 : 2240;
}

bool InsideArt(int32_t art, int32_t left, int32_t top, int32_t x, int32_t y) {
    int32_t width = 0, height = 0;
    GetGumpArtSize(art, &width, &height);
    // The right and bottom edges are excluded, so art with no size contains no point.
    return x >= left && y >= top && x < left + width && y < top + height;
}

// Text wrapped to the width in an 8-bit font, line by line; the height used.
int32_t DrawWrapped(Painter& painter, int32_t x, int32_t y, int32_t font, int32_t hue,
                    const std::string& text, int32_t width) {
    int32_t lineHeight = 0;
    // The height comes from a fixed sample with a capital and a descender, so the line step does
    // not vary with the text.
    AsciiFont::MeasureText(font, "Aq", nullptr, &lineHeight, nullptr);
    const std::vector<AsciiLine> lines = WrapAsciiText(font, text, std::max(width, 1), 0);
    int32_t top = y;
    for (const AsciiLine& line : lines) {
        const std::string part =
            text.substr(static_cast<size_t>(line.start), static_cast<size_t>(line.length));
        AsciiFont::DrawText(painter, x, top, font, hue, part.c_str());
        top += lineHeight;
    }
    return top - y;
}

} // namespace

// Takes the first character of each word and joins them with spaces: "Tem Kal Or" becomes "T K O".
// Repeated spaces add nothing, and ids outside 1 to 64 give an empty text.
std::string MageryRuneLetters(const SpellbookSource& source, int32_t spell) {
    if (spell < 1 || spell > 64) {
        return {};
    }
    const std::string_view words = OrEmpty(source.SpellWords(spell));
    std::string letters;
    bool atWordStart = true;
    for (const char c : words) {
        if (c == ' ') {
            atWordStart = true;
        } else if (atWordStart) {
            if (!letters.empty()) {
                letters.push_back(' ');
            }
            letters.push_back(c);
            atWordStart = false;
        }
    }
    return letters;
}

// The type is settled first because art, page count and layout follow from it. The fonts are
// measured and the left page chosen before RenderPage, which uses all of them.
SpellbookGump::SpellbookGump(int32_t x, int32_t y, DynamicObject* book, const SpellbookSource& source)
    : BookGump(x, y, 0, 0, book), source_(source) {
    AddKind(GumpKind::SpellbookGump);
    SetTypeName("spellbook gump");
    type_ = book != nullptr ? source_.BookType(book->graphic) : 0;
    int32_t minimisedArt = 2234;
    for (const BookLook& look : Looks) {
        if (look.type == type_) {
            bookArt_ = look.art;
            minimisedArt = look.minimisedArt;
        }
    }
    // Set before the first SpellCount call, whose upper limit depends on it.
    indexPages_ = type_ == 1 ? 8 : 2;
    int32_t width = 0, height = 0, minimisedWidth = 0, minimisedHeight = 0;
    GetGumpArtSize(bookArt_, &width, &height);
    GetGumpArtSize(minimisedArt, &minimisedWidth, &minimisedHeight);
    // An x of -1 asks for a centred window, and the y passed in is then replaced as well. In a
    // game area 800 wide, a book 400 wide starts at 200.
    if (x == -1) {
        x = TheDisplayGeometry().GameAreaSize.width / 2 - width / 2;
        y = TheDisplayGeometry().GameAreaSize.height / 2 - (height + 20) / 2;
    }
    SetBounds(x, y, width, height + 20);
    SetRowStride(std::max(width, minimisedWidth));
    SetMinimisedSize(minimisedWidth, minimisedHeight);
    CreateLayerPicture(0);
    GumpSlots::PaintArtLayer(*this, 1, minimisedArt);
    if (auto* container = AsContainer(book)) {
        // Lets the container find its window. OnClosing takes the link back, so it does not
        // outlive the window.
        container->window = this;
    }
    AsciiFont::MeasureText(BaselineFont, "Aq", nullptr, nullptr, &baseline_);
    AsciiFont::MeasureText(ListFont, "Aq", nullptr, &rowHeight_, nullptr);
    // IndexEntryAtPoint divides by the row height, so it must not be 0.
    rowHeight_ = std::max(rowHeight_, 1);
    SetPageCount(static_cast<uint16_t>(indexPages_ + SpellCount()));
    SetLeftPage(1);
    // Comes after the left page is set to 1, so the book stays at the first index spread unless
    // the last spell is in it.
    ShowLastSpellCircle();
    auto* minimise = new Button(
        MinimiseLeft, MinimiseTop, MinimiseRight, MinimiseBottom, ButtonType::Push, 0,
        [](Gump* window) { window->Minimize(); }, 0);
    minimise->Link(this);
    RenderPage();
    CallHook(&SoundRequests::playSound, PageSound, 0, 0, 0, 0, 0);
}

SpellbookGump::~SpellbookGump() {
    // Inside a destructor the call reaches this class's own OnClosing. It may have run already;
    // the check there makes clearing the container's link harmless the second time.
    OnClosing();
}

void SpellbookGump::OnClosing() {
    // The link is cleared only if it still points here, since another window may have taken it
    // over.
    if (auto* container = AsContainer(Book()); container != nullptr && container->window.Get() == this) {
        container->window.Reset();
    }
    BookGump::OnClosing();
}

int32_t SpellbookGump::SpellCount() const {
    const DynamicObject* book = Book();
    // The limit keeps indexPages_ plus the count within the 16-bit page count: with 8 index pages,
    // at most 65527 spells. A negative count becomes 0.
    return book != nullptr ? std::clamp(source_.BookSpellCount(book), 0, 0xFFFF - indexPages_) : 0;
}

// Gives 0 for a position outside the book, which SpellAtPoint's callers read as no spell.
int32_t SpellbookGump::SpellIdAt(int32_t n) const {
    const DynamicObject* book = Book();
    return book != nullptr && n >= 0 && n < SpellCount() ? source_.BookSpellId(book, n) : 0;
}

// Finds the book position of the n-th spell of a circle, counting from 0, or -1 when the circle
// has fewer. Index drawing and index clicks both use it, which keeps their rows the same.
int32_t SpellbookGump::NthOfCircle(int32_t circle, int32_t n) const {
    if (n < 0) {
        return -1;
    }
    int32_t seen = 0;
    for (int32_t i = 0; i < SpellCount(); ++i) {
        // The counter moves only on spells of the wanted circle, because && skips the second test
        // otherwise. With circles 1, 2, 1, 2 in book order, circle 2 and n = 1 give position 3.
        if (source_.SpellCircle(SpellIdAt(i)) == circle && seen++ == n) {
            return i;
        }
    }
    return -1;
}

// Refreshes the page count and turns to the index spread of the last remembered spell, if this
// book holds it: circle 4 sets left page 3. Otherwise the left page stays. It does not draw, so
// callers follow it with RenderPage.
void SpellbookGump::ShowLastSpellCircle() {
    SetPageCount(static_cast<uint16_t>(indexPages_ + SpellCount()));
    const int32_t last = source_.LastSpellId();
    for (int32_t i = 0; i < SpellCount(); ++i) {
        if (last > 0 && SpellIdAt(i) == last) {
            const int32_t circle = source_.SpellCircle(last);
            if (circle >= 1 && circle <= indexPages_) {
                SetLeftPage(static_cast<uint16_t>(MadeOdd(circle)));
            }
            return;
        }
    }
}

void SpellbookGump::RenderIndexSpread(Painter& painter) {
    AsciiFont::DrawText(painter, 100, baseline_ + 10, TitleFont, 0, "INDEX");
    AsciiFont::DrawText(painter, 267, baseline_ + 10, TitleFont, 0, "INDEX");
    const int32_t left = LeftPage();
    if (type_ == 1) {
        AsciiFont::DrawText(painter, 56, baseline_ + 30, TitleFont, 0, CircleName(left));
        AsciiFont::DrawText(painter, 223, baseline_ + 30, TitleFont, 0, CircleName(left + 1));
    }
    const int32_t last = source_.LastSpellId();
    for (const int32_t circle : {left, left + 1}) {
        if (circle > indexPages_) {
            break;
        }
        const Rect& area = circle == left ? LeftText : RightText;
        // The clip goes on a copy, so the markers drawn through painter are not cut. Those of the
        // right page start at 203, outside its text area, which begins at 223.
        Painter page = painter;
        page.SetClip(area);
        for (int32_t n = 0;; ++n) {
            const int32_t position = NthOfCircle(circle, n);
            if (position < 0) {
                break;
            }
            const int32_t spell = SpellIdAt(position);
            const int32_t y = 46 + n * rowHeight_;
            AsciiFont::DrawTextEllipsis(page, area.left, y + baseline_, ListFont, ListHue,
                                        OrEmpty(source_.SpellName(spell)));
            if (spell != last) {
                continue;
            }
            if (circle == left) {
                DrawGumpArt(painter, Blit_CopyKeyed, 2221, 184, 2);
                DrawGumpArt(painter, Blit_CopyKeyed, 2223, 184, y + 6);
            } else {
                DrawGumpArt(painter, Blit_CopyKeyed, 2224, 203, y + 6);
                DrawGumpArt(painter, Blit_CopyKeyed, 2222, 203, 3);
            }
        }
    }
    if (type_ == 3) {
        AsciiFont::DrawText(painter, 56, 170, TitleFont, 0, "Tithing Points");
        // Read at drawing time, so a changed value appears only after the next RenderPage.
        const std::string available = "Available: " + std::to_string(ThePlayState().versionFourWord);
        AsciiFont::DrawText(painter, 56, rowHeight_ + 172, TitleFont, 0, available.c_str());
    }
}

void SpellbookGump::RenderSpellPage(Painter& painter, int32_t spell, bool left) {
    const Rect& area = left ? LeftText : RightText;
    const int32_t x0 = area.left;
    const int32_t icon = source_.SpellPageIcon(spell);
    int32_t iconWidth = 0, iconHeight = 0;
    GetGumpArtSize(icon, &iconWidth, &iconHeight);
    // Adds a gap of 4 beside the icon, and the text starts 2 further on: an icon 44 wide on the
    // left page puts it at 56 + 48 + 2 = 106.
    iconWidth += 4;
    if (spell == source_.LastSpellId()) {
        if (left) {
            DrawGumpArt(painter, Blit_CopyKeyed, 2221, 184, 2);
            DrawGumpArt(painter, Blit_CopyKeyed, 2223, 184, 40);
        } else {
            DrawGumpArt(painter, Blit_CopyKeyed, 2222, 200, 3);
            DrawGumpArt(painter, Blit_CopyKeyed, 2224, 203, 40);
        }
    }
    const std::string name = OrEmpty(source_.SpellName(spell));
    const char* circleName = CircleName(source_.SpellCircle(spell));
    int32_t circleWidth = 0;
    AsciiFont::MeasureText(ListFont, circleName, &circleWidth, nullptr, nullptr);
    int32_t cornerWidth = 0, cornerHeight = 0;
    GetGumpArtSize(LeftCornerArt, &cornerWidth, &cornerHeight);
    // Centres by the circle name's width, but not left of the page-turning corner, which is drawn
    // at x 50. On the left page, a name 79 wide starts at 56 + (139 - 79) / 2 = 86 if the corner
    // is at most 36 wide.
    const int32_t centred =
        std::max(area.left + (area.right - area.left - circleWidth) / 2, cornerWidth + 50);
    Painter page = painter;
    page.SetClip(area);
    if (type_ == 1) {
        AsciiFont::DrawText(page, centred, area.top + baseline_, TitleFont, 0, circleName);
        const int32_t nameHeight =
            DrawWrapped(page, x0 + iconWidth + 2, 34, TitleFont, 0, name, area.right - (x0 + iconWidth + 2));
        // The runes go below the name's measured height, so a name that wraps to two lines pushes
        // them down.
        const std::string runes = MageryRuneLetters(source_, spell);
        AsciiFont::DrawText(page, x0 + iconWidth + 2, 38 + nameHeight, RuneFont, ListHue, runes.c_str());
    } else {
        DrawWrapped(page, centred, 6, TitleFont, 0, name, area.right - centred);
        AsciiFont::DrawText(page, x0 + iconWidth + 2, 38, TitleFont, ListHue,
                            OrEmpty(source_.SpellWords(spell)));
    }
    if (source_.SpellIconFlag(spell)) {
        // The hue is set on painter, while the remaining text is drawn through page, the copy made
        // earlier.
        painter.SetHue(FlaggedIconHue - 1);
        DrawGumpArt(painter, Blit_HueKeyed, icon, x0, 40);
    } else {
        DrawGumpArt(painter, Blit_CopyKeyed, icon, x0, 40);
    }
    if (type_ != 3 && type_ != 5 && type_ != 6) {
        int32_t dividerWidth = 0, dividerHeight = 0;
        GetGumpArtSize(DividerArt, &dividerWidth, &dividerHeight);
        // Repeats the divider across the page: at 50 wide, the left page gets pieces at 56, 106
        // and 156. The width test stops the loop from running forever when the art has no width.
        for (int32_t x = x0; dividerWidth > 0 && x < area.right - 10; x += dividerWidth) {
            DrawGumpArt(page, Blit_CopyKeyed, DividerArt, x, iconHeight + 44);
        }
        AsciiFont::DrawText(page, x0, area.top + baseline_ + iconHeight + 38, TitleFont, 0, "Reagents:");
        std::string_view reagents = OrEmpty(source_.SpellReagents(spell));
        int32_t y = area.top + baseline_ + iconHeight + 54;
        while (!reagents.empty()) {
            // Either character ends a line. A CR LF pair therefore leaves an empty piece between
            // the two, which is skipped below without moving y.
            const size_t end = reagents.find_first_of("\r\n");
            std::string line(reagents.substr(0, end));
            reagents = end == std::string_view::npos ? std::string_view{} : reagents.substr(end + 1);
            if (line.empty()) {
                continue;
            }
            if (line.front() == ' ') {
                line.erase(0, 1);
            }
            AsciiFont::DrawText(page, x0, y, ListFont, ListHue, line.c_str());
            y += 14;
        }
    }
    if (type_ == 3) {
        const std::string tithing = "Tithing Cost:  " + std::to_string(source_.SpellTithingCost(spell));
        AsciiFont::DrawText(page, x0, 164, TitleFont, 0, tithing.c_str());
    }
    if (type_ != 1) {
        const std::string mana = "Mana Cost:  " + std::to_string(source_.SpellManaCost(spell));
        const std::string skill = "Min. Skill:  " + std::to_string(source_.SpellMinSkill(spell));
        AsciiFont::DrawText(page, x0, 178, TitleFont, 0, mana.c_str());
        AsciiFont::DrawText(page, x0, 192, TitleFont, 0, skill.c_str());
    }
}

// Repaints the whole spread from the book's present state. It can be called at any time and does
// nothing while there is no layer picture.
void SpellbookGump::RenderPage() {
    Image16* picture = LayerPicture(0);
    if (picture == nullptr) {
        return;
    }
    // The server may have changed the spell list since the last drawing, and the corner test below
    // needs the current count.
    SetPageCount(static_cast<uint16_t>(indexPages_ + SpellCount()));
    // Cleared first because keyed drawing leaves transparent pixels alone, and the previous spread
    // would show through them.
    std::fill(picture->pixels.begin(), picture->pixels.end(), 0);
    Painter painter(picture->View());
    DrawGumpArt(painter, Blit_CopyKeyed, bookArt_, 0, 0);
    const int32_t left = LeftPage();
    if (left > 1) {
        DrawGumpArt(painter, Blit_CopyKeyed, LeftCornerArt, 50, 8);
    }
    // The corner appears only if a page follows this spread. With 8 index pages and 3 spells there
    // are 11 pages: left page 9 shows it, left page 11 does not.
    if (left + 1 < PageCount()) {
        DrawGumpArt(painter, Blit_CopyKeyed, RightCornerArt, 321, 8);
    }
    if (type_ == 1) {
        for (size_t tab = 0; tab < TabDrawX.size(); ++tab) {
            DrawGumpArt(painter, Blit_CopyKeyed, TabArt + static_cast<int32_t>(tab), TabDrawX[tab], TabY);
        }
    }
    if (left <= indexPages_) {
        RenderIndexSpread(painter);
        return;
    }
    // Position of the left page's spell: with 8 index pages, left page 9 gives 0, so pages 9 and
    // 10 show the first two spells.
    const int32_t first = left - indexPages_ - 1;
    RenderSpellPage(painter, SpellIdAt(first), true);
    if (first + 1 < SpellCount()) {
        RenderSpellPage(painter, SpellIdAt(first + 1), false);
    }
}

void SpellbookGump::TurnTo(int32_t leftPage, bool sound) {
    // Raised to 1 before the cast, since a negative page would wrap to a large 16-bit number.
    SetLeftPage(static_cast<uint16_t>(std::max(leftPage, 1)));
    RenderPage();
    if (sound) {
        CallHook(&SoundRequests::playSound, PageSound, 0, 0, 0, 0, 0);
    }
}

void SpellbookGump::NextPage() {
    if (LeftPage() + 1 < PageCount()) {
        // Steps of 2 keep the left page odd.
        TurnTo(LeftPage() + 2, true);
    }
}

void SpellbookGump::PrevPage() {
    if (LeftPage() >= 2) {
        TurnTo(LeftPage() - 2, true);
    }
}

// Maps a point on an index spread to a position in the book, or -1 for a blank row, the space
// between the pages or a spell page.
int32_t SpellbookGump::IndexEntryAtPoint(int32_t x, int32_t y) const {
    const int32_t left = LeftPage();
    if (left > indexPages_ || y <= 9 || y > 194 || y < 48) {
        return -1;
    }
    int32_t circle = 0;
    if (x >= 56 && x <= 195) {
        circle = left;
    } else if (x >= 223 && x <= 352) {
        circle = left + 1;
    } else {
        return -1;
    }
    // The checks above make y at least 48, so the row is not negative. With rows 12 high, y 75
    // gives 27 / 12 = 2, the third row.
    return NthOfCircle(circle, (y - 48) / rowHeight_);
}

// Returns the spell under a point, or 0. Dragging and tooltips pass iconsOnly, so index rows
// answer only to double clicks here.
int32_t SpellbookGump::SpellAtPoint(int32_t x, int32_t y, bool iconsOnly) const {
    const int32_t left = LeftPage();
    if (left > indexPages_) {
        const int32_t first = left - indexPages_ - 1;
        const int32_t art = IconArtOfType(type_);
        if (InsideArt(art, 56, 40, x, y)) {
            return SpellIdAt(first);
        }
        if (InsideArt(art, 223, 40, x, y)) {
            // On a last spread with one spell this position is past the end, and SpellIdAt answers
            // 0.
            return SpellIdAt(first + 1);
        }
        return 0;
    }
    if (iconsOnly) {
        return 0;
    }
    const int32_t entry = IndexEntryAtPoint(x, y);
    return entry >= 0 ? SpellIdAt(entry) : 0;
}

// The areas are tried in a fixed order and the first hit wins: tabs, corners, then index rows.
void SpellbookGump::OnPageClick(int32_t x, int32_t y) {
    if (type_ == 1) {
        int32_t tabWidth = 0, tabHeight = 0;
        GetGumpArtSize(TabArt, &tabWidth, &tabHeight);
        if (y >= TabY && y < TabY + tabHeight) {
            for (size_t tab = 0; tab < TabHitX.size(); ++tab) {
                if (x > TabHitX[tab] && x <= TabHitX[tab] + tabWidth) {
                    TurnTo(MadeOdd(static_cast<int32_t>(tab) + 1), true);
                    return;
                }
            }
        }
    }
    if (InsideArt(LeftCornerArt, 50, 8, x, y)) {
        // The corner reacts even where it is not drawn; PrevPage and NextPage check the limits
        // themselves.
        PrevPage();
        return;
    }
    if (InsideArt(RightCornerArt, 321, 8, x, y)) {
        NextPage();
        return;
    }
    if (const int32_t entry = IndexEntryAtPoint(x, y); entry >= 0) {
        // Opens the spread with that spell's page: with 8 index pages, entries 4 and 5 are on
        // pages 13 and 14, and both give left page 13.
        TurnTo(MadeOdd(indexPages_ + entry + 1), true);
    }
}

// A minimised book is only restored, since the page positions below apply to the open picture. The
// corners jump to the first or last spread, and a spell is cast.
void SpellbookGump::OnPageDoubleClick(int32_t x, int32_t y) {
    if (IsMinimised()) {
        Restore();
        return;
    }
    if (LeftPage() > 1 && InsideArt(LeftCornerArt, 50, 8, x, y)) {
        TurnTo(1, true);
        return;
    }
    if (InsideArt(RightCornerArt, 321, 8, x, y)) {
        // The last spread: 11 or 12 pages both give left page 11.
        TurnTo(MadeOdd(PageCount()), true);
        return;
    }
    if (const int32_t spell = SpellAtPoint(x, y, false); spell != 0) {
        source_.CastSpell(spell);
        Minimize();
        // Drawn again after the cast because the markers follow the last remembered spell, which a
        // cast can change.
        RenderPage();
    }
}

void SpellbookGump::Draw(Painter& painter) {
    GumpSlots::DrawTwoPictureWindow(*this, painter);
}

bool SpellbookGump::HitTest(int32_t x, int32_t y) const {
    return HitTestPixels(x, y);
}

void SpellbookGump::OnLButtonDown(int32_t x, int32_t y) {
    // Remembered at the press, so a drag carries the spell where it began and not the one under
    // the pointer later. A value of 0 leaves the drag to the base class.
    draggedSpell_ = IsMinimised() ? 0 : SpellAtPoint(x, y, true);
    BookGump::OnLButtonDown(x, y);
}

void SpellbookGump::OnMouseDrag(int32_t x, int32_t y) {
    GumpClickState& click = Click();
    if (draggedSpell_ == 0 || !click.pressed) {
        BookGump::OnMouseDrag(x, y);
        return;
    }
    // Movement of up to 4 pixels on both axes still counts as a click; 5 on either axis starts the
    // drag.
    if (std::abs(x - click.pressX) <= 4 && std::abs(y - click.pressY) < 5) {
        return;
    }
    // Copied because the member is cleared next, which stops the same press from producing a
    // second icon, while the lambdas still need the id.
    const int32_t spell = draggedSpell_;
    draggedSpell_ = 0;
    ForgetPress();
    DragIconOutOf<SpellIconGump>(
        *this, x, y, [spell](const SpellIconGump& icon) { return icon.Spell() == spell; },
        [spell](int32_t iconX, int32_t iconY) { return new SpellIconGump(iconX, iconY, spell); });
}

WideString SpellbookGump::GetTooltipText(int32_t x, int32_t y) {
    // Converted in copies to window coordinates, which the page layout uses. A spell icon's
    // tooltip takes precedence over the window's own.
    int32_t localX = x, localY = y;
    ScreenToLocal(localX, localY);
    if (const int32_t spell = SpellAtPoint(localX, localY, true); spell != 0) {
        return GetGumpArtTooltip(source_.SpellTooltip(spell));
    }
    if (TooltipId() != NoTooltipId) {
        return GetGumpArtTooltip(TooltipId());
    }
    return {};
}

void OpenSpellbookGump(DynamicObject* book) {
    // Passing -1 centres the window in the constructor, so PlaceBelowMenuBar has to come
    // afterwards to adjust that position.
    auto* window = new SpellbookGump(-1, -1, book, GameSpellbookSource());
    window->Link(nullptr);
    PlaceBelowMenuBar(*window);
}

// Gives 0 for a window of another sort, so the result can be compared directly with a book kind.
int32_t SpellbookWindowType(const Gump* window) {
    const auto* book = gump_cast<SpellbookGump>(window);
    return book != nullptr ? book->GetBookType() : 0;
}

// Repaints without turning pages, so each book stays at the spread its reader has open.
void RedrawSpellbookWindowsOfType(int32_t bookType) {
    for (Gump* gump : GumpsFrontToBack()) {
        if (auto* book = gump_cast<SpellbookGump>(gump); book != nullptr && book->GetBookType() == bookType) {
            book->RenderPage();
        }
    }
}
