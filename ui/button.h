#pragma once

#include "core/wide_string.h"
#include "ui/gump.h"

#include <cstdint>

// What a button calls on its parent when it fires.
using ButtonCallback = void (*)(Gump* parent);

enum class ButtonType : int32_t { Push = 0, Toggle = 1, AutoRepeat = 2 };

// A button drawn from interface art, or an invisible rectangular hot area. Its state is its current
// layer: 0 up, 1 down. Firing writes the id into the parent's button value (when it reports its id)
// and calls the callback with the parent.
class Button : public Gump {
  public:
    static constexpr GumpKind kKind = GumpKind::Button;
    static constexpr int32_t GreyHue = 960;
    // Idle calls between an auto-repeat button's press and its first repeat.
    static constexpr int32_t RepeatDelay = 5;

    Button(int32_t x, int32_t y, ButtonType type, int32_t initialState, ButtonCallback callback,
           int32_t upArt, int32_t downArt, int32_t minimisedStateValue);
    // The hot area (x1, y1) to (x2, y2), both corners included; an odd width grows by one.
    Button(int32_t x1, int32_t y1, int32_t x2, int32_t y2, ButtonType type, int32_t initialState,
           ButtonCallback callback, int32_t minimisedStateValue);

    // 0 for a button of its parent's normal form, 1 for one of the minimised form.
    int32_t MinimisedStateValue() const { return minimisedStateValue_; }
    ButtonType Type() const { return type_; }
    int32_t State() const { return CurrentLayer(); }
    void SetState(int32_t state) { SetCurrentLayer(state != 0 ? 1 : 0); }
    int32_t Id() const { return id_; }
    void SetId(int32_t id, bool reportsId) {
        id_ = id;
        reportsId_ = reportsId;
    }
    void SetCallback(ButtonCallback callback) { callback_ = callback; }
    bool IsDisabled() const { return disabled_; }
    void SetDisabled(bool disabled) { disabled_ = disabled; }
    void SetHoverArt(int32_t art) { hoverArt_ = art; }
    void SetFlashArt(int32_t art) { flashArt_ = art; }
    void SetPixelExact(bool exact) { pixelExact_ = exact; }
    // The button shows its own layer pictures instead of art.
    void SetPictureMode(bool on) { pictureMode_ = on; }
    bool IsHovered() const { return hovered_; }
    bool IsPressed() const { return pressed_; }
    bool IsFlashing() const { return flashState_; }

    void Draw(Painter& painter) override;
    bool HitTest(int32_t x, int32_t y) const override;
    void OnLButtonDown(int32_t x, int32_t y) override;
    void OnLButtonUp(int32_t x, int32_t y) override;
    void OnRButtonDown(int32_t x, int32_t y) override;
    void OnRButtonUp(int32_t x, int32_t y) override;
    void OnMouseHover(int32_t x, int32_t y) override;
    void OnMouseLeave() override;
    void OnIdle() override;
    void Animate() override;

  protected:
    // Writes the id into the parent when it reports it and calls the callback.
    void Fire();
    // Whether drawing should skip it: hidden, or of the normal form while its parent is minimised.
    bool IsHiddenNow() const;

    ButtonType type_ = ButtonType::Push;
    int32_t repeatCountdown_ = 0;
    int32_t id_ = 0;
    int32_t downArt_ = 0;
    int32_t hoverArt_ = 0;
    int32_t flashOffLength_ = 10;
    int32_t flashOnLength_ = 1;
    int32_t flashArt_ = 0;
    bool reportsId_ = false;
    bool disabled_ = false;
    int32_t minimisedStateValue_ = 0;
    bool pictureMode_ = false;
    bool hovered_ = false;
    bool pixelExact_ = true;
    ButtonCallback callback_ = nullptr;
    bool pressed_ = false;
    bool flashState_ = false;
    int32_t flashCounter_ = 0;
};

// A button with a centred text label in Unicode font 1, rendered into its own picture whenever its
// look changes.
class TextButton : public Button {
  public:
    static constexpr uint16_t HighlightColour = 0x7FE0;

    TextButton(int32_t x, int32_t y, ButtonType type, int32_t initialState, ButtonCallback callback,
               int32_t upArt, int32_t downArt, int32_t minimisedStateValue);

    void SetLabel(const WideString& text);
    void SetLabelCliloc(int32_t clilocId);
    void SetLabelColour(uint16_t colour) {
        labelColour_ = colour;
        look_ = Look::None;
    }
    // Flashing is switched by the flash art field: any non-zero value turns it on.
    void SetFlashing(bool on) { flashArt_ = on ? 1 : 0; }
    int32_t LabelX() const { return labelX_; }
    int32_t LabelY() const { return labelY_; }

    void Draw(Painter& painter) override;
    void Animate() override;

  private:
    enum class Look : uint8_t { None = 0, Normal = 1, Highlighted = 2, Down = 3 };
    void Render(Look look);

    int32_t labelX_ = 0;
    int32_t labelY_ = 0;
    uint16_t labelColour_ = 1;
    WideString label_;
    Look look_ = Look::None;
};
