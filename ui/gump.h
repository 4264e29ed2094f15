#pragma once

#include "core/live_objects.h"
#include "core/wide_string.h"
#include "gfx/bitmap16_view.h"
#include "gfx/geometry.h"
#include "gfx/painter.h"
#include "resources/image16.h"
#include "ui/gump_kinds.h"

#include <cstdint>
#include <memory>
#include <vector>

class WorldObject;
struct ResizePicArts;

inline constexpr int32_t NoTooltipId = -123;
// Every stored position and size lies within this many pixels of zero, far beyond any screen, so that
// the sum or difference of any two of them fits in an int32_t whatever a packet or a file carried.
inline constexpr int32_t MaxGumpCoordinate = 1 << 29;
// The value brought within that bound.
int32_t BoundedGumpCoordinate(int64_t value);
inline constexpr int32_t NoArtId = -1;

// The base of every window and control: a rectangle with its own 16-bit pixel layers, placed
// relative to its parent, holding an ordered list of children (front-most first). Top-level windows
// form the window list. A window is deleted either directly or through Close(), which performs
// every effect of its deletion at once and frees its memory at the next safe point.
class Gump : public LiveObject {
  public:
    Gump();
    Gump(int32_t x, int32_t y, WorldObject* owner, int32_t layerCount, int32_t width, int32_t height);
    ~Gump() override;
    Gump(const Gump&) = delete;
    Gump& operator=(const Gump&) = delete;

    // Deletion from inside an event: unlinks, drops focus, capture and hover, closes the children;
    // the memory goes at the next safe point (FlushClosedGumps).
    void Close();
    bool IsClosed() const { return closed_; }

    const char* GetName() const { return typeName_; }

    // The window tree.
    Gump* Parent() const { return parent_; }
    Gump* NextSibling() const { return next_; }
    Gump* PreviousSibling() const { return previous_; }
    Gump* FirstChild() const { return firstChild_; }
    Gump* LastChild() const { return lastChild_; }
    // Links at the front of the parent's children, or of the window list for none. A linked gump is
    // unlinked first.
    void Link(Gump* parent);
    // Links the window among the sibling's siblings, drawn just over it; at the front of the window
    // list when there is no linked sibling.
    void LinkInFrontOf(Gump* sibling);
    void Unlink();

    // Geometry. x and y are relative to the parent (the client area for a top-level gump).
    int32_t Left() const { return x_; }
    int32_t Top() const { return y_; }
    int32_t Width() const { return width_; }
    int32_t Height() const { return height_; }
    // The size that counts for moving and raising: the minimised size while minimised.
    int32_t ShownWidth() const { return minimised_ ? minimisedWidth_ : width_; }
    int32_t ShownHeight() const { return minimised_ ? minimisedHeight_ : height_; }
    void SetBounds(int32_t x, int32_t y, int32_t width, int32_t height);
    void SetMinimisedSize(int32_t width, int32_t height);
    void LocalToScreen(int32_t& x, int32_t& y) const;
    void ScreenToLocal(int32_t& x, int32_t& y) const;
    Rect ScreenRect() const;
    void MoveBy(int32_t dx, int32_t dy, bool keepOnScreen);
    void MoveTo(int32_t x, int32_t y, bool keepOnScreen);
    void ClampToScreen();
    void ClampToParent();
    void PlaceOutsideGameView();

    // Minimised state and the icon slot it may hold.
    bool IsMinimised() const { return minimised_; }
    void Minimize();
    void Restore();
    bool HoldsIconSlot() const { return holdsIconSlot_; }

    bool IsVisible() const { return visible_; }
    void SetVisible(bool visible) { visible_ = visible; }
    bool IsHitTestDisabled() const { return hitTestDisabled_; }
    void SetHitTestDisabled(bool disabled) { hitTestDisabled_ = disabled; }
    uint8_t Page() const { return page_; }
    void SetPage(uint8_t page) { page_ = page; }
    int32_t ArtId() const { return artId_; }
    void SetArtId(int32_t id) { artId_ = id; }
    int32_t TooltipId() const { return tooltipId_; }
    void SetTooltipId(int32_t id) { tooltipId_ = id; }
    WorldObject* OwnerObject() const { return owner_; }
    void SetOwnerObject(WorldObject* owner) { owner_ = owner; }
    uint32_t OwnerSerial() const { return ownerSerial_; }
    void SetOwnerSerial(uint32_t serial) { ownerSerial_ = serial; }
    bool WasSavedUnder() const { return savedUnder_; }

    // Pixel layers: each holds one picture or none.
    int32_t LayerCount() const { return static_cast<int32_t>(layers_.size()); }
    int32_t CurrentLayer() const { return currentLayer_; }
    void SetCurrentLayer(int32_t layer) { currentLayer_ = layer; }
    int32_t RowStride() const { return stride_; }
    Image16* LayerPicture(int32_t layer) const;
    // A cleared picture of row stride x height for the layer; null for a layer out of range.
    Image16* CreateLayerPicture(int32_t layer);
    // The same at a size of its own, for a layer shown while the window has another size.
    Image16* CreateLayerPicture(int32_t layer, int32_t rowLength, int32_t height);
    // The picture that drawing and hit testing use, when the current layer has one.
    const Image16* CurrentPicture() const { return LayerPicture(currentLayer_); }
    // Where in the window its pictures begin: (0, 0) unless the window keeps only the part of its
    // pictures right of and below a point, when nothing above or left of it is ever drawn.
    Point PictureOrigin() const { return pictureOrigin_; }
    // A nine-piece frame of explicit arts into layer 0's picture (ui/gump_art_drawing.h).
    void DrawResizePic(int32_t x, int32_t y, int32_t width, int32_t height, const ResizePicArts& arts,
                       bool transparent, int32_t hue, int32_t greyHue);

    // Kinds and traits.
    bool Is(GumpKind kind) const { return kinds_.test(static_cast<size_t>(kind)); }
    const GumpKindSet& Kinds() const { return kinds_; }
    bool UsesTransparency() const { return usesTransparency_; }
    virtual bool IsClosedByCloseAll() const { return closedByCloseAll_; }

    // Core operations.
    virtual void BringToFront(bool keepFocus);
    virtual Gump* ChildAtPoint(int32_t x, int32_t y, Gump* excluded);
    virtual uint16_t* GetPixels();
    // Copies the screen pixels under the gump inside the painter's clip into the save area (laid out
    // as the painter's target) and lists them to be put back after the present.
    virtual void SaveUnder(Painter& painter, const Bitmap16View& saveArea);
    // The current picture and then the children, back to front, cut to the painter's clip.
    virtual void Draw(Painter& painter);
    virtual bool HitTest(int32_t x, int32_t y) const;
    // A window whose controls stand out over its edge (the journal's and the skills window's minimise
    // buttons): hit on its picture, or wherever one of its children is hit.
    bool HitTestSurface(int32_t x, int32_t y) const;

    // Input; local coordinates.
    virtual void OnLButtonDown(int32_t, int32_t) {}
    virtual void OnLButtonUp(int32_t, int32_t) {}
    virtual void OnRButtonDown(int32_t, int32_t) {}
    virtual void OnRButtonUp(int32_t, int32_t) {}
    virtual void OnMouseHover(int32_t x, int32_t y);
    virtual void OnMouseLeave();
    virtual void OnMouseDrag(int32_t, int32_t) {}
    virtual void OnIdle() {}
    virtual void OnKey(int) {}
    // Once per frame for every top-level gump.
    virtual void Animate() {}

    // Reports of children.
    virtual void OnScroll(int32_t, int32_t, Gump*) {}
    virtual void OnScrollEnd(int32_t, int32_t, Gump*) {}
    virtual void OnChildChanged(Gump*) {}
    virtual void OnTab() {}
    virtual void OnEnter() {}
    virtual void OnEscape() {}
    virtual void OnChildClicked(Gump*) {}
    virtual void OnChildDoubleClicked(Gump*) {}
    virtual void OnPopupClosed() {}
    virtual bool OnDialogResult(int32_t, int32_t, int32_t) { return true; }
    virtual void OnDropDown(Gump*) {}
    virtual void OnCommand(int32_t) {}

    // Everything else the window list asks.
    virtual void Resize(int32_t, int32_t, int32_t) {}
    virtual WorldObject* ObjectAtPoint(int32_t, int32_t) { return nullptr; }
    // x, y in screen coordinates.
    virtual WideString GetTooltipText(int32_t x, int32_t y);
    virtual bool AcceptsDrop() const { return false; }
    virtual bool UsesGameAreaOffset() const { return false; }
    // A password entry: what is typed while it has the keys is its own and never anyone else's.
    virtual bool KeepsTypingSecret() const { return false; }
    virtual void Collapse() {}
    // The kind-specific part of losing the keyboard focus (ClearKeyboardFocus calls it).
    virtual void OnKeyboardFocusLost() {}

    // Button results that buttons write into their parent.
    int32_t buttonValue = 0;
    int32_t buttonMarker = 0;
    bool IsPaperdollGump() const { return Is(GumpKind::PaperdollGump); }
    bool IsPartyGump() const { return Is(GumpKind::PartyGump); }
    bool IsContextHelpGump() const { return Is(GumpKind::ContextHelpGump); }
    bool IsBarkGump() const { return Is(GumpKind::BarkGump); }
    bool IsDamageNumbersGump() const { return Is(GumpKind::DamageNumbersGump); }
    bool IsDragGump() const { return Is(GumpKind::DragGump); }
    bool IsChatGump() const { return Is(GumpKind::ChatGump); }
    bool IsGmChatGump() const { return Is(GumpKind::GmChatGump); }
    bool IsContainerGump() const { return Is(GumpKind::ContainerGump); }
    bool IsTextGump() const { return Is(GumpKind::TextGump); }
    bool IsStackGump() const { return Is(GumpKind::StackGump); }
    bool IsShopGump() const { return Is(GumpKind::ShopGump); }
    bool IsStatusGump() const { return Is(GumpKind::StatusGump); }
    bool IsSkillsGump() const { return Is(GumpKind::SkillsGump); }
    bool IsCourseGump() const { return Is(GumpKind::CourseGump); }
    bool IsCharCreationGump() const { return Is(GumpKind::CharCreationGump); }
    bool IsOptionsGump() const { return Is(GumpKind::OptionsGump); }
    bool IsSpellbookGump() const { return Is(GumpKind::SpellbookGump); }
    bool IsCombatAbilityBookGump() const { return Is(GumpKind::CombatAbilityBookGump); }
    bool IsFightingStyleGump() const { return Is(GumpKind::FightingStyleGump); }
    bool RefusesBringToFront() const { return Is(GumpKind::RefusesBringToFront); }
    bool IsRadarGump() const { return Is(GumpKind::RadarGump); }
    bool IsItemPropsGump() const { return Is(GumpKind::ItemPropsGump); }
    bool IsNamePlateGump() const { return Is(GumpKind::NamePlateGump); }

  protected:
    // Subclass constructors declare what they are.
    void AddKind(GumpKind kind) { kinds_.set(static_cast<size_t>(kind)); }
    void SetTypeName(const char* name) { typeName_ = name; }
    void SetUsesTransparency(bool uses) { usesTransparency_ = uses; }
    void SetClosedByCloseAll(bool closed) { closedByCloseAll_ = closed; }
    void SetRowStride(int32_t stride) { stride_ = stride; }
    void SetPictureOrigin(Point origin);
    // The effects a subclass's destructor would have; Close() runs them at once.
    virtual void OnClosing() {}

  private:
    void RunDeletionEffects(bool deferred);
    void TakeIconSlotIfNeeded();

    const char* typeName_ = "normal gump";
    GumpKindSet kinds_;
    bool usesTransparency_ = true;
    bool closedByCloseAll_ = true;
    bool closed_ = false;
    bool linked_ = false;

    int32_t currentLayer_ = 0;
    int32_t stride_ = 0;
    Point pictureOrigin_;
    int32_t width_ = 0, height_ = 0;
    int32_t minimisedWidth_ = 0, minimisedHeight_ = 0;
    int32_t x_ = 0, y_ = 0;
    WorldObject* owner_ = nullptr;
    uint32_t ownerSerial_ = 0;
    std::vector<std::unique_ptr<Image16>> layers_;

    Gump* next_ = nullptr;
    Gump* previous_ = nullptr;
    Gump* firstChild_ = nullptr;
    Gump* parent_ = nullptr;
    Gump* lastChild_ = nullptr;

    int32_t artId_ = NoArtId;
    uint8_t page_ = 0;
    bool savedUnder_ = false;
    bool minimised_ = false;
    bool visible_ = true;
    int32_t normalX_ = 0, normalY_ = 0;
    int32_t minimisedX_ = 0, minimisedY_ = 0;
    int32_t iconSlotX_ = 0, iconSlotY_ = 0;
    bool holdsIconSlot_ = false;
    int32_t tooltipId_ = NoTooltipId;
    bool hitTestDisabled_ = false;
};

// A plain button callback: clears the parent's third layer and minimises the parent.
void MinimizeButtonCallback(Gump* parent, int32_t id);

// The gump as T when it is of T's kind; every class with a kind of its own names it as kKind, and
// every class of that kind derives from it.
template <class T> T* gump_cast(Gump* gump) {
    return gump != nullptr && gump->Is(T::kKind) ? static_cast<T*>(gump) : nullptr;
}
template <class T> const T* gump_cast(const Gump* gump) {
    return gump != nullptr && gump->Is(T::kKind) ? static_cast<const T*>(gump) : nullptr;
}
