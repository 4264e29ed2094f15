#include "ui/tooltip_gump.h"

#include "display/display_geometry.h"
#include "gfx/painter.h"
#include "gfx/span_painters.h"
#include "resources/gump_art.h"
#include "settings/option_values.h"
#include "ui/html_view.h"
#include "ui/window_list_state.h"

namespace {

constexpr int32_t WrappedTextLimit = 1000;
constexpr int32_t FirstTrialWidth = 65;
constexpr int32_t TrialWidthStep = 16;
constexpr uint32_t TooltipViewStyle = 0x8086;
constexpr int32_t BackgroundArt = 9274;
constexpr int32_t BorderWidth = 6;
constexpr int32_t BorderHeight = 2;
constexpr int32_t ViewInset = 2;

// The background art repeated over the picture through the stipple, which leaves every other pixel
// transparent.
void TileBackground(Image16& picture) {
    int32_t artWidth = 0, artHeight = 0;
    if (!GetGumpArtSize(BackgroundArt, &artWidth, &artHeight) || artWidth <= 0 || artHeight <= 0) {
        return;
    }
    Painter painter(picture.View());
    for (int32_t y = 0; y < picture.height; y += artHeight) {
        for (int32_t x = 0; x < picture.width; x += artWidth) {
            DrawGumpArt(painter, Blit_Stipple, BackgroundArt, x, y);
        }
    }
}

} // namespace

WideString WrapTooltipText(const WideString& text, int32_t tooltipFont) {
    if (text.Length() >= WrappedTextLimit) {
        return text;
    }
    const char16_t* opening = tooltipFont == 0   ? u"<CENTER><BASEFONT SIZE 7>"
                              : tooltipFont == 1 ? u"<CENTER><BASEFONT SIZE 4>"
                                                 : u"<CENTER><BASEFONT SIZE 1>";
    WideString wrapped(opening);
    wrapped += text;
    wrapped += u"</CENTER>";
    return wrapped;
}

TooltipGump::TooltipGump(const WideString& text) : Gump(0, 0, nullptr, 1, 0, 0) {
    AddKind(GumpKind::TooltipGump);
    const WideString shown = WrapTooltipText(text, TheOptionValues().toolTipFont);
    auto* view = new HtmlView(this, 0, TooltipViewStyle, 0, true);
    view->SetText(TextOf(shown), TheOptionValues().toolTipTextColor);

    // The narrowest trial width at least twice as wide as the text is high; bounded by the game area
    // so that a very tall text cannot run on, and a text that lays out to no height stops at once.
    Size size;
    for (int32_t trial = FirstTrialWidth;; trial += TrialWidthStep) {
        size = LayOutHtmlDocument(shown, trial);
        if (size.height <= 0 || trial / size.height >= 2 ||
            trial >= TheDisplayGeometry().GameAreaSize.width) {
            break;
        }
    }
    SetBounds(0, 0, size.width + BorderWidth, size.height + BorderHeight);
    if (Image16* picture = CreateLayerPicture(0)) {
        TileBackground(*picture);
    }
    view->SetRect(ViewInset, ViewInset, Width() - 2 * ViewInset - ViewInset,
                  Height() - 2 * ViewInset - ViewInset);
    Link(nullptr);
    TheWindowList().TheTooltipGump = this;
}
