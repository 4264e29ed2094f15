/*
 * Feeds packets built by the demo server to the packet handlers and checks what reaches the world
 * view. The first test picks a handler by the first byte of a packet, then inspects the list of
 * effects and the weather state. The second builds spell requests by hand, checks which of them
 * get an answer, plays the first answer packet and reads the second one byte by byte. Mobiles are
 * placed before a packet is handled, because the checks compare the effects with those mobiles.
 */
#include "tests/view/effects_fixture.h"

#include "chat/speech_effect_handlers.h"
#include "net/packet_fields.h"
#include "testkit/demo_effect_art.h"
#include "testkit/demo_effects.h"
#include "testkit/demo_sounds.h"
#include "testkit/demo_spellbook.h"
#include "view/world_view_services.h"

#include <map>

namespace {

using namespace effectstest;

class DemoEffects : public EffectsFixture {};

TEST_F(DemoEffects, TheDemoServersPacketsShowEffectsAndRain) {
    InitWeather();
    PlaceMobile(0x100, CentreX, CentreY);
    Mobile* dog = PlaceMobile(0x200, CentreX + 3, CentreY + 1);
    // Keyed by the packet's first byte. A packet with another id stops the test at the ASSERT
    // below, before at() could throw.
    const std::map<uint8_t, PacketStatus (*)(PacketReader&)> handlers{
        {0x70, HandleEffectPacket}, {0xC0, HandleHuedEffectPacket}, {0x65, HandleWeatherPacket}};
    for (const std::vector<uint8_t>& packet : testkit::DemoEffectPackets(0x100, 0x200, CentreX, CentreY, 0)) {
        ASSERT_TRUE(handlers.contains(packet[0]));
        PacketReader reader(packet);
        EXPECT_EQ(handlers.at(packet[0])(reader), PacketStatus::Handled);
    }
    const std::vector<EffectGump*> effects = Effects();
    // Asserted rather than expected, since the indexing below would run past a shorter list. The
    // positions also matter: lightning, then the sparkle, then the fireball aimed at the dog.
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

// A spell cast from the demo book answers with sparkles on the caster and the spell's sound where it
// stands; a spell the book does not hold, or another command, answers nothing.
TEST_F(DemoEffects, ACastSpellSparklesOnTheCasterWithItsSound) {
    Mobile* caster = PlaceMobile(0x100, CentreX, CentreY);
    // Builds a nine-byte request: the id, the length 9, then three 16-bit fields with the high
    // byte first. cast(0x1C, 2, 2) gives BF 00 09 00 1C 00 02 00 02.
    const auto cast = [](uint16_t subcommand, uint16_t form, uint16_t spell) {
        return std::vector<uint8_t>{0xBF,
                                    0,
                                    9,
                                    static_cast<uint8_t>(subcommand >> 8),
                                    static_cast<uint8_t>(subcommand),
                                    static_cast<uint8_t>(form >> 8),
                                    static_cast<uint8_t>(form),
                                    static_cast<uint8_t>(spell >> 8),
                                    static_cast<uint8_t>(spell)};
    };
    const testkit::DemoPlace place{static_cast<int16_t>(CentreX), static_cast<int16_t>(CentreY), 0};
    // Taken from the book itself, so the test holds whichever spells the book lists, as long as
    // spell 2 is not among them.
    const uint16_t held = testkit::DemoSpellbookSpells().front();
    EXPECT_TRUE(testkit::DemoSpellCastAnswer(cast(0x1C, 2, 2), 0x100, place).empty()) << "not in the book";
    EXPECT_TRUE(testkit::DemoSpellCastAnswer(cast(0x1D, 2, held), 0x100, place).empty()) << "another command";

    const std::vector<std::vector<uint8_t>> answer =
        testkit::DemoSpellCastAnswer(cast(0x1C, 2, held), 0x100, place);
    ASSERT_EQ(answer.size(), 2u);
    PacketReader reader(answer[0]);
    ASSERT_EQ(answer[0][0], 0x70);
    EXPECT_EQ(HandleEffectPacket(reader), PacketStatus::Handled);
    const std::vector<EffectGump*> effects = Effects();
    ASSERT_EQ(effects.size(), 1u);
    EXPECT_TRUE(effects[0]->IsAttachedTo(caster)) << "the sparkles play on the caster";
    EXPECT_EQ(effects[0]->CurrentArt(), testkit::DemoEffectArt::Sparkle);
    ASSERT_EQ(answer[1][0], 0x54);
    // The shift binds tighter than the OR, so bytes 2 and 3 are joined with the high byte first,
    // as are bytes 6 and 7 below.
    EXPECT_EQ(answer[1][2] << 8 | answer[1][3], testkit::DemoToneSound) << "the spell's sound";
    EXPECT_EQ(answer[1][6] << 8 | answer[1][7], CentreX) << "where the caster stands";
}

} // namespace
