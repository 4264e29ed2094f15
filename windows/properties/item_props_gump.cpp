/*
 * Shows the title and property list of a world object in a window that collapses to a small
 * picture, and decides when it opens, moves and hides. The free functions and the window share one
 * ItemPropsState, which holds the mode, the current and candidate serials, the deadlines and the
 * window handle. In the delayed modes OnHover first arms a deadline, and TickNow or a later hover
 * carries it through to Refresh and Rebuild. HideNow collapses the window again, and SetMode moves
 * everything over to another mode. InstallItemPropsHooks has to run before hide calls, ticks and
 * option changes arrive here.
 */
#include "windows/properties/item_props_gump.h"

#include "core/call_hook.h"
#include "core/hook_tables.h"
#include "core/ticks.h"
#include "display/cursor.h"
#include "display/pointer_input.h"
#include "gfx/painter.h"
#include "gfx/span_painters.h"
#include "platform/display.h"
#include "resources/account_features.h"
#include "resources/gump_art.h"
#include "settings/option_changed.h"
#include "settings/option_rows.h"
#include "settings/option_values.h"
#include "settings/options.h"
#include "settings/preferences.h"
#include "ui/button.h"
#include "ui/desktop_layout.h"
#include "ui/game_window_kinds.h"
#include "ui/gump_art_drawing.h"
#include "ui/html_document.h"
#include "ui/html_view.h"
#include "ui/mouse_capture.h"
#include "view/mobile_looks.h"
#include "windows/properties/item_properties.h"
#include "windows/properties/property_cache.h"
#include "world/mobile.h"
#include "world/object_lookup.h"

#include <algorithm>
#include <cstdlib>

namespace {

// The display mode's option; its row names the modes in the order of their numbers.
const OptionRow& ModeOption() {
    return OptionRowOf(TheOptionValues().itemPropsMode);
}

// The option set to a mode the display does not have yet: by the options window, a macro, a
// preferences file. The display's own changes reach here with the mode already taken.
void FollowModeOption(const OptionChangedNote&) {
    const int32_t mode = ChoiceOf(ModeOption());
    // A negative choice is ignored. The comparison also stops a loop, since SetMode and Collapse
    // take the mode before they set the option. The option already holds the value, so SetMode
    // need not store it.
    if (mode >= 0 && mode != TheItemPropsState().mode) {
        ItemProps::SetMode(mode, false);
    }
}

constexpr uint32_t ObjectPropertiesFlag = 0x20;
constexpr int32_t MeasureWidth = 640;
constexpr int32_t TextPadding = 20;
constexpr int32_t TitleBarHeight = 20;
constexpr int32_t PointerGap = 10;
constexpr int32_t ButtonFromRight = 21;

ItemPropsGump* Window() {
    return TheItemPropsState().window.Get();
}

// Whether a deadline has come, across the wrap of the millisecond counter.
bool Reached(uint32_t now, uint32_t deadline) {
    // The unsigned difference is read as signed: with a deadline of 0xFFFFFFF0 and now at 0x10 it
    // is 32, so the deadline has come. This holds while the two are less than 2^31 ms apart.
    return static_cast<int32_t>(now - deadline) >= 0;
}

// These two modes place the window beside the pointer and draw it without a frame; the other two
// use the saved desktop place.
bool FollowsPointer(int32_t mode) {
    return mode == ItemPropsState::FollowMouse || mode == ItemPropsState::SingleClick;
}

bool MouseButtonHeld() {
    const platform::Display& display = platform::TheDisplay();
    return display.IsKeyDown(platform::vk::LeftButton) || display.IsKeyDown(platform::vk::RightButton);
}

// The time grows with the number of properties, so that a longer list can be read. The sum may
// wrap, which Reached allows for.
uint32_t ShowUntil(uint32_t serial) {
    return CurrentTick() + ItemPropsState::ShowTimePerLine * static_cast<uint32_t>(GetPropertyCount(serial)) +
           ItemPropsState::ShowTime;
}

// Only mobiles are coloured by notoriety. A serial that finds no object, an object of another kind
// and a hue not listed all get 0x7FE0.
uint16_t TitleColour(uint32_t serial) {
    DynamicObject* object = FindObjectBySerial(serial);
    if (object == nullptr || !object->IsMobile()) {
        return 0x7FE0;
    }
    switch (GetNotorietyHue(static_cast<Mobile*>(object))) {
    case 89:
        return 0x03FF;
    case 144:
        return 0x7DE0;
    case 34:
        return 0x5C00;
    case 946:
        return 0x5AD6;
    case 63:
        return 0x03E0;
    default:
        return 0x7FE0;
    }
}

int32_t CollapsedArtOf(int32_t mode) {
    if (mode == ItemPropsState::FollowMouse) {
        return ItemPropertiesIconGump::FollowArt;
    }
    return mode == ItemPropsState::SingleClick ? ItemPropertiesIconGump::ClickArt
                                               : ItemPropsGump::CollapsedArt;
}

Size ArtSize(int32_t art) {
    Size size;
    GetGumpArtSize(art, &size.width, &size.height);
    return size;
}

void Measure(const WideString& text, int32_t& width, int32_t& height) {
    HtmlDocument(std::u16string_view(text.c_str(), static_cast<size_t>(text.Length())), 0, 0x7FFF)
        .Measure(MeasureWidth, &width, &height);
}

// The collapse button's callback; the cast turns the plain Gump pointer into the window and does
// nothing for another kind.
void CollapseWindow(Gump* window) {
    if (auto* props = gump_cast<ItemPropsGump>(window)) {
        props->Collapse();
    }
}

} // namespace

ItemPropsState& TheItemPropsState() {
    return ContextObject<ItemPropsState>();
}

// Either condition is enough. UpdateVisibility hides the window when neither holds.
bool ObjectPropertiesInUse() {
    return (AccountFeatures::CharacterListFlags() & ObjectPropertiesFlag) != 0 ||
           ThePreferenceState().InEditServerMode();
}

ItemPropertiesIconGump::ItemPropertiesIconGump(int32_t x, int32_t y, int32_t art) : IconGump(x, y) {
    SetTypeName("ItemPropertiesIcon gump");
    // The size comes from the art, so the bounds and row stride are set before the picture is
    // created and drawn.
    const Size size = ArtSize(art);
    SetBounds(x, y, size.width, size.height);
    SetRowStride(size.width);
    if (Image16* picture = CreateLayerPicture(0)) {
        Painter painter(picture->View());
        DrawGumpArt(painter, Blit_CopyKeyed, art, 0, 0);
    }
}

void ItemPropertiesIconGump::Activate(int32_t, int32_t) {
    // Mode 3 goes on to 4, which SetMode wraps to 0. SetMode can end by closing this icon through
    // ReturnFromIcon, so nothing of the icon should be used after the call.
    ItemProps::SetMode(TheItemPropsState().mode + 1, true);
}

void ItemPropertiesIconGump::OnRButtonUp(int32_t, int32_t) {
    ReleaseMouseCapture(this);
}

// Layer 0 holds the open window and layer 1 the collapsed picture.
ItemPropsGump::ItemPropsGump(int32_t x, int32_t y) : Gump(x, y, nullptr, 2, StartWidth, StartHeight) {
    AddKind(GumpKind::ItemPropsGump);
    AddKind(GumpKind::KeptByServerClose);
    SetTypeName("new item Prop gump");
    ItemPropsState& state = TheItemPropsState();
    state.currentSerial = 0;
    state.candidateSerial = 0;
    state.hoverPending = false;
    // Registered before the Refresh below, which finds the window through the state.
    state.window = this;
    // Both views start hidden and take no mouse input, so presses over the text reach the window
    // itself.
    auto makeView = [this] {
        auto* view = new HtmlView(this, 0, HtmlNoFrame | HtmlNoScrollBar | HtmlReadOnly, false, true);
        view->SetText(u" ", BodyColour);
        view->SetVisible(false);
        view->SetHitTestDisabled(true);
        return view;
    };
    titleView_ = makeView();
    bodyView_ = makeView();
    auto* button = new Button(StartWidth - ButtonFromRight, 0, ButtonType::Push, 0, CollapseWindow,
                              CollapseButtonArt, CollapseButtonPressedArt, 0);
    button->Link(this);
    button->SetVisible(false);
    button_ = button;
    TakeCollapsedSize();
    // The pair -1, -1 asks for the saved desktop place. The position is read back afterwards, so
    // the layout holds where MoveTo really put the window.
    if (x == -1 && y == -1) {
        DesktopLayoutState& home = TheDesktopLayout();
        MoveTo(home.itemPropsX, home.itemPropsY, true);
        home.itemPropsX = Left();
        home.itemPropsY = Top();
    } else {
        MoveTo(x, y, true);
    }
    // The place of the collapsed window, to which CollapseQuietly returns.
    homeX_ = Left();
    homeY_ = Top();
    RedrawCollapsed();
    if (state.mode == ItemPropsState::AlwaysUp) {
        ItemProps::Refresh(false);
    }
    UpdateVisibility();
}

void ItemPropsGump::TakeCollapsedSize() {
    const Size size = ArtSize(CollapsedArtOf(TheItemPropsState().mode));
    SetBounds(Left(), Top(), size.width, size.height);
}

void ItemPropsGump::RedrawCollapsed() {
    const int32_t art = CollapsedArtOf(TheItemPropsState().mode);
    const Size size = ArtSize(art);
    // At least one pixel each way, so art without a size still asks for a valid picture.
    if (Image16* picture = CreateLayerPicture(1, std::max(size.width, 1), std::max(size.height, 1))) {
        Painter painter(picture->View());
        DrawGumpArt(painter, Blit_CopyKeyed, art, 0, 0);
    }
    // An open window only gets its collapsed picture renewed; its layer and bounds stay as they
    // are.
    if (collapsed_) {
        SetCurrentLayer(1);
        TakeCollapsedSize();
    }
}

void ItemPropsGump::UpdateVisibility() {
    // With the icon option off, the pointer modes hide the collapsed picture but still show the
    // open window.
    const bool hiddenIcon =
        collapsed_ && FollowsPointer(TheItemPropsState().mode) && !TheOptionValues().itemPropsIcon;
    SetVisible(ObjectPropertiesInUse() && !hiddenIcon);
}

void ItemPropsGump::OnClosing() {
    // The icon is linked to no parent, so the window closes it itself.
    if (ItemPropertiesIconGump* icon = icon_.Get()) {
        icon_.Reset();
        icon->Close();
    }
}

// Collapses without touching the mode or the saved desktop place, unlike Collapse.
void ItemPropsGump::CollapseQuietly() {
    // Only an open window goes home; a collapsed one may have been dragged since home was
    // recorded.
    if (!collapsed_) {
        MoveTo(homeX_, homeY_, false);
    }
    // Set before RedrawCollapsed, which switches the layer and bounds only for a collapsed window.
    collapsed_ = true;
    if (HtmlView* view = titleView_.Get()) {
        view->SetVisible(false);
    }
    if (HtmlView* view = bodyView_.Get()) {
        view->SetVisible(false);
    }
    if (Button* button = button_.Get()) {
        button->SetVisible(false);
    }
    RedrawCollapsed();
    UpdateVisibility();
}

// The icon holds the window's place while the window is open at the pointer. It may have been
// moved meanwhile, so the window takes over its position, saves it to the desktop layout and then
// closes it.
void ItemPropsGump::ReturnFromIcon() {
    ItemPropertiesIconGump* icon = icon_.Get();
    if (icon == nullptr) {
        return;
    }
    MoveTo(icon->Left(), icon->Top(), false);
    TheDesktopLayout().itemPropsX = Left();
    TheDesktopLayout().itemPropsY = Top();
    icon_.Reset();
    icon->Close();
}

void ItemPropsGump::Collapse() {
    ItemPropsState& state = TheItemPropsState();
    // A window that is always up cannot stay collapsed, so collapsing it changes to following the
    // mouse. The state takes the mode first, so that FollowModeOption finds nothing to do when the
    // option changes.
    if (state.mode == ItemPropsState::AlwaysUp) {
        state.mode = ItemPropsState::FollowMouse;
        SetChoice(ModeOption(), state.mode);
    }
    CollapseQuietly();
    const DesktopLayoutState& home = TheDesktopLayout();
    MoveTo(home.itemPropsX, home.itemPropsY, true);
    homeX_ = Left();
    homeY_ = Top();
}

// Builds the texts, measures them, sizes the window to fit, then places it and fills the views.
// With keep the size is still worked out again but the position stays.
void ItemPropsGump::Rebuild(bool keep) {
    ItemPropsState& state = TheItemPropsState();
    const int32_t mode = state.mode;
    const bool framed = !FollowsPointer(mode);
    BuildPropertyTitleText(state.currentSerial, title_, true, state.fullTitle);
    // Gives the title bar something to show when no title text could be built.
    if (title_.Length() == 0) {
        title_ = u"...";
    }
    // Without the object the body is a notice. It counts as absent, so the pointer modes show the
    // title alone while the framed modes still show the notice.
    if (FindObjectBySerial(state.currentSerial) == nullptr) {
        body_ = u"No Data";
        bodyPresent_ = false;
    } else {
        BuildPropertyBodyText(state.currentSerial, body_, true, !framed);
        bodyPresent_ = body_.Length() != 0;
    }
    int32_t bodyWidth = 0, bodyHeight = 0, titleWidth = 0, titleHeight = 0;
    if (bodyPresent_ || framed) {
        Measure(body_, bodyWidth, bodyHeight);
    }
    Measure(title_, titleWidth, titleHeight);
    // With a body of 150 by 60 and a title 120 wide, w is 170. The pointer modes then get 170 by
    // 82, the icon mode 178 by 84, and the mode that is always up at least StartWidth + 8 by
    // StartHeight + 24.
    const int32_t w = std::max(bodyWidth, titleWidth) + TextPadding;
    int32_t width = w, height = bodyHeight + 22;
    if (mode == ItemPropsState::AlwaysUp) {
        width = std::max(w, StartWidth) + 8;
        height = std::max(bodyHeight, StartHeight) + 24;
    } else if (mode == ItemPropsState::AtIcon) {
        width = w + 8;
        height = bodyHeight + 24;
    }
    // Made while the window is still collapsed, so the icon appears exactly where the window stood
    // before Place moves it to the pointer.
    if (!framed && TheOptionValues().itemPropsIcon && icon_.Get() == nullptr && collapsed_) {
        auto* icon = new ItemPropertiesIconGump(Left(), Top(), CollapsedArtOf(mode));
        icon->Link(nullptr);
        icon_ = icon;
    }
    // Recorded only when opening; a later rebuild of the open window would otherwise store its
    // place at the pointer as home.
    if (collapsed_) {
        homeX_ = Left();
        homeY_ = Top();
    }
    collapsed_ = false;
    SetCurrentLayer(0);
    // Place clamps to the screen and DrawExpanded paints by these sizes, so the bounds come first.
    SetBounds(Left(), Top(), width, height);
    SetRowStride(width);
    if (!keep) {
        Place(width, height);
    }
    if (HtmlView* view = titleView_.Get()) {
        view->SetRect(4, 4, width - 8, 24);
        view->SetText(std::u16string_view(title_.c_str(), static_cast<size_t>(title_.Length())),
                      TitleColour(state.currentSerial));
        view->SetVisible(true);
    }
    if (HtmlView* view = bodyView_.Get()) {
        // In a pointer mode without a body the height is 22, so 22 - 24 is negative: the view is
        // hidden and its rectangle kept at one pixel high.
        const bool shown = (bodyPresent_ || framed) && height - 24 > 0;
        view->SetRect(4, 20, width - 8, std::max(height - 24, 1));
        view->SetText(std::u16string_view(body_.c_str(), static_cast<size_t>(body_.Length())), BodyColour);
        view->SetVisible(shown);
    }
    if (Button* button = button_.Get()) {
        button->MoveTo(width - ButtonFromRight, 0, false);
        button->SetVisible(mode == ItemPropsState::AlwaysUp);
    }
    DrawExpanded();
    UpdateVisibility();
}

void ItemPropsGump::Place(int32_t width, int32_t height) {
    const int32_t mode = TheItemPropsState().mode;
    if (!FollowsPointer(mode)) {
        const DesktopLayoutState& home = TheDesktopLayout();
        MoveTo(home.itemPropsX, home.itemPropsY, false);
        ClampToScreen();
        return;
    }
    int32_t px = 0, py = 0;
    // Following the mouse uses where the pointer is now; the click mode uses the last press, so
    // later mouse movement does not shift the window.
    if (mode == ItemPropsState::FollowMouse) {
        GetCursorPointerPosition(px, py);
    } else {
        LastPointerPressPosition(px, py);
    }
    // The whole window stays on screen; where an edge would push it over the point, it moves to the
    // other side of the point instead of covering it.
    MoveTo(px - width - PointerGap, py + PointerGap, false);
    ClampToScreen();
    bool moved = false;
    // With the point at x 100 and a width of 170 the wanted left is -80. A screen starting at 0
    // clamps it to 0, which is more than -70, so the window goes to 110, right of the point.
    if (Left() > px - width) {
        MoveTo(px + PointerGap, Top(), false);
        moved = true;
    }
    // With the point at y 590, a height of 82 and a screen 600 high, the wanted top of 600 is
    // clamped to 518, so the window goes up to 508 and ends at the point.
    if (Top() < py + PointerGap) {
        MoveTo(Left(), py - height, false);
        moved = true;
    }
    // Changing sides can push the window past the opposite edge.
    if (moved) {
        ClampToScreen();
    }
}

void ItemPropsGump::DrawExpanded() {
    Image16* picture = CreateLayerPicture(0);
    if (picture == nullptr) {
        return;
    }
    const int32_t width = Width(), height = Height();
    if (FollowsPointer(TheItemPropsState().mode)) {
        TileArtInRect(0, 0, width, TitleBarHeight, BackgroundArt, *picture, false);
        // Without a body only the title strip is painted.
        if (bodyPresent_) {
            TileArtInRect(0, TitleBarHeight, width, height - TitleBarHeight, BackgroundArt, *picture, false);
        }
        return;
    }
    // The frame is 4 wide. At a height of 84 the fill covers 20 to 80 and the bottom edge 80 to
    // 84, between the two side strips.
    TileArtInRect(4, TitleBarHeight, width - 8, height - 24, BackgroundArt, *picture, false);
    TileArtInRect(0, 0, width, TitleBarHeight, EdgeArt, *picture, false);
    TileArtInRect(4, height - 4, width - 8, 4, EdgeArt, *picture, false);
    TileArtInRect(0, TitleBarHeight, 4, height - TitleBarHeight, SideArt, *picture, false);
    TileArtInRect(width - 4, TitleBarHeight, 4, height - TitleBarHeight, SideArt, *picture, false);
}

// The collapsed window takes the mouse only on non-zero pixels of its picture. An open one takes
// it only when always up; in the other modes the mouse passes through to what lies beneath.
bool ItemPropsGump::HitTest(int32_t x, int32_t y) const {
    if (!IsVisible()) {
        return false;
    }
    if (collapsed_) {
        const Image16* icon = LayerPicture(1);
        return icon != nullptr && icon->PixelAt(x, y) != 0;
    }
    return TheItemPropsState().mode == ItemPropsState::AlwaysUp && x >= 0 && y >= 0 && x < Width() &&
           y < Height();
}

void ItemPropsGump::OnLButtonDown(int32_t x, int32_t y) {
    BringToFront(false);
    pressed_ = true;
    pressX_ = x;
    pressY_ = y;
    const uint32_t now = CurrentTick();
    // A second press within the system's double-click time makes a pair; a later one starts a new
    // count.
    if (clickCount_ == 1 &&
        ElapsedTicks(now, firstClickTime_) <= platform::TheDisplay().DoubleClickTimeMs()) {
        clickCount_ = 2;
    } else {
        clickCount_ = 1;
        firstClickTime_ = now;
    }
}

void ItemPropsGump::OnMouseDrag(int32_t x, int32_t y) {
    if (!pressed_) {
        return;
    }
    if (!dragging_ && (std::abs(x - pressX_) > DragThreshold || std::abs(y - pressY_) > DragThreshold)) {
        dragging_ = true;
        // A drag must not count as the first half of a double click.
        clickCount_ = 0;
    }
    if (dragging_) {
        // The coordinates are relative to the window, so moving by the distance from the press
        // point keeps that point under the pointer.
        MoveBy(x - pressX_, y - pressY_, true);
        TheDesktopLayout().itemPropsX = Left();
        TheDesktopLayout().itemPropsY = Top();
    }
}

void ItemPropsGump::OnLButtonUp(int32_t, int32_t) {
    pressed_ = false;
    ReleaseMouseCapture(this);
    if (dragging_) {
        dragging_ = false;
        return;
    }
    // The double click acts on release, once it is clear that the second press was not a drag.
    if (clickCount_ == 2) {
        clickCount_ = 0;
        ItemProps::SetMode(TheItemPropsState().mode + 1, true);
    }
}

void ItemPropsGump::OnRButtonUp(int32_t, int32_t) {
    ReleaseMouseCapture(this);
    if (!collapsed_) {
        Collapse();
    }
}

namespace ItemProps {

void OnHover(uint32_t serial, int32_t fromClick, int32_t fullTitle) {
    ItemPropsState& state = TheItemPropsState();
    state.fullTitle = fullTitle != 0;
    const bool click = fromClick != 0;
    const uint32_t now = CurrentTick();
    // The click mode answers only clicks, and the other modes only hovers.
    if (click != (state.mode == ItemPropsState::SingleClick)) {
        return;
    }
    // The first call for a serial only starts the delay, and another serial starts it anew. A
    // repeated call for the same serial goes on once the deadline has come.
    if (state.mode == ItemPropsState::AtIcon || state.mode == ItemPropsState::FollowMouse) {
        if (!state.hoverPending || serial != state.candidateSerial) {
            state.candidateSerial = serial;
            state.hoverPending = true;
            state.hoverDeadline = now + ItemPropsState::HoverDelay;
            return;
        }
        if (!Reached(now, state.hoverDeadline)) {
            return;
        }
    }
    if (state.mode == ItemPropsState::SingleClick) {
        // The object under the mouse press takes precedence over the serial passed in.
        if (const uint32_t pressed = CallHook(&PointerInput::getMouseDownObjectSerial); pressed != 0) {
            serial = pressed;
        }
        if (IsPropertyListOutdated(serial)) {
            QueuePropertyRequest(serial);
        }
    }
    ItemPropsGump* window = Window();
    // A missing object or a held button stops the opening, except in the mode that is always up
    // while no open window exists. This return leaves hoverPending set, so TickNow tries again.
    if (FindObjectBySerial(serial) == nullptr || MouseButtonHeld()) {
        const bool alwaysUpWithoutWindow =
            state.mode == ItemPropsState::AlwaysUp && (window == nullptr || window->IsCollapsed());
        if (!alwaysUpWithoutWindow) {
            return;
        }
    }
    if (window == nullptr) {
        window = new ItemPropsGump();
        window->Link(nullptr);
    }
    window->BringToFront(false);
    // Set before Refresh, which builds the texts and the show time from this serial.
    state.currentSerial = serial;
    Refresh(false);
    if (state.mode == ItemPropsState::SingleClick) {
        state.hideNotBefore = ShowUntil(serial);
    }
    // Ends the wait; otherwise TickNow would open the window again on every tick.
    state.hoverPending = false;
}

void HideNow() {
    ItemPropsState& state = TheItemPropsState();
    // A waiting hover is dropped even when the window itself has to stay for its remaining show
    // time.
    state.hoverPending = false;
    if (state.mode == ItemPropsState::SingleClick && !Reached(CurrentTick(), state.hideNotBefore)) {
        return;
    }
    ItemPropsGump* window = Window();
    if (window == nullptr) {
        return;
    }
    // A window that is always up stays open here and keeps its serial.
    if (state.mode != ItemPropsState::AlwaysUp && !window->IsCollapsed()) {
        window->CollapseQuietly();
        state.currentSerial = 0;
    }
    window->ReturnFromIcon();
    state.candidateSerial = 0;
}

void TickNow() {
    ItemPropsState& state = TheItemPropsState();
    if (ItemPropsGump* window = Window()) {
        window->UpdateVisibility();
    }
    const uint32_t now = CurrentTick();
    if (state.mode == ItemPropsState::SingleClick) {
        // The click mode has no hover delay; its only timer is the one that hides the window.
        if (Window() != nullptr && !Window()->IsCollapsed() && Reached(now, state.hideNotBefore)) {
            HideNow();
        }
        return;
    }
    if (state.hoverPending && Reached(now, state.hoverDeadline)) {
        // Passing the candidate again gets through the delay check in OnHover, since the serial is
        // unchanged and its deadline has come.
        OnHover(state.candidateSerial, 0, 1);
    }
}

void Refresh(bool keep) {
    ItemPropsState& state = TheItemPropsState();
    // New text starts the show time again, so a list that arrives late can still be read in full.
    if (state.mode == ItemPropsState::SingleClick) {
        state.hideNotBefore = ShowUntil(state.currentSerial);
    }
    ItemPropsGump* window = Window();
    if (window == nullptr || (keep && window->IsCollapsed())) {
        return;
    }
    window->Rebuild(keep);
}

void SetMode(int32_t mode, bool store) {
    ItemPropsState& state = TheItemPropsState();
    // Going past the last mode returns to 0, so callers can simply pass mode + 1. A negative mode
    // also becomes 0.
    state.mode = mode >= 4 || mode < 0 ? 0 : mode;
    if (state.mode == ItemPropsState::SingleClick) {
        DeferQueuedPropertyRequests();
    } else {
        RequeueOutdatedPropertyLists();
    }
    // The state already has the new mode here, so the option's change notice does not call SetMode
    // a second time.
    if (store) {
        SetChoice(ModeOption(), state.mode);
    }
    ItemPropsGump* window = Window();
    // Without a window the mode and the option are still changed; a window made later starts from
    // them.
    if (window == nullptr) {
        return;
    }
    if (state.mode == ItemPropsState::AlwaysUp) {
        // The deadline is now, so nothing is delayed. Should OnHover return early, the pending
        // hover is left for TickNow.
        state.hoverPending = true;
        state.hoverDeadline = CurrentTick();
        state.candidateSerial = state.currentSerial;
        OnHover(state.currentSerial, 0, 1);
    } else if (window->IsCollapsed()) {
        window->RedrawCollapsed();
    } else {
        window->CollapseQuietly();
    }
    // Comes after the collapse, so the icon's position replaces the home position just restored.
    window->ReturnFromIcon();
    if (state.mode == ItemPropsState::AtIcon) {
        state.currentSerial = 0;
    }
    window->UpdateVisibility();
}

} // namespace ItemProps

int32_t ItemPropsDisplayMode() {
    return TheItemPropsState().mode;
}

// Puts the hide and tick functions in the shared hook table and subscribes to the mode option, so
// that a mode set elsewhere reaches the window.
void InstallItemPropsHooks() {
    GameWindowKinds& hooks = TheGameWindowKinds();
    hooks.hideItemProps = ItemProps::HideNow;
    hooks.tickItemProps = ItemProps::TickNow;
    OnOptionChanged(&OptionValues::itemPropsMode, FollowModeOption);
}
