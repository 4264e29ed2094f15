#pragma once

#include "world/mobile.h"

#include <array>
#include <cstdint>

// The player's own mobile. It is not in the server object list; the lookup by serial tests it first.
class PlayerMobile : public Mobile {
  public:
    static constexpr uint8_t DefaultUpdateRange = 18;
    static constexpr int FastWalkKeySlots = 5;

    PlayerMobile(uint32_t serial, uint16_t body, int8_t increment);
    ~PlayerMobile() override;

    bool IsPlayer() const override { return true; }
    bool HasNotorietyOtherThan1() override { return true; }
    bool HasNotorietyOutside4To6() override { return true; }

    void PushFastWalkKey(uint32_t key);
    void SetFastWalkKey(uint32_t key, int32_t slot);
    uint32_t PopFastWalkKey();

    uint8_t GetUpdateRange() const { return updateRange; }
    void SetUpdateRange(uint8_t range) { updateRange = range; }
    void ResetUpdateRange() { updateRange = DefaultUpdateRange; }
    // Changes the global light level by the difference when the level changes.
    void SetPersonalLight(int32_t level);

    std::array<uint32_t, FastWalkKeySlots> fastWalkKeys{};
    bool following = false;
    uint32_t followedSerial = 0;
    // Where the player keeps to, relative to the mobile it follows.
    int32_t followOffsetX = 0;
    int32_t followOffsetY = 0;
    // Kept for the game windows.
    std::array<int32_t, 4> windowValues{-1, -1, -1, -1};
    Weak<Gump> highlightWindow;
    uint32_t highlightSerial = 0;
    uint8_t updateRange = DefaultUpdateRange;
    // Set by the server; halves the frames of a step as riding does.
    bool FastMovementFlag = false;
};
