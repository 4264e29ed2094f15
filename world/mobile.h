#pragma once

#include "world/container.h"

#include <array>
#include <cstdint>
#include <vector>

struct MobileMark;

// One queued step of a walking mobile.
struct StepRecord {
    int16_t x = 0;
    int16_t y = 0;
    int16_t z = 0;
    // Bit 7: running.
    uint8_t direction = 0;
    uint16_t graphic = 0;
    uint8_t flags = 0;
};

// The action a mobile plays (the view's animation list advances it).
struct MobileAction {
    bool running = false;
    int32_t action = 0;
    int32_t frameCount = 0;
    int32_t frame = 0;
    bool backward = false;
    bool repeat = false;
    int32_t repeatCount = 0;
    int32_t repeatsLeft = 0;
    int32_t frameDelay = 0;
    int32_t delayCounter = 0;
    uint32_t startTick = 0;
};

// The action and frame a mobile shows, which decides its footsteps.
struct MovementAction {
    int32_t action = 0;
    int32_t frame = 0;
};

namespace Layer {
inline constexpr int32_t Count = 30;
inline constexpr int32_t OneHanded = 1;
inline constexpr int32_t TwoHanded = 2;
inline constexpr int32_t Mount = 25;
} // namespace Layer

inline constexpr uint32_t DyingSerialBit = 0x80000000u;

// A creature or a character.
class Mobile : public Container {
  public:
    static constexpr size_t MaxSteps = 4;

    Mobile(uint32_t serial, uint16_t body, int8_t increment);
    ~Mobile() override;

    bool IsMobile() const override { return true; }
    uint32_t GetTileFlags() const override { return 0; }
    bool IsMovable() const override { return false; }
    int32_t GetHeight() const override { return 15; }
    int32_t GetTileValue() const override { return 1; }
    const RleImage* GetArt() const override;
    void GetRangePosition(int32_t& atX, int32_t& atY) const override;

    virtual void ComputeAnimatedBounds();
    virtual bool HitTest(int32_t screenX, int32_t screenY) const;
    virtual int32_t GetActionFrame() const;
    virtual int32_t GetWalkDrawZ() const;
    virtual bool IsGhost() const;
    virtual void PlayFootsteps();
    virtual void SetNotoriety(int32_t value);
    virtual bool HasNotorietyOtherThan1();
    virtual bool HasNotorietyOutside4To6();
    virtual bool GetMountIconRect(Rect& rect) const;

    uint16_t Body() const { return graphic; }
    int32_t GetNotoriety();
    void SetStatusFlag(bool dead);
    bool IsMounted() const { return mounted; }
    void PlayDeathAnimation(uint32_t corpseSerial, bool forward);
    void PlayAnimation(int32_t action, int32_t frameCount, int32_t delay, int32_t repeatCount, bool backward,
                       bool repeat);
    void ClearAnimation();
    int32_t GetStepFrames() const;
    MovementAction ChooseMovementAction() const;
    // Whether the item on layer 1 gives light.
    bool HoldsLightInHand() const;
    void AttachWindow(Weak<Gump> window);

    ListHook<Mobile> mobileLinks;
    std::array<DynamicObject*, Layer::Count> layers{};
    std::array<StepRecord, MaxSteps> steps{};
    int32_t stepCount = 0;
    int16_t previousX = 0;
    int16_t previousY = 0;
    int16_t previousZ = 0;
    int32_t stepFramesLeft = 0;
    int32_t drawOffsetX = 0;
    int32_t drawOffsetY = 0;
    bool running = false;
    bool idle = false;
    bool warMode = false;
    int32_t idleCounter = 0;
    uint32_t lastUpdateTick = 0;
    MobileAction actionState;
    bool falling = false;
    int32_t fallHeight = 0;
    bool mounted = false;
    bool armed = false;
    int32_t notoriety = 0;
    bool dead = false;
    Weak<Gump> tradeWindow;
    std::vector<Weak<Gump>> attachedWindows;
    int32_t animationListPlace = -1;
    MobileMark* mark = nullptr;
    int32_t hits = 0;
    int32_t maxHits = 0;
    int32_t mana = 0;
    int32_t maxMana = 0;
    int32_t stamina = 10;
    int32_t maxStamina = 0;
    bool dying = false;

  protected:
    // The stored value modulo 100; a value of 100 or more clears the criminal wording for good.
    int32_t ReadNotoriety();
};

// Footstep sounds of an action at a frame: 0 for none.
int32_t FootstepSound(int32_t action, int32_t frame);

// The object as a mobile, or null when it is none (or null).
inline Mobile* AsMobile(WorldObject* object) {
    return object != nullptr && object->IsMobile() ? static_cast<Mobile*>(object) : nullptr;
}
