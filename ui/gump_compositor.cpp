#include "display/display_backend.h"
#include "display/save_buffer.h"
#include "display/screen_buffer.h"
#include "gfx/span_painters.h"
#include "settings/options.h"
#include "ui/gump.h"
#include "ui/gump_list.h"
#include "ui/gump_updates.h"
#include "ui/ring_split.h"
#include "ui/save_under_list.h"
#include "ui/tooltips.h"
#include "ui/view_hooks.h"
#include "ui/window_list_state.h"
#include "ui/windows_hooks.h"

#include <algorithm>

namespace {

void KeepMenuBarInFront() {
    const Weak<Gump>& menuBar = TheWindowList().TheMenuBarGump;
    if (!GetBoolOption(u"DisableMenubar")) {
        if (!menuBar) {
            if (Gump* made = MakeMenuBar()) {
                made->Link(nullptr);
            }
        }
    } else if (Gump* open = menuBar.Get()) {
        open->Close();
    }
    if (Gump* open = menuBar.Get()) {
        open->BringToFront(true);
    }
}

void ComposePiece(const RingPiece& piece) {
    ScreenBufferState& buffer = ScreenBuffer();
    ComposeTarget& target = CurrentComposeTarget();
    target = {buffer.pixels.data(), SaveBuffer().data(), piece.ringBase, buffer.width, buffer.height};
    ShowTooltipIfDue();
    for (Gump* gump = GumpList().back; gump != nullptr && IsValidObject(gump);
         gump = gump->PreviousSibling()) {
        gump->SaveUnder(piece.rect);
    }
    for (Gump* gump = GumpList().back; gump != nullptr && IsValidObject(gump);
         gump = gump->PreviousSibling()) {
        gump->Draw(piece.rect);
    }
    if (Gump* tooltip = TheWindowList().TheTooltipGump.Get()) {
        tooltip->Close();
    }
}

void RestoreSavedPixels() {
    std::vector<SaveUnderEntry>& entries = SaveUnderList();
    const int32_t width = ScreenBuffer().width;
    for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry) {
        const int32_t columns = entry->rect.Width();
        for (int32_t row = 0; row < entry->rect.Height(); ++row) {
            const int64_t offset = static_cast<int64_t>(row) * width;
            std::copy_n(entry->savedPixels + offset, columns, entry->screenPixels + offset);
        }
    }
    entries.clear();
}

} // namespace

std::vector<SaveUnderEntry>& SaveUnderList() {
    return TheWindowList().SaveUnderList;
}

ComposeTarget& CurrentComposeTarget() {
    return TheWindowList().CurrentComposeTarget;
}

void Gump::SaveUnder(const GumpRect& area) {
    const ComposeTarget& target = CurrentComposeTarget();
    if (!visible_ || !target.Exists()) {
        return;
    }
    const GumpRect rect = Intersect(Intersect(ScreenRect(), target.GameArea()), area);
    if (rect.IsEmpty()) {
        return;
    }
    savedUnder_ = true;
    const int64_t first = target.IndexOf(rect.left, rect.top);
    SaveUnderList().push_back({rect, target.screen + first, target.saved + first});
    for (int32_t y = rect.top; y < rect.bottom; ++y) {
        const int64_t index = target.IndexOf(rect.left, y);
        std::copy_n(target.screen + index, rect.Width(), target.saved + index);
    }
}

void Gump::Draw(const GumpRect& area) {
    const ComposeTarget& target = CurrentComposeTarget();
    if (!visible_ || !target.Exists()) {
        return;
    }
    const GumpRect screen = ScreenRect();
    if (const Image16* picture = CurrentPicture(); picture != nullptr && !picture->pixels.empty()) {
        const GumpRect pictureRect{screen.left, screen.top,
                                   screen.left + std::min<int32_t>(width_, picture->width),
                                   screen.top + std::min<int32_t>(height_, picture->height)};
        const GumpRect rect = Intersect(Intersect(pictureRect, target.GameArea()), area);
        const SpanPainter painter = usesTransparency_ ? Blit_CopyKeyed : Blit_Copy;
        for (int32_t y = rect.top; y < rect.bottom && !rect.IsEmpty(); ++y) {
            const uint16_t* source = picture->pixels.data() +
                                     static_cast<size_t>(y - screen.top) * picture->width +
                                     (rect.left - screen.left);
            painter(target.screen + target.IndexOf(rect.left, y), source, rect.Width());
        }
    }
    for (Gump* child = lastChild_; child != nullptr && IsValidObject(child); child = child->previous_) {
        child->Draw(area);
    }
}

void DrawGumps(int left, int top, int right, int bottom, bool present) {
    KeepMenuBarInFront();
    ScreenBufferState& buffer = ScreenBuffer();
    const GumpRect area{left, top, right, bottom};
    if (!area.IsEmpty() && buffer.Exists()) {
        if (SaveBuffer().size() < buffer.pixels.size()) {
            SaveBuffer().resize(buffer.pixels.size(), 0);
        }
        const GumpRect clipped = Intersect(area, {0, 0, buffer.width, buffer.height});
        for (const RingPiece& piece :
             SplitAtRingWrap(clipped, buffer.width, buffer.height, PresentStartOffset())) {
            ComposePiece(piece);
        }
        CurrentComposeTarget() = {};
    }
    if (present) {
        PresentGumpRect(area);
        RestoreSavedPixels();
    }
    FlushClosedGumps();
}

void PresentGumpRect(const GumpRect&) {
    if (TheWindowList().DrawingContextMissing) {
        return;
    }
    TickViewAnimations();
    for (Gump* gump = GumpList().front; gump != nullptr && IsValidObject(gump); gump = gump->NextSibling()) {
        if (gump->IsStatusGump()) {
            RedrawStatusGump(gump, true, true, true, true);
        }
    }
    PresentFrame();
}
