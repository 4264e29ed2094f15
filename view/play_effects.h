#pragma once

#include <cstdint>

class WorldObject;

// What the world and mobile packets ask of the world view.

struct EffectPoint {
    int32_t x = 0;
    int32_t y = 0;
    int32_t z = 0;
};

// The flight of a graphic between objects and places.
void CreateMovingEffectObjToObj(uint16_t graphic, WorldObject* source, WorldObject* target, int32_t speed,
                                int32_t loop, int32_t explode);
void CreateMovingEffectObjToLoc(uint16_t graphic, WorldObject* source, EffectPoint target, int32_t speed,
                                int32_t loop, int32_t explode);
void CreateMovingEffectLocToObj(uint16_t graphic, EffectPoint source, WorldObject* target, int32_t speed,
                                int32_t loop, int32_t explode);
void CreateMovingEffectLocToLoc(uint16_t graphic, EffectPoint source, EffectPoint target, int32_t speed,
                                int32_t loop, int32_t explode);

void StopWeather();
// Every placed object loses its overhead texts and every system-line bark goes.
void ClearAllOverheadTexts();
