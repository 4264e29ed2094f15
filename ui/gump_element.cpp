/*
 * Draws the elements of a generic gump into the picture of its layer 0 and turns mouse and key
 * input into changes of their state. Draw paints one element and then walks its children; text and
 * item art go through the gump's scratch picture first, where pixel value 0 means transparent.
 * HitTest finds the element under a point, OnMouseDown notes it as the pressed one, and OnMouseUp
 * carries out the click. The input handlers do not paint: they change state or text and ask the
 * gump to rebuild its page.
 */
#include "ui/generic_gump.h"

#include "gfx/painter.h"
#include "gfx/pixel_layout.h"
#include "gfx/rle_image.h"
#include "gfx/span_painters.h"
#include "resources/art_entries.h"
#include "resources/gump_art.h"
#include "resources/hue_table.h"
#include "resources/text_drawing.h"
#include "resources/unicode_font.h"
#include "ui/generic_gump_parts.h"
#include "ui/glyph_outline.h"
#include "ui/gump_art_drawing.h"
#include "ui/gump_manager.h"
#include "ui/key_codes.h"

#include <string>

using namespace generic_gump_parts;

namespace {

constexpr int32_t TextHueColour = 30;
// Written without conversion, which holds because DrawTextElement calls DrawFramedTip only for an
// Rgb555 surface.
constexpr uint16_t TipBorder555 = 0x7FC0;

uint16_t ScreenColour(uint16_t colour, const Image16& surface) {
    return surface.layout == PixelLayout::Rgb565 ? Convert555To565(colour) : colour;
}

// The part of a width x height block at (x, y) that lies in the picture.
Rect PartInPicture(const Image16& picture, int32_t x, int32_t y, int32_t width, int32_t height) {
    return Intersect({x, y, x + width, y + height}, {0, 0, picture.width, picture.height});
}

// Rows lie the width apart with no padding; y is not checked, so callers clip first.
uint16_t* PixelRow(Image16& picture, int32_t y) {
    return picture.pixels.data() + static_cast<size_t>(y) * picture.width;
}

// The non-zero pixels of an area of the scratch picture onto the surface, the scratch's corner at
// (x, y).
void CopyOpaque(const Image16& scratch, const Rect& area, Image16& surface, int32_t x, int32_t y) {
    // Cutting to the scratch before moving to surface coordinates keeps both sides in bounds. With
    // x = -5 the target starts at column 0 and the source at column 5.
    const Rect target = Intersect(Intersect(area, {0, 0, scratch.width, scratch.height}).Translated(x, y),
                                  {0, 0, surface.width, surface.height});
    if (target.IsEmpty()) {
        return;
    }
    CopyOpaqueRows(target.Height(), target.Width(), PixelRow(surface, target.top) + target.left,
                   scratch.pixels.data() + static_cast<size_t>(target.top - y) * scratch.width +
                       static_cast<size_t>(target.left - x),
                   surface.width, scratch.width);
}

// Clears every other pixel of the rectangle, its corner among them.
void ClearCheckered(Image16& surface, int32_t x, int32_t y, int32_t width, int32_t height) {
    const Rect part = PartInPicture(surface, x, y, width, height);
    for (int32_t row = part.top; row < part.bottom; ++row) {
        uint16_t* pixels = PixelRow(surface, row);
        // The parity counts from the block's own corner, not the clipped one, so clipping does not
        // shift the pattern. With x = -3 and row = y, part.left 0 gives a start at column 1, which
        // is 4 from the corner.
        for (int32_t column = part.left + ((part.left - x + row - y) & 1); column < part.right; column += 2) {
            pixels[column] = 0;
        }
    }
}

// A tooltip: a border, the text, and the surface darkened under the rest.
void DrawFramedTip(const GumpElement& element, const Image16& scratch, Image16& surface) {
    const Rect part = PartInPicture(surface, element.x, element.y, element.width, element.height);
    for (int32_t ty = part.top; ty < part.bottom; ++ty) {
        // Positions are turned back into element coordinates, so a tip cut by the picture's edge
        // loses that border instead of gaining one at the cut. The scratch must be at least as
        // large as the element.
        const int32_t row = ty - element.y;
        const bool borderRow = row == 0 || row == element.height - 1;
        uint16_t* targets = PixelRow(surface, ty);
        for (int32_t tx = part.left; tx < part.right; ++tx) {
            const int32_t column = tx - element.x;
            uint16_t& target = targets[tx];
            const uint16_t pixel =
                scratch.pixels[static_cast<size_t>(row) * scratch.width + static_cast<size_t>(column)];
            if (borderRow || column == 0 || column == element.width - 1) {
                target = TipBorder555;
            } else if (pixel != 0) {
                target = pixel;
            } else {
                // Halves each channel; the mask drops the low bits of red and green that the shift
                // moves into the next channel, so 0x7FFF becomes 0x3DEF.
                target = static_cast<uint16_t>((target >> 1) & 0x7DEF);
            }
        }
    }
}

// The text an element shows: cut with "..." for cropped text, with the caret mark for an entry.
std::u16string ShownText(const GumpElement& element) {
    if (element.kind == GumpElementKind::TextEntry && element.state) {
        return element.text + u"_";
    }
    if (element.kind != GumpElementKind::CroppedText) {
        return element.text;
    }
    if (UnicodeTextWidth(element.text.c_str()) <= element.width) {
        return element.text;
    }
    // When the dots alone fill the width, cut stays 0 and only the dots are shown.
    const int32_t dots = UnicodeTextWidth(u"...");
    size_t cut = 0;
    while (cut < element.text.size() &&
           dots + UnicodeTextWidthN(static_cast<int32_t>(cut), element.text.c_str()) < element.width) {
        ++cut;
    }
    return element.text.substr(0, cut) + u"...";
}

void DrawTextElement(const GumpElement& element, Image16& surface, GenericGump& gump) {
    if (element.width <= 0 || element.height <= 0) {
        return;
    }
    Image16& scratch = gump.ScratchPicture(element.width, element.height, surface.layout);
    uint16_t colour = HueEntryColours(element.hue)[TextHueColour];
    // A ramp that is black there would vanish into the see-through key.
    colour = ScreenColour(colour != 0 ? colour : GlyphOutlineColour, surface);
    const std::u16string text = ShownText(element);
    {
        Painter painter(scratch.View());
        if (element.kind == GumpElementKind::CroppedText) {
            // Starting at (1, 1) leaves a free pixel on the left and above for the outline.
            DrawUnicodeText(painter, text.c_str(), 1, 1, colour);
        } else {
            DrawUnicodeTextWrappedStyled(painter, element.width, text.c_str(), 1, 1, colour, false);
        }
    }
    // Only the glyphs and their ring can differ from the empty scratch.
    const Rect ink = InkArea(scratch);
    const Rect ringed{ink.left - 1, ink.top - 1, ink.right + 1, ink.bottom + 1};
    OutlineGlyphs(scratch, ink);
    // A tip is drawn even without ink, since its border and darkening do not depend on glyphs; in
    // another layout a framed text is copied like a plain one.
    if (element.framed && surface.layout == PixelLayout::Rgb555) {
        DrawFramedTip(element, scratch, surface);
    } else if (!ink.IsEmpty()) {
        CopyOpaque(scratch, ringed, surface, element.x, element.y);
    }
}

} // namespace

// Without a layer picture the element itself is skipped, but its children are still visited.
void GumpElement::Draw(GenericGump& gump) {
    Image16* surface = gump.LayerPicture(0);
    if (surface != nullptr) {
        switch (kind) {
        case GumpElementKind::Picture:
        case GumpElementKind::Button:
        case GumpElementKind::CheckBox:
        case GumpElementKind::Radio: {
            Painter painter(surface->View());
            const int32_t shown = state ? secondArt : art;
            if (hue != 0) {
                // Hue 0 means unhued, so element hues are one higher than the number SetHue takes.
                painter.SetHue(hue - 1);
                DrawGumpArt(painter, Blit_HueKeyed, shown, x, y);
            } else {
                DrawGumpArt(painter, Blit_CopyKeyed, shown, x, y);
            }
            break;
        }
        case GumpElementKind::ItemArt: {
            int32_t shownArt = art;
            int32_t shownHue = hue;
            // If the conversion returns false, whatever it wrote to the hue is discarded, while
            // the art number stays as the call left it.
            if (!ConvertItemArt(shownArt, &shownHue)) {
                shownHue = hue;
            }
            const RleImage* image = GetArtEntry(shownArt + ItemArtBase);
            if (image == nullptr || width <= 0 || height <= 0) {
                break;
            }
            Image16& scratch = gump.ScratchPicture(width, height, surface->layout);
            Painter painter(scratch.View());
            if (shownHue != 0) {
                painter.SetHue(shownHue - 1);
                painter.DrawRle(Blit_HueAll, image, 0, 0);
            } else {
                painter.DrawRle(Blit_Copy, image, 0, 0);
            }
            // Going through the scratch cuts the art to the element's width and height.
            CopyOpaque(scratch, {0, 0, width, height}, *surface, x, y);
            break;
        }
        case GumpElementKind::Frame: {
            if (width <= 0 || height <= 0) {
                break;
            }
            // Every piece is keyed, so the frame goes straight onto the surface.
            DrawNinePieceFrame(x, y, width, height, art, *surface, true);
            break;
        }
        case GumpElementKind::Text:
        case GumpElementKind::TextEntry:
        case GumpElementKind::CroppedText:
            DrawTextElement(*this, *surface, gump);
            break;
        case GumpElementKind::CheckerTrans:
            ClearCheckered(*surface, x, y, width, height);
            break;
        case GumpElementKind::TiledPicture:
            TileArtInRect(x, y, width, height, art, *surface, false);
            break;
        case GumpElementKind::Group:
        case GumpElementKind::Html:
            break;
        }
    }
    // Copying the pointers keeps the loop valid if drawing a child changes the list; the elements
    // themselves must outlive the loop.
    std::vector<GumpElement*> snapshot;
    snapshot.reserve(children.size());
    for (const auto& child : children) {
        snapshot.push_back(child.get());
    }
    for (GumpElement* child : snapshot) {
        if (ShowsChild(*child)) {
            gump.DrawElement(*child);
        } else {
            HideViews(*child);
        }
    }
}

// Later children are drawn after earlier ones, so the last hit wins: with children 0 and 3 both
// under the point, 3 is returned. Children are tried even outside this element's bounds, and a
// group never answers for itself.
GumpElement* GumpElement::HitTest(int32_t px, int32_t py) {
    GumpElement* hit = nullptr;
    for (const auto& child : children) {
        if (ShowsChild(*child)) {
            if (GumpElement* found = child->HitTest(px, py)) {
                hit = found;
            }
        }
    }
    if (hit != nullptr) {
        return hit;
    }
    return kind != GumpElementKind::Group && Contains(px, py) ? this : nullptr;
}

// The pair (-1, -1) means no pointer. Going from it to (5, 7) calls OnHoverEnter, moving on to (6,
// 7) calls nothing, and returning to (-1, -1) calls OnHoverLeave. The callbacks run while hoverX
// and hoverY still hold the former position.
void GumpElement::SetHover(int32_t px, int32_t py) {
    if (px != -1 && py != -1 && hoverX == -1 && hoverY == -1) {
        OnHoverEnter(px, py);
    } else if (px == -1 && py == -1 && (hoverX != -1 || hoverY != -1)) {
        OnHoverLeave(-1, -1);
    }
    hoverX = px;
    hoverY = py;
}

bool GumpElement::OnMouseDown(int32_t, int32_t, GenericGump& gump) {
    switch (kind) {
    case GumpElementKind::Button:
        gump.SetPressedElement(this);
        SetState(true, gump);
        break;
    case GumpElementKind::CheckBox:
    case GumpElementKind::Radio:
        gump.SetPressedElement(this);
        break;
    case GumpElementKind::TextEntry:
        // SetKeyboardFocus does nothing for a gump that already has the focus, so clearing first
        // lets a move between two entries of one gump run the focus-lost handling, before this
        // entry is marked active.
        ClearKeyboardFocus();
        SetKeyboardFocus(&gump);
        // Set directly, since SetState would rebuild the page only when the two arts differ, and
        // the caret needs it regardless.
        state = true;
        gump.SetActiveEntry(this);
        gump.RebuildPage();
        break;
    default:
        break;
    }
    return true;
}

// Clicks count only if released inside the element, but a button springs back either way. A false
// result means that a reply was sent and the gump closed.
bool GumpElement::OnMouseUp(int32_t px, int32_t py, GenericGump& gump) {
    gump.SetPressedElement(nullptr);
    const bool inside = Contains(px, py);
    switch (kind) {
    case GumpElementKind::Button:
        if (inside && (flags & GumpButtonReplies) != 0) {
            gump.SendReply(id);
            gump.Close();
            return false;
        }
        if (inside && (flags & GumpButtonSwitchesPage) != 0) {
            // A button inside a parent turns the parent's page; one at the top level turns the
            // gump's.
            const int32_t shown = parent != nullptr ? parent->shownPage : gump.CurrentPage();
            if (shown != value) {
                if (parent != nullptr) {
                    parent->shownPage = value;
                } else {
                    gump.SetCurrentPage(value);
                }
                gump.RebuildPage();
            }
        }
        SetState(false, gump);
        break;
    case GumpElementKind::CheckBox:
        if (inside) {
            SetState(!state, gump);
        }
        break;
    case GumpElementKind::Radio:
        // A radio that is on stays on. Otherwise the radios of the same parent, or of the top
        // level, are switched off first, so this one ends as the only one on; radios in nested
        // groups are untouched.
        if (inside && !state) {
            const auto& siblings = parent != nullptr ? parent->children : gump.Elements();
            for (const auto& sibling : siblings) {
                if (sibling->kind == GumpElementKind::Radio) {
                    sibling->SetState(false, gump);
                }
            }
            SetState(true, gump);
        }
        break;
    default:
        break;
    }
    return true;
}

void GumpElement::SetState(bool on, GenericGump& gump) {
    if (on == state) {
        return;
    }
    state = on;
    // A switch or button whose two arts are one looks the same either way.
    if (art != secondArt) {
        gump.RebuildPage();
    }
}

void GumpElement::OnKey(int key, GenericGump& gump) {
    if (key == KeyBackspace || key == KeyDelete) {
        if (!text.empty()) {
            text.pop_back();
            gump.RebuildPage();
        }
        return;
    }
    // Both keys just give up the focus: the text stays and no reply is sent.
    if (key == KeyEnter || key == KeyEscape) {
        ClearKeyboardFocus();
        return;
    }
    // Tab, the navigation keys and codes that are no character do nothing.
    if (key == KeyTab || key <= 0 || key > 0xFFFF || (key >= 0xE000 && key <= 0xE0FF)) {
        return;
    }
    // The checks above limit key to 1 through 0xFFFF, so the cast loses nothing.
    const auto character = static_cast<char16_t>(key);
    if (UnicodeFontHasGlyph(character) && text.size() < GumpEntryMaxLength) {
        text.push_back(character);
        gump.RebuildPage();
    }
}

// Both the element's box and the view's own test must accept the point, which is first made
// relative to the view: px 55 with the view's left at 40 becomes 15. A closed or hidden view gives
// no hit.
GumpElement* HtmlGumpElement::HitTest(int32_t px, int32_t py) {
    Gump* shown = view.Get();
    if (!Contains(px, py) || shown == nullptr || !shown->IsVisible() ||
        !shown->HitTest(px - shown->Left(), py - shown->Top())) {
        return nullptr;
    }
    return this;
}

void HtmlGumpElement::ShowView(bool shown) {
    if (Gump* target = view.Get()) {
        target->SetVisible(shown);
    }
}
