#pragma once

#include <cstdint>

class DynamicObject;
class Mobile;

// The hues a mobile's picture takes, and what it shows on each layer.

inline constexpr uint16_t GhostHue = 995;
// The hue word's bit that hues only the grey pixels.
inline constexpr uint32_t PartialHueBit = 0x8000;
// The tile flag of an item hued only on its grey pixels.
inline constexpr uint32_t PartialHueFlag = 0x40000;

// The hue word of a hue: its number, with the partial bit where asked (never for no hue or ghosts).
uint32_t HueWord(int32_t hue, bool partial);
int32_t GetNotorietyHue(Mobile* mobile);
// Whether the serial is marked in the main connection's shard session.
bool IsMarkedSerial(uint32_t serial);
bool IsPlayerGhost();
bool IsHairLayerItem(const DynamicObject& item);
// Bodies drawn without a shadow, whose rectangle is not widened for one.
bool IsPlainBody(int32_t body);
// The item a mobile shows on a layer: its own, or while it dies, the one its corpse keeps there.
const DynamicObject* WornItem(const Mobile& mobile, int32_t layer);
