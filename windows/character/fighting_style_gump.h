#pragma once

#include "ui/gump.h"
#include "windows/desktop/window_slots.h"

#include <cstdint>

class Button;
class Thumb;

// The style and its two levels ride behind the war flag in every war-mode request (0x72): byte 0 the
// style (1 adjustable, anything else plain), bytes 1 and 2 the first and second level, 0 to 100.
// Sends 0x72 with the player's current war flag and the three values, which become the stored style.
void SendFightingStyle(int32_t style, int32_t first, int32_t second);

// The window for choosing the style and its levels; one is open at a time.
class FightingStyleGump : public Gump {
  public:
    static constexpr GumpKind kKind = GumpKind::FightingStyleGump;
    static constexpr int32_t NormalArt = 2110;
    static constexpr int32_t MinimisedArt = 2131;
    static constexpr int32_t TrackStart = 92;
    static constexpr int32_t TrackEnd = 197;

    FightingStyleGump(int32_t x, int32_t y);
    ~FightingStyleGump() override;

    static FightingStyleGump* Open();

    static void Apply(Gump* window);
    static void ApplyAndClose(Gump* window);
    static void SelectPlainStyle(Gump* window);
    static void StepFirstDown(Gump* window);
    static void StepFirstUp(Gump* window);
    static void StepSecondDown(Gump* window);
    static void StepSecondUp(Gump* window);

    bool AdjustableChosen() const;
    Button* PlainToggle() const { return plain_; }
    Button* AdjustableToggle() const { return adjustable_; }
    Thumb* FirstLevel() const { return first_; }
    Thumb* SecondLevel() const { return second_; }

    void Draw(Painter& painter) override;
    bool HitTest(int32_t x, int32_t y) const override;
    void OnLButtonDown(int32_t x, int32_t y) override;
    void OnLButtonUp(int32_t x, int32_t y) override;
    void OnRButtonUp(int32_t x, int32_t y) override;
    void OnMouseDrag(int32_t x, int32_t y) override;
    void OnIdle() override;
    void OnChildChanged(Gump* child) override;

  protected:
    void OnClosing() override;

  private:
    void StoreAndSend();
    static void Step(Gump* window, bool second, int32_t direction);

    Button* plain_ = nullptr;
    Button* adjustable_ = nullptr;
    Thumb* first_ = nullptr;
    Thumb* second_ = nullptr;
    GumpClickState click_;
};
