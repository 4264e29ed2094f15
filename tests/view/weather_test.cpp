/*
 * Drives the weather with packets through HandleWeather and with passes through UpdateWeather,
 * then reads the shared TheWeather state, the live sprites and the recorded stub calls. A packet
 * sets kind and strength and can change the sprites at once; passes then move the sprites, bring
 * their number to the wanted one and let the strength decay. Because state carries over from call
 * to call, the number and order of packets and passes decide the expected values.
 */
#include "core/call_hook.h"
#include "tests/view/effects_fixture.h"

#include "display/system_lines.h"
#include "resources/art_entries.h"
#include "settings/preferences.h"
#include "view/game_area_gump.h"
#include "view/game_screen_services.h"
#include "view/play_effects.h"
#include "view/server_effects.h"
#include "view/world_view_services.h"
#include "world/world_view_requests.h"

#include <algorithm>

namespace {

using namespace effectstest;

class Weather : public EffectsFixture {
  protected:
    void SetUp() override {
        EffectsFixture::SetUp();
        InitWeather();
        TheSystemLines().showSystemMessage = [](int hue, int font, const char* text) {
            RecordStubCall("line " + std::to_string(hue) + " " + std::to_string(font) + " " + text);
        };
    }

    // Empty slots are skipped, so an index into the result is not a slot number, and the size can
    // differ from spriteCount until a pass has noticed a removed sprite.
    static std::vector<WeatherSpriteGump*> Sprites() {
        std::vector<WeatherSpriteGump*> sprites;
        for (const WeatherSlot& slot : TheWeather().sprites) {
            if (WeatherSpriteGump* sprite = slot.sprite.Get()) {
                sprites.push_back(sprite);
            }
        }
        return sprites;
    }

    // Tells rain from snow by the pixels themselves, compared row by row over 3 by 3: i = 5 is
    // column 2 of row 1.
    static size_t CountWithPicture(const std::array<uint16_t, 9>& picture) {
        const std::vector<WeatherSpriteGump*> sprites = Sprites();
        return static_cast<size_t>(
            std::count_if(sprites.begin(), sprites.end(), [&](WeatherSpriteGump* sprite) {
                const Image16* image = sprite->Picture();
                for (int32_t i = 0; i < 9; ++i) {
                    if (image->PixelAt(i % 3, i / 3) != picture[static_cast<size_t>(i)]) {
                        return false;
                    }
                }
                return true;
            }));
    }

    // Matches the whole recorded text; calls that end in a varying part are searched by prefix
    // instead.
    static bool Called(const std::string& call) {
        return std::find(StubCalls().begin(), StubCalls().end(), call) != StubCalls().end();
    }
};

TEST_F(Weather, PacketsStartChangeAndEndTheWeather) {
    struct Case {
        const char* name;
        // Packets, as type and count, sent first to bring about the weather that the tested packet
        // changes.
        std::vector<std::array<uint8_t, 2>> before;
        uint8_t type;
        uint8_t count;
        const char* line;
        uint8_t kind;
        int32_t strength;
        size_t rain;
        size_t snow;
    };
    // Rain starts at strength 23 whatever its count. A later packet changes the sprites at once by
    // its count less the strength: 30 adds 7, 10 removes 13. Snow sent during rain adds 7 flakes
    // to the 23 drops, and the kind stays Rain.
    const std::vector<Case> cases{
        {"rain starts with 23 drops", {}, 0, 40, "It begins to rain.", WeatherState::Rain, 23, 23, 0},
        {"a storm takes its count, at most 70",
         {},
         1,
         200,
         "A fierce storm approaches.",
         WeatherState::Rain,
         70,
         70,
         0},
        {"snow takes its count", {}, 2, 10, "It begins to snow.", WeatherState::Snow, 10, 0, 10},
        {"a brewing storm only announces", {}, 3, 10, "A storm is brewing.", WeatherState::None, 0, 0, 0},
        {"the temperature alone shows nothing", {}, 254, 10, nullptr, WeatherState::None, 0, 0, 0},
        {"more rain", {{0, 0}}, 0, 30, nullptr, WeatherState::Rain, 30, 30, 0},
        {"less rain", {{0, 0}}, 0, 10, nullptr, WeatherState::Rain, 10, 10, 0},
        {"snow among the rain", {{0, 0}}, 2, 30, nullptr, WeatherState::Rain, 30, 23, 7},
        {"the end", {{0, 0}}, 255, 0, nullptr, WeatherState::None, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one process state; without this reset a packet meant to start the
        // weather would change that of the case before.
        StopWeather();
        InitWeather();
        FlushClosedGumps();
        for (const auto& packet : c.before) {
            HandleWeather(packet[0], packet[1], 0);
        }
        // Drops the messages of the preparing packets, so that only the tested packet's line can
        // be found.
        StubCalls().clear();
        HandleWeather(c.type, c.count, 0);
        if (c.line != nullptr) {
            EXPECT_TRUE(Called(std::string("line 0 3 ") + c.line));
        } else {
            EXPECT_TRUE(std::none_of(StubCalls().begin(), StubCalls().end(),
                                     [](const std::string& call) { return call.starts_with("line"); }));
        }
        const WeatherState& weather = TheWeather();
        EXPECT_EQ(weather.kind, c.kind);
        EXPECT_EQ(weather.strength, c.strength);
        EXPECT_EQ(weather.spriteCount, static_cast<int32_t>(c.rain + c.snow));
        EXPECT_EQ(CountWithPicture(RainDropPicture), c.rain);
        EXPECT_EQ(CountWithPicture(SnowflakePicture), c.snow);
    }
}

TEST_F(Weather, RainAndLightningFallOverTheWorldViewAndUnderTheWindows) {
    CreateGameAreaGump();
    auto* window = new Gump(10, 10, nullptr, 1, 50, 50);
    window->Link(nullptr);
    HandleWeather(1, 10, 0);
    HandleWeather(3, 10, 0);
    std::vector<Gump*> order;
    // The list runs from the topmost gump to the one drawn first, so a larger position means
    // further below.
    for (Gump* gump = GumpList().front; gump != nullptr; gump = gump->NextSibling()) {
        order.push_back(gump);
    }
    const auto at = [&](const Gump* gump) {
        return std::find(order.begin(), order.end(), gump) - order.begin();
    };
    ASSERT_FALSE(Sprites().empty());
    ASSERT_EQ(Effects().size(), 1u);
    for (const Gump* weather :
         {static_cast<const Gump*>(Sprites().front()), static_cast<const Gump*>(Effects()[0])}) {
        EXPECT_GT(at(weather), at(window)) << "drawn under the window";
        EXPECT_LT(at(weather), at(TheGameAreaGump())) << "drawn over the world";
    }
    // The weather was created after the window, yet must not have been put in front of it.
    EXPECT_EQ(GumpList().front, window);
    window->Close();
    TheGameAreaGump()->Close();
    FlushClosedGumps();
}

TEST_F(Weather, StormsThunderAndStrikeNearThePlayer) {
    HandleWeather(1, 10, 0);
    EXPECT_TRUE(std::any_of(StubCalls().begin(), StubCalls().end(),
                            [](const std::string& call) { return call.starts_with("sound 40 at"); }));
    // Forgets the first packet's calls, so the second sound can only come from the strike.
    StubCalls().clear();
    HandleWeather(3, 10, 0);
    ASSERT_EQ(Effects().size(), 1u);
    EXPECT_TRUE(Effects()[0]->IsLightning());
    EXPECT_TRUE(std::any_of(StubCalls().begin(), StubCalls().end(),
                            [](const std::string& call) { return call.starts_with("sound 41 at"); }));
    HandleWeather(2, 5, 0);
    EXPECT_FALSE(Called("sound 22"));
}

TEST_F(Weather, TheCountIsReachedOneSpritePerPass) {
    HandleWeather(0, 30, 0);
    EXPECT_EQ(TheWeather().spriteCount, 23);
    // Starting rain gives 23 drops at once, but the packet's count of 30 is kept as the goal;
    // seven passes close the gap and an eighth adds nothing.
    EXPECT_EQ(TheWeather().wanted, 30);
    for (int32_t pass = 1; pass <= 7; ++pass) {
        UpdateWeather();
        EXPECT_EQ(TheWeather().spriteCount, 23 + pass);
    }
    UpdateWeather();
    EXPECT_EQ(TheWeather().spriteCount, 30);
    // The packet adds to the sprites by the strength (still 23), and the passes take them back.
    HandleWeather(0, 28, 0);
    EXPECT_EQ(TheWeather().strength, 28);
    // 30 sprites plus 28 - 23 = 5 makes 35, and the seven passes below remove one sprite each to
    // reach 28.
    EXPECT_EQ(TheWeather().spriteCount, 35);
    for (int32_t pass = 1; pass <= 7; ++pass) {
        UpdateWeather();
    }
    EXPECT_EQ(TheWeather().spriteCount, 28);
}

TEST_F(Weather, StrengthDecaysUnlessPacketsKeepComing) {
    HandleWeather(2, 3, 0);
    // The strength holds for 360 passes and falls only on the 361st, here from 3 to 1.
    for (int32_t pass = 0; pass < 360; ++pass) {
        UpdateWeather();
    }
    EXPECT_EQ(TheWeather().strength, 3);
    UpdateWeather();
    EXPECT_EQ(TheWeather().strength, 1);
    for (int32_t pass = 0; pass < 300; ++pass) {
        UpdateWeather();
    }
    // Restarts the countdown without changing the weather. The 300 passes before it no longer
    // count, so 300 more leave the strength alone and the next 61 complete the 361 that end the
    // snow.
    HandleWeather(254, 0, 0);
    for (int32_t pass = 0; pass < 300; ++pass) {
        UpdateWeather();
    }
    EXPECT_EQ(TheWeather().strength, 1);
    EXPECT_EQ(TheWeather().kind, WeatherState::Snow);
    for (int32_t pass = 0; pass < 61; ++pass) {
        UpdateWeather();
    }
    EXPECT_EQ(TheWeather().kind, WeatherState::None);
    UpdateWeather();
    EXPECT_EQ(TheWeather().spriteCount, 0);
    EXPECT_TRUE(Sprites().empty());
}

TEST_F(Weather, FilteredWeatherIgnoresEveryPacket) {
    // Set before the first packet, so this covers weather that would start, not weather already
    // falling. The empty call list shows that messages and sounds are held back too.
    ThePreferenceState().filterWeather = true;
    for (const uint8_t type : {0, 1, 2, 3}) {
        HandleWeather(type, 50, 0);
    }
    EXPECT_EQ(TheWeather().kind, WeatherState::None);
    EXPECT_EQ(TheWeather().spriteCount, 0);
    EXPECT_TRUE(StubCalls().empty());
}

TEST_F(Weather, SpritesMoveStayInViewAndFollowTheScroll) {
    HandleWeather(0, 20, 0);
    // More passes than the 20 values life may take, so a life that ran on by one per pass without
    // being renewed would leave its range.
    for (int32_t pass = 0; pass < 50; ++pass) {
        UpdateWeather();
        for (const WeatherSpriteGump* sprite : Sprites()) {
            ASSERT_GE(sprite->Left(), 0);
            ASSERT_GE(sprite->Top(), 0);
            ASSERT_LT(sprite->Left(), Width);
            ASSERT_LT(sprite->Top(), Height);
            ASSERT_GE(sprite->life, 0);
            ASSERT_LT(sprite->life, 20);
            EXPECT_TRUE(sprite->UsesGameAreaOffset());
            EXPECT_FALSE(sprite->IsClosedByCloseAll());
        }
    }
    std::vector<std::pair<int32_t, int32_t>> before;
    for (const WeatherSpriteGump* sprite : Sprites()) {
        before.emplace_back(sprite->Left(), sprite->Top());
    }
    // Calls the hook alone, since a pass would also move the sprites. Undoing the shift of (-5, 7)
    // must give the old positions exactly, so sprites pushed past an edge are neither wrapped nor
    // clamped here.
    CallHook(&WorldViewRequests::shiftWeather, -5, 7);
    std::vector<std::pair<int32_t, int32_t>> after;
    for (const WeatherSpriteGump* sprite : Sprites()) {
        after.emplace_back(sprite->Left() + 5, sprite->Top() - 7);
    }
    EXPECT_EQ(after, before);
}

TEST_F(Weather, ASpriteRemovedElsewhereIsUncounted) {
    HandleWeather(2, 10, 0);
    Sprites()[3]->Close();
    FlushClosedGumps();
    // Closing a sprite from outside does not touch the counter; the next pass finds the loss and
    // does not replace the sprite in that same pass.
    EXPECT_EQ(TheWeather().spriteCount, 10);
    UpdateWeather();
    EXPECT_EQ(TheWeather().spriteCount, 9);
    EXPECT_EQ(Sprites().size(), 9u);
}

TEST_F(Weather, SnowNeedsItsArt) {
    ForgetArtEntries();
    // An empty set of records is written in place of the fixture's, which leaves the snow without
    // a picture. The kind still changes, but neither the packet nor a pass may count a sprite that
    // could not be made.
    gumps = testkit::IndexWriter{};
    WriteArt();
    HandleWeather(2, 10, 0);
    EXPECT_EQ(TheWeather().kind, WeatherState::Snow);
    EXPECT_EQ(TheWeather().spriteCount, 0);
    UpdateWeather();
    EXPECT_EQ(TheWeather().spriteCount, 0);
}

} // namespace
