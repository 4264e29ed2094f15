#pragma once

#include <array>
#include <cstdint>

class Mobile;

// What the effect and weather packets ask of the world view.

struct EffectPlace {
    int32_t x = 0;
    int32_t y = 0;
    int32_t z = 0;
};

// One graphical effect: type 0 moving between the ends, 1 lightning, 2 at a place, 3 on an object.
// An end that is no mobile is its place.
struct GraphicalEffectRequest {
    uint8_t type = 0;
    Mobile* source = nullptr;
    Mobile* target = nullptr;
    uint16_t graphic = 0;
    EffectPlace sourcePlace;
    EffectPlace targetPlace;
    std::array<uint8_t, 6> effectBytes{};
};
void CreateGraphicalEffectShort(const GraphicalEffectRequest& effect);
void CreateGraphicalEffect(const GraphicalEffectRequest& effect, uint32_t hue, uint32_t renderMode);

// The effect sequence: opened with a fresh record, closed with its flag byte (then played from its
// first element, or deleted when empty). WorldViewRequests::isEffectSequenceOpen tells which
// state it is in.
void OpenEffectSequence();
void CloseEffectSequence(uint8_t flag);

void HandleWeather(uint8_t type, uint8_t count, uint8_t temperature);
