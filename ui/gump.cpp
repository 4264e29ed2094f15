/*
 * Holds windows and their controls in one tree and places, draws, hit-tests and closes them.
 * Siblings form a linked list with the front one first: drawing runs from the back, the search for
 * the gump at a point from the front. Places are relative to the parent, so screen coordinates
 * come from summing up the chain of parents. Close takes a gump and its children out of use at
 * once but leaves the objects in a list of closed gumps. SaveUnder has to run before Draw, while
 * the pixels below are still there.
 */
#include "ui/gump.h"

#include "core/call_hook.h"
#include "display/cursor.h"
#include "display/display_geometry.h"
#include "gfx/bitmap16_view.h"
#include "gfx/painter.h"
#include "gfx/span_painters.h"
#include "resources/gump_art.h"
#include "settings/option_values.h"
#include "settings/options.h"
#include "ui/button.h"
#include "ui/game_window_kinds.h"
#include "ui/gump_hit_test.h"
#include "ui/gump_list.h"
#include "ui/gump_manager.h"
#include "ui/icon_slots.h"
#include "ui/layer_picture_store.h"
#include "ui/menu_bar_clearance.h"
#include "ui/mouse_capture.h"
#include "ui/save_under_list.h"
#include "ui/waiting_gump.h"
#include "ui/window_list_state.h"
#include "world/gump_owner.h"

#include <algorithm>
#include <limits>

namespace {

// Pictures larger than this are refused: sizes may come from art the server names.
constexpr int32_t MaxPictureSide = 4096;

// Only the top-level list is walked. Waiting boxes that name the dying gump as their owner drop
// the pointer, which would otherwise outlive it.
void ForgetAsWaitingOwner(const Gump* dying) {
    for (Gump* gump = GumpList().front; gump != nullptr; gump = gump->NextSibling()) {
        // A box being deleted (this one, or the parent of a child being deleted) is still in the list
        // while its destructors run, but is no longer a box.
        if (gump->IsClosed()) {
            continue;
        }
        if (WaitingGump* box = gump_cast<WaitingGump>(gump); box != nullptr && box->OwnerGump() == dying) {
            box->ForgetOwner();
        }
    }
}

int32_t Saturated(int64_t value) {
    return static_cast<int32_t>(
        std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// The screen place of a gump's top-left corner; wide enough for a chain of parents at any places.
void ScreenOrigin(const Gump& gump, int64_t& x, int64_t& y) {
    // The sums are added to x and y, so the caller starts with zero or with a local point. The
    // game area offset counts once, however many gumps of the chain use it.
    bool usesOffset = false;
    for (const Gump* at = &gump; at != nullptr && IsValidObject(at); at = at->Parent()) {
        x += at->Left();
        y += at->Top();
        usesOffset = usesOffset || at->UsesGameAreaOffset();
    }
    if (usesOffset) {
        x += TheDisplayGeometry().GameAreaOffset.x;
        y += TheDisplayGeometry().GameAreaOffset.y;
    }
}

// Everything a gump and its children may draw on. A control may stand out over its window's edge
// (the menu bar's toggle hangs below the bar), and a window may show a hidden child as it draws (the
// menu bar its buttons): what is drawn there and not put back stays in the buffer, which the world
// view scrolls, and trails across the land.
Rect DrawnArea(const Gump& gump) {
    Rect area = gump.ScreenRect();
    for (const Gump* child = gump.FirstChild(); child != nullptr && IsValidObject(child);
         child = child->NextSibling()) {
        const Rect reach = DrawnArea(*child);
        // An empty area still has coordinates: joined in, one at 0, 0 would stretch the result to
        // the screen's corner.
        if (reach.IsEmpty()) {
            continue;
        }
        area = area.IsEmpty() ? reach
                              : Rect{std::min(area.left, reach.left), std::min(area.top, reach.top),
                                     std::max(area.right, reach.right), std::max(area.bottom, reach.bottom)};
    }
    return area;
}

} // namespace

int32_t BoundedGumpCoordinate(int64_t value) {
    return static_cast<int32_t>(std::clamp<int64_t>(value, -MaxGumpCoordinate, MaxGumpCoordinate));
}

Gump::Gump() = default;

// The stride is the width rounded up to a multiple of 8: 50 becomes 56, and a negative width gives
// 0. The normal and minimised places copy x_ and y_, so those must be declared before them in the
// class.
Gump::Gump(int32_t x, int32_t y, WorldObject* owner, int32_t layerCount, int32_t width, int32_t height)
    : stride_((std::max(BoundedGumpCoordinate(width), 0) + 7) & ~7), width_(BoundedGumpCoordinate(width)),
      height_(BoundedGumpCoordinate(height)), x_(BoundedGumpCoordinate(x)), y_(BoundedGumpCoordinate(y)),
      owner_(owner), layers_(static_cast<size_t>(std::clamp(layerCount, 0, 255))),
      artId_(owner != nullptr && ObjectIsPlayer(owner) ? 0 : NoArtId), normalX_(x_), normalY_(y_),
      minimisedX_(x_), minimisedY_(y_) {}

Gump::~Gump() {
    if (!closed_) {
        RunDeletionEffects(false);
    }
}

void Gump::Close() {
    if (closed_) {
        return;
    }
    // OnClosing comes first, while the gump still has its parent, children and pictures.
    OnClosing();
    RunDeletionEffects(true);
    GumpList().closed.push_back(this);
}

void Gump::RunDeletionEffects(bool deferred) {
    // Set first, so that a Close reached again from the steps below returns at once and
    // ForgetAsWaitingOwner passes over this gump.
    closed_ = true;
    if (holdsIconSlot_) {
        ReleaseIconSlot(iconSlotX_, iconSlotY_);
        holdsIconSlot_ = false;
    }
    GumpListState& list = GumpList();
    // Walks over the gump lists keep their next gump in the list state. When it is this one they
    // are moved on now, because Unlink clears next_.
    if (list.animateWalkNext == this) {
        list.animateWalkNext = next_;
    }
    if (list.closeWalkNext == this) {
        list.closeWalkNext = next_;
    }
    ReleaseMouseCapture(this);
    WindowListState& windows = TheWindowList();
    if (windows.HoveredGump == this) {
        windows.HoveredGump.Reset();
        // The pointer rests on this window no more: the hover label it showed goes with it.
        CallHook(&GameWindowKinds::hideItemProps);
    }
    if (windows.ModalGump == this) {
        windows.ModalGump.Reset();
    }
    if (KeyboardFocusGump() == this) {
        ClearKeyboardFocus();
    }
    ForgetAsWaitingOwner(this);
    if (owner_ != nullptr) {
        DetachGumpFromObject(owner_, this);
    }

    // Children run this same method inside the loop, so the old value is saved and put back;
    // setting false afterwards would lift the suppression of an outer run too early.
    const bool suppressed = windows.SuppressFocusCallbacks;
    windows.SuppressFocusCallbacks = true;
    Gump* const outerWalk = list.closeWalkNext;
    // The next child is kept in closeWalkNext and not in a local: if closing one child closes its
    // next sibling as well, that sibling's own run moves the pointer on. The value of an outer
    // loop is put back afterwards.
    for (Gump* child = firstChild_; child != nullptr; child = list.closeWalkNext) {
        list.closeWalkNext = child->next_;
        if (deferred) {
            child->Close();
        } else {
            delete child;
        }
    }
    list.closeWalkNext = outerWalk;
    windows.SuppressFocusCallbacks = suppressed;

    Unlink();
    for (std::unique_ptr<Image16>& layer : layers_) {
        KeepLayerPicture(std::move(layer));
    }
    layers_.clear();
    if (deferred) {
        LeaveRegistry();
    }
}

// Puts the gump at the front of the parent's children, or of the top-level list when parent is
// null. Unlinking first makes this a move for a gump already in a list.
void Gump::Link(Gump* parent) {
    Unlink();
    GumpListState& list = GumpList();
    Gump*& first = parent != nullptr ? parent->firstChild_ : list.front;
    Gump*& last = parent != nullptr ? parent->lastChild_ : list.back;
    parent_ = parent;
    previous_ = nullptr;
    next_ = first;
    if (first != nullptr) {
        first->previous_ = this;
    }
    first = this;
    if (last == nullptr) {
        last = this;
    }
    linked_ = true;
}

// With C moved in front of B, the list A, B, C becomes A, C, B. A null or unlinked sibling, or the
// gump itself, sends it to the front of the top-level list.
void Gump::LinkInFrontOf(Gump* sibling) {
    if (sibling == nullptr || sibling == this || !sibling->linked_) {
        Link(nullptr);
        return;
    }
    // Done before the sibling's pointers are read, as this gump may be its neighbour. The end of
    // the list needs no change later: the sibling stays behind this gump.
    Unlink();
    Gump* const parent = sibling->parent_;
    Gump*& first = parent != nullptr ? parent->firstChild_ : GumpList().front;
    parent_ = parent;
    previous_ = sibling->previous_;
    next_ = sibling;
    if (previous_ != nullptr) {
        previous_->next_ = this;
    } else {
        first = this;
    }
    sibling->previous_ = this;
    linked_ = true;
}

// Children stay attached to the gump. Its own links are cleared, so a loop over siblings has to
// read next_ before it unlinks one.
void Gump::Unlink() {
    if (!linked_) {
        return;
    }
    GumpListState& list = GumpList();
    Gump*& first = parent_ != nullptr ? parent_->firstChild_ : list.front;
    Gump*& last = parent_ != nullptr ? parent_->lastChild_ : list.back;
    if (previous_ != nullptr) {
        previous_->next_ = next_;
    } else {
        first = next_;
    }
    if (next_ != nullptr) {
        next_->previous_ = previous_;
    } else {
        last = previous_;
    }
    next_ = previous_ = nullptr;
    parent_ = nullptr;
    linked_ = false;
}

void Gump::SetBounds(int32_t x, int32_t y, int32_t width, int32_t height) {
    x_ = BoundedGumpCoordinate(x);
    y_ = BoundedGumpCoordinate(y);
    width_ = BoundedGumpCoordinate(width);
    height_ = BoundedGumpCoordinate(height);
}

void Gump::SetMinimisedSize(int32_t width, int32_t height) {
    minimisedWidth_ = BoundedGumpCoordinate(width);
    minimisedHeight_ = BoundedGumpCoordinate(height);
}

void Gump::SetPictureOrigin(Point origin) {
    pictureOrigin_ = {std::max(BoundedGumpCoordinate(origin.x), 0),
                      std::max(BoundedGumpCoordinate(origin.y), 0)};
}

Image16* Gump::LayerPicture(int32_t layer) const {
    if (layer < 0 || layer >= LayerCount()) {
        return nullptr;
    }
    return layers_[static_cast<size_t>(layer)].get();
}

Image16* Gump::CreateLayerPicture(int32_t layer) {
    return CreateLayerPicture(layer, stride_ > 0 ? stride_ : width_, height_);
}

Image16* Gump::CreateLayerPicture(int32_t layer, int32_t rowLength, int32_t height) {
    // A refused size leaves the old picture in its slot. The upper limit also keeps both sides
    // within the 16 bits they are narrowed to below.
    if (layer < 0 || layer >= LayerCount() || rowLength <= 0 || height <= 0 || rowLength > MaxPictureSide ||
        height > MaxPictureSide) {
        return nullptr;
    }
    auto& slot = layers_[static_cast<size_t>(layer)];
    // Pictures are shown by plain copies, so they hold the screen's layout.
    KeepLayerPicture(std::move(slot));
    slot = MakeLayerPicture(static_cast<uint16_t>(rowLength), static_cast<uint16_t>(height),
                            TheOptionValues().use565 ? PixelLayout::Rgb565 : PixelLayout::Rgb555);
    return slot.get();
}

uint16_t* Gump::GetPixels() {
    Image16* picture = LayerPicture(0);
    return picture != nullptr && !picture->pixels.empty() ? picture->pixels.data() : nullptr;
}

// For a child at 10, 5 in a window at 100, 200 without the game area offset, the local point 3, 4
// becomes 113, 209; ScreenToLocal turns it back.
void Gump::LocalToScreen(int32_t& x, int32_t& y) const {
    int64_t screenX = x, screenY = y;
    ScreenOrigin(*this, screenX, screenY);
    x = Saturated(screenX);
    y = Saturated(screenY);
}

void Gump::ScreenToLocal(int32_t& x, int32_t& y) const {
    int64_t originX = 0, originY = 0;
    ScreenOrigin(*this, originX, originY);
    x = Saturated(x - originX);
    y = Saturated(y - originY);
}

void Gump::SaveUnder(Painter& painter, const Bitmap16View& saveArea) {
    if (!visible_) {
        return;
    }
    const Rect rect = Intersect(DrawnArea(*this), painter.Clip());
    if (rect.IsEmpty()) {
        return;
    }
    savedUnder_ = true;
    const SaveUnderEntry entry{painter.TargetArea(rect), saveArea.Area(painter.ToTarget(rect))};
    CopyPixels(entry.saved, entry.screen);
    SaveUnderList().push_back(entry);
}

void Gump::Draw(Painter& painter) {
    if (!visible_) {
        return;
    }
    if (const Image16* picture = CurrentPicture()) {
        const Rect screen = ScreenRect();
        // Picture rows may be longer than the gump is wide.
        const ConstBitmap16View shown =
            picture->View().Area({0, 0, width_ - pictureOrigin_.x, height_ - pictureOrigin_.y});
        painter.DrawBitmap(usesTransparency_ ? SpanRoutine{Blit_CopyKeyed} : SpanRoutine{Blit_Copy}, shown,
                           Saturated(int64_t{screen.left} + pictureOrigin_.x),
                           Saturated(int64_t{screen.top} + pictureOrigin_.y));
    }
    // From the last child to the first, so that the front one is painted last and ends on top.
    for (Gump* child = lastChild_; child != nullptr && IsValidObject(child); child = child->previous_) {
        child->Draw(painter);
    }
}

Rect Gump::ScreenRect() const {
    int64_t left = 0, top = 0;
    ScreenOrigin(*this, left, top);
    return {Saturated(left), Saturated(top), Saturated(left + width_), Saturated(top + height_)};
}

bool Gump::HitTest(int32_t x, int32_t y) const {
    if (hitTestDisabled_) {
        return false;
    }
    if (artId_ >= 0) {
        int32_t artWidth = 0, artHeight = 0;
        if (!GetGumpArtSize(artId_, &artWidth, &artHeight) || x < 0 || y < 0 || x >= artWidth ||
            y >= artHeight) {
            return false;
        }
        return GetGumpArtPixel(artId_, x, y) != 0;
    }
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        return false;
    }
    if (!usesTransparency_) {
        return true;
    }
    // A gump that draws itself without a picture is hit over its whole rectangle; a picture is read
    // with its own row length.
    const Image16* picture = CurrentPicture();
    return picture == nullptr || picture->PixelAt(x - pictureOrigin_.x, y - pictureOrigin_.y) != 0;
}

bool Gump::HitTestSurface(int32_t x, int32_t y) const {
    // The qualified call uses the base test even when a derived class has its own. Children are
    // then tried in screen terms, so one standing out over the edge counts too.
    if (Gump::HitTest(x, y)) {
        return true;
    }
    int32_t screenX = x, screenY = y;
    LocalToScreen(screenX, screenY);
    for (const Gump* child = firstChild_; child != nullptr && IsValidObject(child); child = child->next_) {
        int32_t childX = screenX, childY = screenY;
        child->ScreenToLocal(childX, childY);
        if (child->visible_ && child->HitTest(childX, childY)) {
            return true;
        }
    }
    return false;
}

// Returns the deepest gump under a local point, this one when no child is hit, and null outside
// its own hit area; children standing out beyond that area are not reached.
Gump* Gump::ChildAtPoint(int32_t x, int32_t y, Gump* excluded) {
    if (!HitTest(x, y)) {
        return nullptr;
    }
    int32_t screenX = x, screenY = y;
    LocalToScreen(screenX, screenY);
    for (Gump* child = firstChild_; child != nullptr; child = child->next_) {
        if (!IsValidObject(child)) {
            return nullptr;
        }
        if (!child->visible_ || child == excluded || (child->page_ != 0 && child->page_ != page_)) {
            continue;
        }
        // A button counts only in the state it is meant for: one with a non-zero state value while
        // minimised, one with 0 while not.
        if (const Button* button = gump_cast<Button>(child);
            button != nullptr && (button->MinimisedStateValue() != 0) != minimised_) {
            continue;
        }
        int32_t childX = screenX, childY = screenY;
        child->ScreenToLocal(childX, childY);
        if (child->HitTest(childX, childY)) {
            return child->ChildAtPoint(childX, childY, excluded);
        }
    }
    return this;
}

void Gump::OnMouseHover(int32_t, int32_t) {
    RestoreDefaultCursor(0);
}

void Gump::OnMouseLeave() {
    SetCursorKind(0);
    CallHook(&GameWindowKinds::hideItemProps);
}

void Gump::Minimize() {
    // A place of 0, 0 means none was given yet. Restore releases the slot but keeps its
    // coordinates, so after a slot elsewhere a later Minimize goes to the place the icon last had.
    if (!holdsIconSlot_ && iconSlotX_ == 0 && iconSlotY_ == 0 && TheOptionValues().autoArrangeMinimized) {
        int32_t slotX = 0, slotY = 0;
        if (AllocateIconSlot(slotX, slotY)) {
            iconSlotX_ = slotX;
            iconSlotY_ = slotY;
            holdsIconSlot_ = true;
        }
        minimisedX_ = iconSlotX_;
        minimisedY_ = iconSlotY_;
    }
    // A window at 300, 200 keeps that place here and takes it back in Restore. A second call while
    // minimised would store the icon's place instead, so the calls have to alternate.
    normalX_ = x_;
    normalY_ = y_;
    minimised_ = true;
    x_ = minimisedX_;
    y_ = minimisedY_;
    // The first icon slot lies under the menu bar's corner button, where the icon could be neither
    // seen nor clicked.
    if (parent_ == nullptr) {
        PlaceBelowMenuBar(*this);
    }
}

void Gump::Restore() {
    // The icon may have been moved, so its present place is stored before x_ and y_ are
    // overwritten.
    minimisedX_ = x_;
    minimisedY_ = y_;
    x_ = normalX_;
    y_ = normalY_;
    minimised_ = false;
    if (holdsIconSlot_) {
        ReleaseIconSlot(iconSlotX_, iconSlotY_);
        holdsIconSlot_ = false;
    }
}

void MinimizeButtonCallback(Gump* parent, int32_t) {
    if (parent == nullptr) {
        return;
    }
    if (Image16* picture = parent->LayerPicture(2)) {
        // Layer 2 is emptied, not removed: zero is the pixel value HitTest lets through.
        std::fill(picture->pixels.begin(), picture->pixels.end(), 0);
    }
    parent->Minimize();
}
