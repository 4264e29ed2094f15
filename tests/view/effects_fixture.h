/*
 * Gives the effect tests a world view over an install with the pictures that effects draw,
 * together with helpers to make effects, run updates and look at what is left. Sounds are not
 * played but written to the stub trace as text, so a test compares strings. Effects are windows:
 * the helpers find them by walking the window list, and updating the windows is what moves them
 * on.
 */
#pragma once

#include "core/stub_trace.h"
#include "resources/anim_data.h"
#include "testkit/rle_art_writer.h"
#include "tests/ui/ui_art_fixture.h"
#include "tests/view/view_fixture.h"
#include "ui/gump_updates.h"
#include "view/effect_sequence.h"
#include "view/graphical_effects.h"
#include "view/weather.h"
#include "world/mobile.h"
#include "world/sound_requests.h"

#include <string>
#include <vector>

namespace effectstest {

inline constexpr uint16_t MissileArt = 0x1000;
inline constexpr uint16_t TurningArt = 0x1010;
// SetUp writes no art under this number.
inline constexpr uint16_t MissingArt = 0x1020;
inline constexpr int32_t PictureWidth = 8;
inline constexpr int32_t PictureHeight = 6;
inline constexpr int32_t LightningWidth = 4;
inline constexpr int32_t LightningHeight = 10;

// Numbered pixels with a transparent column, so that every pixel of a picture is told apart.
inline std::vector<uint16_t> NumberedPixels(uint16_t base) {
    std::vector<uint16_t> pixels;
    for (int32_t i = 0; i < PictureWidth * PictureHeight; ++i) {
        // For base 0x100 the 48 pixels run from 0x100 to 0x12F, with zeros at 3, 11, 19 and so on.
        // A base of zero would make the first pixel transparent too.
        pixels.push_back(i % PictureWidth == 3 ? uint16_t{0} : static_cast<uint16_t>(base + i));
    }
    return pixels;
}

// The view fixture over an install with effect pictures: static art for the missiles (three turning
// arts after TurningArt) and both explosions, interface art for the lightning and the snowflakes, and
// the sounds recorded.
class EffectsFixture : public ViewFixtureOn<uitest::ArtFixture> {
  protected:
    void SetUp() override {
        ViewFixtureOn<uitest::ArtFixture>::SetUp();
        testkit::IndexWriter art;
        for (const uint16_t graphic : {MissileArt, uint16_t(TurningArt), uint16_t(TurningArt + 1),
                                       uint16_t(TurningArt + 2), uint16_t(14001), uint16_t(14027)}) {
            // Static art follows the 0x4000 land entries in the art index, hence the offset.
            art.Add(0x4000 + graphic,
                    testkit::EncodeRleArt(PictureWidth, PictureHeight, NumberedPixels(0x100)));
        }
        art.Write(Install() / "artidx.mul", Install() / "art.mul");
        for (int32_t id = 20000; id < 20010; ++id) {
            AddArt(id, LightningWidth, LightningHeight,
                   uitest::Solid(LightningWidth, LightningHeight, 0x7C00));
        }
        AddArt(6000, 3, 3, uitest::Solid(3, 3, 0x0421));
        AddArt(6001, 3, 3, uitest::Solid(3, 3, 0x0421));
        WriteArt();
        StaticTileData[TurningArt].layer = 3;
        TheSoundRequests().playSoundAtObject = [](int32_t sound, int32_t x, int32_t y, int32_t z, float,
                                                  int32_t, int32_t, int32_t) {
            RecordStubCall("sound " + std::to_string(sound) + " at " + std::to_string(x) + "," +
                           std::to_string(y) + "," + std::to_string(z));
        };
        TheSoundRequests().playSound = [](int32_t sound, int32_t, int32_t, int32_t, int32_t, int32_t) {
            RecordStubCall("sound " + std::to_string(sound));
        };
        // Setting up may itself have recorded calls; a test starts from an empty trace.
        StubCalls().clear();
    }
    // The effects and the weather are windows: they go before the window list's own tear-down.
    void TearDown() override {
        // The flush comes after both removals, because a closed window stays until it is flushed.
        RemoveEveryEffect();
        ReleaseWeather();
        FlushClosedGumps();
        ViewFixtureOn<uitest::ArtFixture>::TearDown();
    }

    static void Updates(int32_t count) {
        for (int32_t i = 0; i < count; ++i) {
            UpdateGumps();
        }
    }

    // The effects of the window list, front first.
    static std::vector<EffectGump*> Effects() {
        std::vector<EffectGump*> effects;
        for (Gump* gump = GumpList().front; gump != nullptr; gump = gump->NextSibling()) {
            // A closed effect can still be in the list until the flush, so it is left out.
            if (auto* effect = gump_cast<EffectGump>(gump); effect != nullptr && !effect->IsClosed()) {
                effects.push_back(effect);
            }
        }
        return effects;
    }

    // The number of updates an effect lives through, at most limit.
    static int32_t UpdatesUntilGone(const EffectGump* effect, int32_t limit) {
        // The update may destroy the effect, so it is watched through a weak handle and the
        // pointer is not used again. An effect that goes in the second update gives 2; one still
        // there after limit updates gives -1.
        const Weak<Gump> handle(const_cast<EffectGump*>(effect));
        for (int32_t count = 1; count <= limit; ++count) {
            UpdateGumps();
            if (handle.Get() == nullptr) {
                return count;
            }
        }
        return -1;
    }

    static Mobile* PlaceMobile(uint32_t serial, int16_t x, int16_t y, int16_t z = 0) {
        auto* mobile = new Mobile(serial, 400, 0);
        mobile->x = x;
        mobile->y = y;
        mobile->z = z;
        // The grid files a mobile by its tile, so the coordinates are set first.
        mobile->AddToGrid();
        return mobile;
    }

    static EffectParams FixedAt(uint16_t art, int16_t x, int16_t y, uint8_t duration) {
        EffectParams params;
        params.art = art;
        params.sourcePlace = {x, y, 0};
        params.duration = duration;
        params.speed = 10;
        return params;
    }

    static EffectGump* Make(uint8_t kind, const EffectParams& params) {
        // The result is null for a kind that makes no effect, and only a linked effect is in the
        // list that Effects walks.
        EffectGump* effect = NewEffectOfKind(kind, params);
        if (effect != nullptr) {
            effect->Link(nullptr);
        }
        return effect;
    }
};

} // namespace effectstest
