/*
 * Passes input up the parent chain: mouse button and drag points are converted to the parent's
 * coordinates first, and a panel without a parent drops them. Reports from children climb the same
 * way, but only through parents that are panels.
 */
#include "ui/panel.h"

#include "ui/tooltips.h"

namespace {

// The point in the parent's coordinates.
void ToParent(const Gump& panel, int32_t& x, int32_t& y) {
    // Goes by way of the screen and overwrites x and y. The parent must exist, so callers test it
    // first.
    panel.LocalToScreen(x, y);
    panel.Parent()->ScreenToLocal(x, y);
}

bool HasTooltipText(int32_t id) {
    return id != NoTooltipId && id != NoArtId;
}

} // namespace

Panel::Panel() : Gump(0, 0, nullptr, 1, 1, 1) {
    AddKind(GumpKind::Panel);
    SetUsesTransparency(false);
    CreateLayerPicture(0);
}

void Panel::OnLButtonDown(int32_t x, int32_t y) {
    if (Parent() != nullptr) {
        ToParent(*this, x, y);
        Parent()->OnLButtonDown(x, y);
    }
}

void Panel::OnLButtonUp(int32_t x, int32_t y) {
    if (Parent() != nullptr) {
        ToParent(*this, x, y);
        Parent()->OnLButtonUp(x, y);
    }
}

void Panel::OnRButtonUp(int32_t x, int32_t y) {
    if (Parent() != nullptr) {
        ToParent(*this, x, y);
        Parent()->OnRButtonUp(x, y);
    }
}

void Panel::OnMouseDrag(int32_t x, int32_t y) {
    if (Parent() != nullptr) {
        ToParent(*this, x, y);
        Parent()->OnMouseDrag(x, y);
    }
}

void Panel::OnIdle() {
    if (Parent() != nullptr) {
        Parent()->OnIdle();
    }
}

WideString Panel::GetTooltipText(int32_t x, int32_t y) {
    // The panel's own tooltip id comes first, then the parent's answer; the art id counts only for
    // a panel without a parent.
    if (HasTooltipText(TooltipId())) {
        return GetGumpArtTooltip(TooltipId());
    }
    if (Parent() != nullptr) {
        return Parent()->GetTooltipText(x, y);
    }
    return HasTooltipText(ArtId()) ? GetGumpArtTooltip(ArtId()) : WideString();
}

void Panel::OnNotify(const WideString& what, Gump*) {
    // Names this panel, not the original sender, so the parent sees its direct child.
    if (auto* parent = gump_cast<Panel>(Parent())) {
        parent->OnNotify(what, this);
    }
}
