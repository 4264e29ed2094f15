/*
 * Runs the demo server's effect and weather packets through the client's packet handlers and
 * checks what they leave behind. Each packet is dispatched on its first byte; afterwards the test
 * reads the effect gumps in order and the weather state. The mobiles are placed before any packet
 * is fed, because the packets are built around their serials.
 */
#include "tests/view/effects_fixture.h"

#include "net/handlers/speech_effect_handlers.h"
#include "net/packet_fields.h"
#include "testkit/demo_effect_art.h"
#include "testkit/demo_effects.h"
#include "view/world_view_services.h"

#include <map>

namespace {

using namespace effectstest;

class DemoEffects : public EffectsFixture {};

TEST_F(DemoEffects, TheDemoServersPacketsShowEffectsAndRain) {
    InitWeather();
    PlaceMobile(0x100, CentreX, CentreY);
    Mobile* dog = PlaceMobile(0x200, CentreX + 3, CentreY + 1);
    const std::map<uint8_t, PacketStatus (*)(PacketReader&)> handlers{
        {0x70, HandleEffectPacket}, {0xC0, HandleHuedEffectPacket}, {0x65, HandleWeatherPacket}};
    for (const std::vector<uint8_t>& packet : testkit::DemoEffectPackets(0x100, 0x200, CentreX, CentreY, 0)) {
        // An id without a handler stops the test here, before at() could throw on it.
        ASSERT_TRUE(handlers.contains(packet[0]));
        PacketReader reader(packet);
        EXPECT_EQ(handlers.at(packet[0])(reader), PacketStatus::Handled);
    }
    const std::vector<EffectGump*> effects = Effects();
    ASSERT_EQ(effects.size(), 3u);
    EXPECT_TRUE(effects[0]->IsLightning());
    EXPECT_TRUE(effects[1]->IsStationary());
    EXPECT_EQ(effects[1]->CurrentArt(), testkit::DemoEffectArt::Sparkle);
    EXPECT_EQ(effects[2]->CurrentArt(), testkit::DemoEffectArt::Fireball);
    EXPECT_EQ(effects[2]->TargetMobile(), dog);
    EXPECT_NE(effects[2]->RenderMode(), 0u);
    EXPECT_EQ(TheWeather().kind, WeatherState::Rain);
    EXPECT_GT(TheWeather().spriteCount, 0);
}

} // namespace
