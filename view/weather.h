#pragma once

#include "core/live_objects.h"
#include "ui/dumb_gump.h"

#include <array>
#include <cstdint>

// One rain drop or snowflake: a 3 x 3 picture over the game area that never takes a click.
class WeatherSpriteGump : public DumbGump {
  public:
    WeatherSpriteGump(int32_t x, int32_t y, const uint16_t* picture);
    bool UsesGameAreaOffset() const override { return true; }
    // Picture redrawn from the snowflake art.
    void RedrawFromSnowArt();

    int32_t life = 0;
    int32_t dx = 0;
    int32_t dy = 0;
};

struct WeatherWind {
    bool active = false;
    int32_t limit = 0;
    int32_t push = 0;
    int32_t step = 0;
    int32_t length = 0;
    int32_t counter = 0;
};

// A slot stays taken until the weather itself frees it, so a sprite that left the window list by
// another way is still counted until the next update notices.
struct WeatherSlot {
    Weak<WeatherSpriteGump> sprite;
    bool taken = false;
};

struct WeatherState {
    static constexpr uint8_t None = 255;
    static constexpr uint8_t Rain = 0;
    static constexpr uint8_t Snow = 2;
    static constexpr int32_t MaxSprites = 70;

    uint8_t kind = None;
    int8_t wanted = 0;
    int8_t strength = 0;
    int32_t decayCounter = 0;
    int32_t thunderCounter = 0;
    std::array<WeatherSlot, MaxSprites> sprites{};
    int32_t spriteCount = 0;
    WeatherWind wind;
};
WeatherState& TheWeather();

// The two built-in pictures, row by row.
extern const std::array<uint16_t, 9> RainDropPicture;
extern const std::array<uint16_t, 9> SnowflakePicture;

// The view scrolled: every sprite moves with the world (the walk reaches this as
// WorldViewRequests::shiftWeather).
void ShiftWeatherSprites(int32_t dx, int32_t dy);
