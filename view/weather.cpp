/*
 * Runs rain, snow and storms as small gumps over the game area. HandleWeather takes a weather
 * order and sets the kind, the wanted count and the first sprites; UpdateWeather, called
 * repeatedly, then nears that count, lets the weather die down, strikes storms and moves the
 * sprites. All of it shares one WeatherState, whose slots hold weak handles, so a sprite closed
 * elsewhere is noticed on the next update. The sprite count must change together with a slot's
 * taken flag.
 */
#include "view/weather.h"

#include "core/call_hook.h"
#include "core/hook_tables.h"
#include "core/random_number.h"
#include "display/system_lines.h"
#include "gfx/painter.h"
#include "resources/gump_art.h"
#include "settings/preferences.h"
#include "view/game_area_gump.h"
#include "view/game_screen_services.h"
#include "view/graphical_effects.h"
#include "view/play_effects.h"
#include "view/server_effects.h"
#include "view/world_view_frame.h"
#include "view/world_view_services.h"
#include "world/player_mobile.h"
#include "world/sound_requests.h"
#include "world/world_model.h"

#include <algorithm>

namespace {

constexpr int32_t SnowArt = 6000;
constexpr int32_t SnowPresenceArt = 6001;
// Counted in UpdateWeather calls, as is ThunderAfter. The tests use "greater than", so they fire
// on the 361st and the 91st call.
constexpr int32_t DecayAfter = 360;
constexpr int32_t ThunderAfter = 90;
constexpr int32_t RainStartStrength = 23;
constexpr int32_t ThunderSound = 40;
constexpr int32_t LightningSound = 41;
constexpr int32_t FirstWindSound = 20;
constexpr int32_t SnowStartSound = 22;
// Storms strike and sound within this many cells of the player, so that they are seen and heard.
constexpr int32_t StormReach = 8;

struct StormPlace {
    int32_t x = 0;
    int32_t y = 0;
    int32_t z = 0;
};

// RandomBelow(17) - 8 gives an offset from -8 to 8 cells on both axes. Without a player the place
// is 0, 0, 0.
StormPlace PickStormPlace() {
    const PlayerMobile* player = ThePlayer();
    if (player == nullptr) {
        return {};
    }
    return {player->x + RandomBelow(2 * StormReach + 1) - StormReach,
            player->y + RandomBelow(2 * StormReach + 1) - StormReach, player->z};
}

void Thunder() {
    const StormPlace place = PickStormPlace();
    CallHook(&SoundRequests::playSoundAtObject, ThunderSound, place.x, place.y, place.z, 1.0F, 0, 0, 0);
}

void LightningStrike() {
    // Picked once, so the flash and its sound share a place. The sound plays even if no effect
    // gump was created.
    const StormPlace place = PickStormPlace();
    if (EffectGump* strike = CreateLightningAt({place.x, place.y, place.z})) {
        strike->LinkInFrontOf(TheGameAreaGump());
    }
    CallHook(&SoundRequests::playSoundAtObject, LightningSound, place.x, place.y, place.z, 1.0F, 0, 0, 0);
}

void WindSound() {
    const StormPlace place = PickStormPlace();
    CallHook(&SoundRequests::playSoundAtObject, FirstWindSound + RandomBelow(3), place.x, place.y, place.z,
             1.0F, 0, 0, 0);
}

int32_t ViewWidth() {
    return TheWorldViewFrame().viewWidth;
}

int32_t ViewHeight() {
    return TheWorldViewFrame().viewHeight;
}

// Returns false, changing nothing, when the snow art is missing or all slots are taken. Callers
// ignore the result, so spriteCount can stay below strength.
bool CreateSprite(bool snow) {
    WeatherState& weather = TheWeather();
    int32_t width = 0;
    int32_t height = 0;
    if (snow && !GetGumpArtSize(SnowPresenceArt, &width, &height)) {
        return false;
    }
    const auto free = std::find_if(weather.sprites.begin(), weather.sprites.end(),
                                   [](const WeatherSlot& slot) { return !slot.taken; });
    if (free == weather.sprites.end()) {
        return false;
    }
    const int32_t x = RandomBelow(ViewWidth());
    const int32_t y = RandomBelow(ViewHeight());
    auto* sprite = new WeatherSpriteGump(x, y, snow ? SnowflakePicture.data() : RainDropPicture.data());
    if (snow) {
        // A flake gets 2 to 5 pixels a step on both axes and 40 to 79 steps of life; a drop moves
        // 16 and lives 10 to 19.
        sprite->dx = 2 + RandomBelow(4);
        sprite->dy = 2 + RandomBelow(4);
        sprite->life = 40 + RandomBelow(40);
    } else {
        sprite->dx = 16;
        sprite->dy = 16;
        sprite->life = 10 + RandomBelow(10);
    }
    // Weather falls on the world, under the windows over it.
    sprite->LinkInFrontOf(TheGameAreaGump());
    free->sprite = sprite;
    free->taken = true;
    ++weather.spriteCount;
    return true;
}

// Deleted only while it is still in the window list; the slot is freed either way.
void DeleteSprite(WeatherSlot& slot) {
    if (WeatherSpriteGump* sprite = slot.sprite.Get(); sprite != nullptr && !sprite->IsClosed()) {
        sprite->Close();
    }
    // Clears the taken flag as well, so the count must drop by one here.
    slot = {};
    --TheWeather().spriteCount;
}

// Takes the lowest taken slot, which is not necessarily the oldest sprite.
void DeleteFirstSprite() {
    for (WeatherSlot& slot : TheWeather().sprites) {
        if (slot.taken) {
            DeleteSprite(slot);
            return;
        }
    }
}

void DeleteAllSprites() {
    WeatherState& weather = TheWeather();
    for (WeatherSlot& slot : weather.sprites) {
        if (slot.taken) {
            DeleteSprite(slot);
        }
    }
    weather.spriteCount = 0;
}

// A slot whose sprite another part removed from the window list is freed and uncounted.
WeatherSpriteGump* SpriteStillShown(WeatherSlot& slot) {
    WeatherSpriteGump* sprite = slot.sprite.Get();
    if (sprite == nullptr || sprite->IsClosed()) {
        slot = {};
        --TheWeather().spriteCount;
        return nullptr;
    }
    return sprite;
}

// Runs once per shown sprite, not once per update: with 40 flakes the counter advances 40 per
// update. Outside snow the wind is cleared.
void StepWind() {
    WeatherState& weather = TheWeather();
    WeatherWind& wind = weather.wind;
    if (weather.kind != WeatherState::Snow) {
        wind = {};
        return;
    }
    if (!wind.active && RandomBelow(25000) == 10) {
        // In field order: active, limit 0 to 9, push 0, step 2, length 15000 to 15499, counter 0.
        wind = {true, RandomBelow(10), 0, 2, 15000 + RandomBelow(500), 0};
        WindSound();
    }
    if (!wind.active) {
        wind.step = 0;
        wind.push = 0;
        return;
    }
    ++wind.counter;
    // Push changes once per 100 counts. With limit 5 it climbs 2, 4, 5 and, after the step turns,
    // falls 3, 1, 0.
    if (wind.counter % 100 == 0) {
        wind.push = std::clamp(wind.push + wind.step, 0, wind.limit);
    }
    // The step is negative after this, so the test on its sign lets it turn only once per gust.
    if (wind.counter > wind.length / 2 && wind.step > 0) {
        wind.step = -wind.step;
    }
    if (wind.counter > wind.length) {
        wind = {};
    }
}

// Sprites drift left and down; wind adds to the leftward part.
void MoveSprite(WeatherSpriteGump& sprite) {
    WeatherState& weather = TheWeather();
    const bool snowing = weather.kind == WeatherState::Snow;
    --sprite.life;
    int32_t x = sprite.Left() - sprite.dx - weather.wind.push;
    int32_t y = sprite.Top() + sprite.dy;
    // One step in ten, a flake's dx changes by -1 or 0. The new x is already computed, so this
    // shows from the next step.
    if (snowing && RandomBelow(10) == 2) {
        sprite.dx += RandomBelow(2) - 1;
    }
    // A sprite that has expired or left the view is reused at a random place instead of being
    // deleted, so slots and counts stay as they are.
    if (sprite.life < 1 || x < 0 || y < 0 || x >= ViewWidth() || y >= ViewHeight()) {
        // Starts again by the weather's kind, not by its own picture.
        if (snowing) {
            sprite.dx = 2 + RandomBelow(4);
            sprite.dy = 2 + RandomBelow(4);
        }
        x = RandomBelow(ViewWidth());
        y = RandomBelow(ViewHeight());
        if (snowing) {
            sprite.life = 40 + RandomBelow(40);
            sprite.RedrawFromSnowArt();
        } else {
            sprite.life = 10 + RandomBelow(10);
        }
    }
    sprite.SetBounds(x, y, sprite.Width(), sprite.Height());
}

// Works from the difference to the previous strength, not from the sprites present: going from 23
// to 40 tries to create 17, and going back deletes up to 17, stopping when none are left.
void AdjustToCount(uint8_t type, int32_t count) {
    WeatherState& weather = TheWeather();
    if (count > weather.strength) {
        for (int32_t i = weather.strength; i < count; ++i) {
            CreateSprite(type != 0);
        }
    } else {
        for (int32_t i = count; i < weather.strength && weather.spriteCount > 0; ++i) {
            DeleteFirstSprite();
        }
    }
    weather.strength = static_cast<int8_t>(count);
}

} // namespace

const std::array<uint16_t, 9> RainDropPicture{0x01A5, 0x001E, 0x001E, 0x01A5, 0x001E,
                                              0x01A5, 0x001E, 0x001E, 0x01A5};
const std::array<uint16_t, 9> SnowflakePicture{0x001E, 0x7FFF, 0x001E, 0x7FFF, 0x7FFF,
                                               0x7FFF, 0x001E, 0x7FFF, 0x001E};

WeatherSpriteGump::WeatherSpriteGump(int32_t x, int32_t y, const uint16_t* picture)
    : DumbGump(x, y, 3, 3, 0, picture, -1) {
    SetClosedByCloseAll(false);
}

void WeatherSpriteGump::RedrawFromSnowArt() {
    Image16* picture = Picture();
    // Without a picture there is nothing to paint on, and the sprite is left as it is.
    if (picture == nullptr) {
        return;
    }
    Painter painter(picture->View());
    DrawGumpArt(painter, Blit_Copy, SnowArt, 0, 0);
}

WeatherState& TheWeather() {
    return ContextObject<WeatherState>();
}

// Only resets the state and closes no sprites; ReleaseWeather does both.
void InitWeather() {
    TheWeather() = WeatherState{};
}

void ReleaseWeather() {
    // Sprites go first, because resetting the state drops the handles needed to find them.
    DeleteAllSprites();
    TheWeather() = WeatherState{};
}

void HandleWeather(uint8_t type, uint8_t count, uint8_t) {
    // With the filter on, the order is dropped before any state changes.
    if (ThePreferenceState().filterWeather) {
        return;
    }
    WeatherState& weather = TheWeather();
    weather.thunderCounter = 0;
    weather.decayCounter = 0;
    // Type 254 only restarts both counters, which puts off the decay and the next thunder draw.
    if (type == 254) {
        return;
    }
    // The cap of 70 also keeps the value within int8_t.
    const int32_t wanted = std::min<int32_t>(count, WeatherState::MaxSprites);
    weather.wanted = static_cast<int8_t>(wanted);
    if (weather.kind == WeatherState::None) {
        switch (type) {
        case 0:
            ShowSystemMessage(0, 3, "It begins to rain.");
            weather.kind = WeatherState::Rain;
            // Plain rain starts with 23 drops whatever the count. For a count of 40, UpdateWeather
            // adds the other 17 one per call; the storm and snow cases start at the full count.
            weather.strength = RainStartStrength;
            for (int32_t i = 0; i < RainStartStrength; ++i) {
                CreateSprite(false);
            }
            break;
        case 1:
            ShowSystemMessage(0, 3, "A fierce storm approaches.");
            Thunder();
            weather.kind = WeatherState::Rain;
            weather.strength = static_cast<int8_t>(wanted);
            for (int32_t i = 0; i < wanted; ++i) {
                CreateSprite(false);
            }
            break;
        case 2:
            ShowSystemMessage(0, 3, "It begins to snow.");
            CallHook(&SoundRequests::playSound, SnowStartSound, 0, 0, 0, 0, 0);
            weather.kind = WeatherState::Snow;
            weather.strength = static_cast<int8_t>(wanted);
            for (int32_t i = 0; i < wanted; ++i) {
                CreateSprite(true);
            }
            break;
        // Sound and message only: the kind stays None, so no sprites follow.
        case 3:
            ShowSystemMessage(0, 3, "A storm is brewing.");
            Thunder();
            break;
        default:
            break;
        }
        return;
    }
    // During running weather, type 3 is a single strike. The wanted count was already stored
    // above, so UpdateWeather still moves towards it.
    if (type == 3) {
        LightningStrike();
        return;
    }
    if (type == 255) {
        weather.kind = WeatherState::None;
        DeleteAllSprites();
    }
    AdjustToCount(type, wanted);
}

void UpdateWeather() {
    WeatherState& weather = TheWeather();
    // Also clears the sprites left over when decay set the kind to None during the previous call.
    if (weather.kind == WeatherState::None) {
        DeleteAllSprites();
        return;
    }
    const bool snow = weather.kind == WeatherState::Snow;
    // At most one sprite is added or removed per call, so the weather thickens or thins gradually.
    if (weather.spriteCount < weather.wanted) {
        CreateSprite(snow);
    }
    if (weather.spriteCount > weather.wanted) {
        DeleteFirstSprite();
    }
    if (++weather.decayCounter > DecayAfter) {
        // Decay lowers strength, not the wanted count, so the sprites stay until strength runs
        // out. From 23 that takes 12 decays, or 4332 calls without a new order.
        weather.strength = static_cast<int8_t>(weather.strength - 2);
        if (weather.strength <= 0) {
            weather.strength = 0;
            weather.kind = WeatherState::None;
        }
        weather.decayCounter = 0;
    }
    if (++weather.thunderCounter > ThunderAfter) {
        if (weather.kind == WeatherState::Rain) {
            // Draws 0 to 19 strike lightning, 91 to 99 only thunder, and the other 71 of 100 do
            // nothing.
            const int32_t draw = RandomBelow(100);
            if (draw < 20) {
                LightningStrike();
            } else if (draw > 90) {
                Thunder();
            }
        }
        weather.thunderCounter = 0;
    }
    for (WeatherSlot& slot : weather.sprites) {
        if (!slot.taken) {
            continue;
        }
        // A sprite closed elsewhere frees its slot here, and a later call can fill it again.
        if (WeatherSpriteGump* sprite = SpriteStillShown(slot)) {
            StepWind();
            MoveSprite(*sprite);
        }
    }
}

// Leaves the wanted count, strength and counters alone; with the kind at None, the next order
// takes the starting path.
void StopWeather() {
    TheWeather().kind = WeatherState::None;
    DeleteAllSprites();
}

// Free slots hold an empty handle and are skipped. A sprite shifted out of the view is placed anew
// by MoveSprite if its next step still ends outside.
void ShiftWeatherSprites(int32_t dx, int32_t dy) {
    for (WeatherSlot& slot : TheWeather().sprites) {
        if (WeatherSpriteGump* sprite = slot.sprite.Get()) {
            sprite->SetBounds(sprite->Left() + dx, sprite->Top() + dy, sprite->Width(), sprite->Height());
        }
    }
}
