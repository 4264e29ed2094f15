#pragma once

#include "resources/unicode_text_state.h"
#include "ui/gump.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class DynamicObject;
class WorldObject;

// The framed name label over an object of the all-names overlay. It follows its object as the view
// scrolls, goes when the object leaves the view, and passes clicks on to the object.
class NamePlateGump : public Gump {
  public:
    static constexpr GumpKind kKind = GumpKind::NamePlateGump;
    static constexpr int32_t PlateWidth = 142;
    static constexpr int32_t PlateHeight = 20;

    // Asks the server for a mobile's name; an item's name is shown at once. The caller links it.
    explicit NamePlateGump(DynamicObject* object);
    ~NamePlateGump() override;

    uint32_t ObjectSerial() const { return serial_; }
    void SetText(std::string_view text);
    // Above its object again; closes itself when the object is off screen.
    void FollowObject();

    void Draw(Painter& painter) override;
    void OnLButtonDown(int32_t x, int32_t y) override;
    void OnLButtonUp(int32_t x, int32_t y) override;
    void OnRButtonUp(int32_t x, int32_t y) override;
    void OnMouseHover(int32_t x, int32_t y) override;
    void OnMouseDrag(int32_t x, int32_t y) override;
    void OnIdle() override;
    bool AcceptsDrop() const override { return true; }

  protected:
    void OnClosing() override;

  private:
    enum class Placement { Moved, InPlace, Gone };
    Placement Anchor(bool closeWhenGone);
    DynamicObject* Object() const;
    void Forget();

    uint32_t serial_ = 0;
    bool pressed_ = false;
    int32_t clickState_ = 0;
    uint32_t pressTime_ = 0;
    bool dragged_ = false;
    int32_t pressX_ = 0;
    int32_t pressY_ = 0;
    bool forgotten_ = false;
};

// The plates of the all-names overlay over the mobiles in view, linked, newest first (the window
// list reaches this as GameWindowKinds::makeNamePlatesInView).
std::vector<std::pair<uint32_t, Gump*>> NamePlatesForVisibleMobiles();
// The shortened text that fits the plate, measured with the text state given.
std::u16string ShortenToPlate(const UnicodeTextState& font, std::u16string text);
// The name plate of the serial shows the name.
void SetNamePlateText(uint32_t serial, std::string_view name);
