#pragma once

#include "ui/gump.h"

#include <cstdint>
#include <string>
#include <string_view>

class Button;
class DynamicObject;
class Mobile;
class WorldObject;

// A mobile dressed in what it wears: the body, every shown equipment layer, the title and, on the
// player's own paperdoll, four side slots and a column of command buttons. Items are lifted from it
// and dropped onto it to be worn.
class PaperdollGump : public Gump {
  public:
    static constexpr GumpKind kKind = GumpKind::PaperdollGump;
    static constexpr int32_t OwnArt = 2000;
    static constexpr int32_t OtherArt = 2001;
    static constexpr int32_t MinimisedArt = 2030;
    static constexpr size_t TitleBytes = 60;
    static constexpr int32_t NoLayer = -1;
    static constexpr int32_t BackpackLayer = 21;
    static constexpr uint16_t LabelHue = 995;
    static constexpr uint16_t LabelFont = 3;

    PaperdollGump(int32_t x, int32_t y, Gump* parent, WorldObject* mobile, std::string_view title, bool war);
    ~PaperdollGump() override;

    // Bit 0: items may be lifted from another mobile's paperdoll.
    void SetFlags(uint8_t flags) { canLift_ = flags; }
    bool CanLift() const { return canLift_ != 0; }
    bool IsOwn() const { return own_; }
    bool IsDirty() const { return dirty_; }
    const std::string& Title() const { return title_; }
    Mobile* ShownMobile() const;
    // The layer the dragged item would be worn on shows it as a preview while that layer is empty.
    int32_t HighlightedLayer() const { return highlightedLayer_; }
    void SetHighlightedLayer(int32_t layer) { highlightedLayer_ = layer; }
    Button* WarButton() const { return warButton_; }
    // The war button shows war or peace.
    void ShowWarMode(bool war);

    void Invalidate() { dirty_ = true; }
    void Redraw();
    // The layer whose item is under the point (window coordinates), or NoLayer.
    int32_t LayerAt(int32_t x, int32_t y, bool includeBackpack) const;
    void PickUpLayer();
    void SingleClick(int32_t x, int32_t y);
    void DoubleClick(int32_t x, int32_t y);

    static void OpenStatus(Gump* window);
    static void ToggleWar(Gump* window);

    void Draw(Painter& painter) override;
    bool HitTest(int32_t x, int32_t y) const override;
    void OnLButtonDown(int32_t x, int32_t y) override;
    void OnLButtonUp(int32_t x, int32_t y) override;
    void OnRButtonUp(int32_t x, int32_t y) override;
    void OnMouseHover(int32_t x, int32_t y) override;
    void OnMouseLeave() override;
    void OnMouseDrag(int32_t x, int32_t y) override;
    void OnIdle() override;
    bool AcceptsDrop() const override { return true; }

  protected:
    void OnClosing() override;

  private:
    void AddCommandButtons(bool war);
    DynamicObject* ItemOn(int32_t layer) const;
    // The pending first click resolves: a press still held lifts, a released one is a single click.
    void ResolvePendingClick();

    bool own_ = false;
    std::string title_;
    uint8_t canLift_ = 0;
    bool dirty_ = true;
    int32_t highlightedLayer_ = NoLayer;
    int32_t pressedLayer_ = NoLayer;
    // The item under the pointer, whose properties the hover asks for.
    uint32_t hoveredSerial_ = 0;
    bool held_ = false;
    bool dragDone_ = false;
    int32_t clickState_ = 0;
    uint32_t pressTime_ = 0;
    int32_t pressX_ = 0, pressY_ = 0;
    Button* warButton_ = nullptr;
};

// Every paperdoll of the mobile draws itself again before its next blit.
void InvalidatePaperdollWindowsOf(const Mobile* mobile);

// Paperdoll picture rules shared by drawing and hit testing.
namespace PaperdollArt {
// The column a worn item is drawn at: 8, or 3 for an unhued backpack.
int32_t ItemLeft(int32_t layer, uint16_t hue);
} // namespace PaperdollArt
