/*
 * Shows the weapon abilities as a book drawn into one picture, with names, icons and weapons taken
 * from an AbilitySource. The left page number decides everything: 1 and 3 are the index spreads,
 * and 5 to 49 hold one ability each. Turning a page changes that number and redraws the picture,
 * while the hit tests work out from the same number and the same coordinates what lies under the
 * pointer. Positions used in drawing and in hit testing therefore have to change together. Presses
 * on the two index icons are followed here so that they can be dragged out; other presses are left
 * to the base book.
 */
#include "windows/books/combat_ability_book_gump.h"
#include "core/call_hook.h"
#include "windows/desktop/icon_drag.h"

#include "display/cursor.h"
#include "display/display_geometry.h"
#include "gfx/span_painters.h"
#include "resources/ascii_font.h"
#include "resources/ascii_text.h"
#include "resources/gump_art.h"
#include "resources/tile_data.h"
#include "ui/button.h"
#include "ui/gump_hit_test.h"
#include "ui/icon_gump.h"
#include "ui/mouse_capture.h"
#include "windows/books/ability_source.h"
#include "windows/books/spell_table.h"
#include "windows/desktop/window_openers.h"
#include "world/sound_requests.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int32_t TitleFont = 6;
constexpr int32_t ListFont = 9;
constexpr int32_t LeftCornerArt = 2235;
constexpr int32_t RightCornerArt = 2236;
constexpr int32_t DividerArt = 2101;
constexpr int32_t LeftRight = 199;
constexpr int32_t RightLeft = 218, RightRight = 361;
constexpr int32_t PrimaryIconY = 105, SecondaryIconY = 150;
constexpr int32_t LastLeftPage = 49;

const char* OrEmpty(const char* text) {
    return text != nullptr ? text : "";
}

bool InsideArt(int32_t art, int32_t left, int32_t top, int32_t x, int32_t y) {
    int32_t width = 0, height = 0;
    GetGumpArtSize(art, &width, &height);
    return x >= left && y >= top && x < left + width && y < top + height;
}

// Lines are spaced by the height of "Aq", so the spacing does not depend on the letters in the
// text. The width is raised to at least 1 because callers subtract an icon's width from the page
// and may end up with zero or less.
void DrawWrapped(Painter& painter, int32_t x, int32_t y, int32_t font, int32_t hue, const std::string& text,
                 int32_t width) {
    int32_t lineHeight = 0;
    AsciiFont::MeasureText(font, "Aq", nullptr, &lineHeight, nullptr);
    for (const AsciiLine& line : WrapAsciiText(font, text, std::max(width, 1), 0)) {
        const std::string part =
            text.substr(static_cast<size_t>(line.start), static_cast<size_t>(line.length));
        AsciiFont::DrawText(painter, x, y, font, hue, part.c_str());
        y += lineHeight;
    }
}

} // namespace

// Zero, negative and too large tile numbers all become "Bare Hands". The search for the terminator
// stops at TileNameLength, so a name that fills its whole field is still read within bounds.
std::string CombatAbilityBookGump::WeaponLine(int weapon) {
    std::string name;
    if (weapon <= 0 || weapon >= TileCount) {
        name = "bare hands";
    } else {
        const StaticTileRecord& tile = StaticTileData[static_cast<size_t>(weapon)];
        name.assign(tile.name, std::find(tile.name, tile.name + TileNameLength, '\0'));
    }
    bool wordStart = true;
    for (char& c : name) {
        if (wordStart) {
            // The cast to unsigned char is needed because toupper is undefined for negative
            // values, which a plain char above 127 can be.
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        }
        wordStart = c == ' ';
    }
    return name;
}

CombatAbilityBookGump::CombatAbilityBookGump(int32_t x, int32_t y, const AbilitySource& source)
    : BookGump(x, y, 0, 0, nullptr), source_(source) {
    AddKind(GumpKind::CombatAbilityBookGump);
    SetTypeName("combat ability book gump");
    int32_t width = 0, height = 0, minimisedWidth = 0, minimisedHeight = 0;
    GetGumpArtSize(BookArt, &width, &height);
    GetGumpArtSize(MinimisedArt, &minimisedWidth, &minimisedHeight);
    // With x at -1 the y passed in is ignored too, and both are worked out from the game area.
    if (x == -1) {
        x = TheDisplayGeometry().GameAreaSize.width / 2 - width / 2;
        y = TheDisplayGeometry().GameAreaSize.height / 2 - (height + 20) / 2;
    }
    SetBounds(x, y, width, height + 20);
    // Both pictures share the row stride, so it has to fit the wider one.
    SetRowStride(std::max(width, minimisedWidth));
    SetMinimisedSize(minimisedWidth, minimisedHeight);
    CreateLayerPicture(0);
    GumpSlots::PaintArtLayer(*this, 1, MinimisedArt);
    AsciiFont::MeasureText(ListFont, "Aq", nullptr, &rowHeight_, &baseline_);
    // AbilityAtIndexPoint divides by the row height, so it must never be zero.
    rowHeight_ = std::max(rowHeight_, 1);
    SetPageCount(Pages);
    SetLeftPage(1);
    auto* minimise = new Button(
        3, 100, 21, 118, ButtonType::Push, 0, [](Gump* window) { window->Minimize(); }, 0);
    minimise->Link(this);
    // Rendering needs the layer 0 picture, the font measurements and the left page, so it comes
    // after all of them are set.
    RenderPage();
    CallHook(&SoundRequests::playSound, PageSound, 0, 0, 0, 0, 0);
    Link(nullptr);
}

void CombatAbilityBookGump::RenderPage() {
    Image16* picture = LayerPicture(0);
    if (picture == nullptr) {
        return;
    }
    // The same picture serves every spread, so it is cleared first; otherwise old pixels could
    // stay wherever the new spread draws nothing.
    std::fill(picture->pixels.begin(), picture->pixels.end(), 0);
    Painter painter(picture->View());
    DrawGumpArt(painter, Blit_CopyKeyed, BookArt, 0, 0);
    const int32_t left = LeftPage();
    if (left > 1) {
        DrawGumpArt(painter, Blit_CopyKeyed, LeftCornerArt, 50, 8);
    }
    // Matches the test in NextPage: at left page 49, 49 + 1 is not below 50, so the last spread
    // has no right corner.
    if (left + 1 < Pages) {
        DrawGumpArt(painter, Blit_CopyKeyed, RightCornerArt, 321, 8);
    }
    // The painter is copied for each page so that each copy has its own clip and text cannot run
    // into the other page; the original stays free for the corners and icons.
    Painter leftPage = painter;
    leftPage.SetClip({56, 5, LeftRight, 199});
    Painter rightPage = painter;
    rightPage.SetClip({RightLeft, 5, RightRight, 199});
    if (left <= IndexPages) {
        // Each index spread lists 13 abilities, nine on the left and four on the right. Left page
        // 3 gives (3 - 1) / 2 * 13 = 13, so its list starts at ability 14, and its tenth line,
        // ability 23, is row 0 of the right page.
        const int32_t first = ((left - 1) / 2) * 13;
        AsciiFont::DrawText(painter, 100, baseline_ + 10, TitleFont, 0, "INDEX");
        AsciiFont::DrawText(painter, 262, baseline_ + 10, TitleFont, 0, "INDEX");
        for (int32_t line = 0; line < 13; ++line) {
            const int32_t ability = first + line + 1;
            if (ability > WeaponAbility::AbilityCount) {
                break;
            }
            const bool onLeft = line < 9;
            const int32_t row = onLeft ? line : line - 9;
            AsciiFont::DrawTextEllipsis(onLeft ? leftPage : rightPage, onLeft ? 56 : RightLeft,
                                        41 + baseline_ + row * rowHeight_, ListFont, ListHue,
                                        OrEmpty(source_.Name(ability)));
        }
        int32_t iconWidth = 0, iconHeight = 0;
        GetGumpArtSize(source_.IconArt(1), &iconWidth, &iconHeight);
        DrawGumpArt(painter, Blit_CopyKeyed, source_.PrimaryIconArt(), RightLeft, PrimaryIconY);
        DrawGumpArt(painter, Blit_CopyKeyed, source_.SecondaryIconArt(), RightLeft, SecondaryIconY);
        const int32_t textX = RightLeft + iconWidth + 4;
        DrawWrapped(rightPage, textX, PrimaryIconY, TitleFont, 0, "Primary Ability Icon", RightRight - textX);
        DrawWrapped(rightPage, textX, SecondaryIconY, TitleFont, 0, "Secondary Ability Icon",
                    RightRight - textX);
        return;
    }
    // Left page 5 gives (5 - 4) / 2 + 1 = 1 and 49 gives 45 / 2 + 1 = 23. OnPageClick holds the
    // inverse and OnIdle repeats this formula.
    const int32_t ability = (left - IndexPages) / 2 + 1;
    int32_t firstIconWidth = 0, firstIconHeight = 0;
    GetGumpArtSize(source_.IconArt(1), &firstIconWidth, &firstIconHeight);
    DrawWrapped(leftPage, 62 + firstIconWidth, 29, TitleFont, 0, OrEmpty(source_.Name(ability)),
                LeftRight - (62 + firstIconWidth));
    const int32_t icon = source_.IconArt(ability);
    int32_t iconWidth = 0, iconHeight = 0;
    GetGumpArtSize(icon, &iconWidth, &iconHeight);
    DrawGumpArt(painter, Blit_CopyKeyed, icon, 56, 35);
    int32_t dividerWidth = 0, dividerHeight = 0;
    GetGumpArtSize(DividerArt, &dividerWidth, &dividerHeight);
    Painter divider = painter;
    divider.SetClip({56, 0, 189, Height()});
    // The divider is tiled across the page and the clip cuts the last tile at 189. Without the
    // width test, art of zero width would loop forever.
    for (int32_t x = 56; dividerWidth > 0 && x < 189; x += dividerWidth) {
        DrawGumpArt(divider, Blit_CopyKeyed, DividerArt, x, iconHeight + 39);
    }
    int weapons[WeaponAbility::MaxWeapons] = {};
    // The count is held to the array's size before it is used as a loop bound.
    const int count = std::clamp(source_.WeaponsWith(ability, weapons), 0, WeaponAbility::MaxWeapons);
    for (int i = 1; i <= count; ++i) {
        const std::string line = WeaponLine(weapons[i - 1]);
        // i starts at 1, so six weapons go on the left below the icon and the seventh becomes row
        // 1 of the right page.
        if (i <= 6) {
            AsciiFont::DrawText(leftPage, 56, 85 + i * (rowHeight_ + 2), ListFont, ListHue, line.c_str());
        } else {
            AsciiFont::DrawText(rightPage, RightLeft, 20 + (i - 6) * (rowHeight_ + 2), ListFont, ListHue,
                                line.c_str());
        }
    }
}

void CombatAbilityBookGump::TurnTo(int32_t leftPage, bool sound) {
    // Clamping comes before the narrowing to 16 bits, so a negative page cannot wrap to a large
    // one. Callers here pass only odd numbers, which the spread formulas rely on.
    SetLeftPage(static_cast<uint16_t>(std::clamp(leftPage, 1, LastLeftPage)));
    RenderPage();
    if (sound) {
        CallHook(&SoundRequests::playSound, PageSound, 0, 0, 0, 0, 0);
    }
}

void CombatAbilityBookGump::NextPage() {
    if (LeftPage() + 1 < Pages) {
        TurnTo(LeftPage() + 2, true);
    }
}

void CombatAbilityBookGump::PrevPage() {
    if (LeftPage() >= 2) {
        TurnTo(LeftPage() - 2, true);
    }
}

// Mirrors the index layout of RenderPage. On left page 3, the first right-hand row gives offset 9
// and ability 9 + 13 + 1 = 23; the row below gives 24, which is past the last ability and returns
// 0.
int32_t CombatAbilityBookGump::AbilityAtIndexPoint(int32_t x, int32_t y) const {
    if (LeftPage() > IndexPages || y <= 4 || y >= 200 || y < 43) {
        return 0;
    }
    const int32_t line = (y - 43) / rowHeight_;
    int32_t offset = 0;
    if (x >= 56 && x <= LeftRight && line < 9) {
        offset = line;
    } else if (x >= RightLeft && x <= RightRight && line < 4) {
        offset = line + 9;
    } else {
        return 0;
    }
    const int32_t ability = offset + 13 * ((LeftPage() - 1) / 2) + 1;
    return ability >= 1 && ability <= WeaponAbility::AbilityCount ? ability : 0;
}

int32_t CombatAbilityBookGump::IndexIconAt(int32_t x, int32_t y) const {
    if (LeftPage() > IndexPages) {
        return 0;
    }
    // The art of ability 1 sets the hit area for both icons, whichever abilities are current.
    const int32_t art = source_.IconArt(1);
    if (InsideArt(art, RightLeft, PrimaryIconY, x, y)) {
        return 1;
    }
    if (InsideArt(art, RightLeft, SecondaryIconY, x, y)) {
        return 2;
    }
    return 0;
}

// The corners are tested without regard to the page, since PrevPage and NextPage do nothing at the
// ends. An index entry opens its spread at 2 * ability + 3, so ability 1 goes to page 5 and
// ability 23 to page 49.
void CombatAbilityBookGump::OnPageClick(int32_t x, int32_t y) {
    if (InsideArt(LeftCornerArt, 50, 8, x, y)) {
        PrevPage();
    } else if (InsideArt(RightCornerArt, 321, 8, x, y)) {
        NextPage();
    } else if (const int32_t ability = AbilityAtIndexPoint(x, y); ability != 0) {
        TurnTo(2 * ability + 3, true);
    }
}

// A minimised book shows no page, so a double click only restores it. Otherwise the corners jump
// to the first or last spread, and an index icon selects whichever ability is primary or secondary
// at that moment.
void CombatAbilityBookGump::OnPageDoubleClick(int32_t x, int32_t y) {
    if (IsMinimised()) {
        Restore();
        return;
    }
    if (LeftPage() > 1 && InsideArt(LeftCornerArt, 50, 8, x, y)) {
        TurnTo(1, true);
        return;
    }
    if (InsideArt(RightCornerArt, 321, 8, x, y)) {
        TurnTo(LastLeftPage, true);
        return;
    }
    switch (IndexIconAt(x, y)) {
    case 1:
        source_.Select(source_.CurrentPrimary());
        break;
    case 2:
        source_.Select(source_.CurrentSecondary());
        break;
    default:
        break;
    }
}

void CombatAbilityBookGump::Draw(Painter& painter) {
    GumpSlots::DrawTwoPictureWindow(*this, painter);
}

bool CombatAbilityBookGump::HitTest(int32_t x, int32_t y) const {
    return HitTestPixels(x, y);
}

void CombatAbilityBookGump::OnLButtonDown(int32_t x, int32_t y) {
    // Noted before the base handles the press, so that OnMouseDrag can tell an icon drag from any
    // other. A minimised book shows no icons, hence 0.
    draggedIcon_ = IsMinimised() ? 0 : IndexIconAt(x, y);
    BookGump::OnLButtonDown(x, y);
}

void CombatAbilityBookGump::OnMouseDrag(int32_t x, int32_t y) {
    GumpClickState& click = Click();
    if (draggedIcon_ == 0 || !click.pressed) {
        BookGump::OnMouseDrag(x, y);
        return;
    }
    // The drag starts once the pointer is 5 pixels from the press on either axis. Until then the
    // base does not see the movement either.
    if (std::abs(x - click.pressX) <= 4 && std::abs(y - click.pressY) < 5) {
        return;
    }
    // The choice is copied before draggedIcon_ is cleared. Clearing it and forgetting the press
    // ends this window's part in the gesture, so later movement does not start a second icon drag.
    const bool primary = draggedIcon_ == 1;
    draggedIcon_ = 0;
    ForgetPress();
    DragIconOutOf<AbilityIconGump>(
        *this, x, y, [primary](const AbilityIconGump& icon) { return icon.IsPrimary() == primary; },
        [primary](int32_t iconX, int32_t iconY) {
            return new AbilityIconGump(iconX, iconY, primary ? 1 : 2);
        });
}

void CombatAbilityBookGump::OnIdle() {
    BookGump::OnIdle();
    // Reset on every pass, so a tooltip disappears once the pointer leaves its icon.
    SetTooltipId(NoTooltipId);
    int32_t x = 0, y = 0;
    GetCursorPointerPosition(x, y);
    ScreenToLocal(x, y);
    if (LeftPage() > IndexPages) {
        const int32_t ability = (LeftPage() - IndexPages) / 2 + 1;
        if (InsideArt(source_.IconArt(ability), 56, 35, x, y)) {
            SetTooltipId(source_.TooltipCliloc(ability));
        }
        return;
    }
    switch (IndexIconAt(x, y)) {
    case 1:
        SetTooltipId(source_.NameCliloc(source_.CurrentPrimary()));
        break;
    case 2:
        SetTooltipId(source_.NameCliloc(source_.CurrentSecondary()));
        break;
    default:
        break;
    }
}
