/*
 * Feeds hand-built server packets to the handlers for speech, localised messages, effects,
 * sequences, sounds, music and weather, and checks both the returned status and what each handler
 * asked the rest of the program to do. The fixture swaps the display, sound and view hooks for
 * recorders. Plain system lines and overhead texts go to lists of their own, and the other
 * recorded requests become strings in the stub call list. A test clears the recorder before the
 * step it measures, so an empty list means that nothing was requested. The last test cuts packets
 * at every length to show that a refused one leaves no trace in these lists.
 */
#include "audio/music.h"
#include "audio/sound_effects.h"
#include "chat/speech_effect_handlers.h"
#include "chat/speech_windows.h"
#include "core/hook_tables.h"
#include "core/stub_trace.h"
#include "core/wide_text.h"
#include "display/system_lines.h"
#include "net/packet_length_table.h"
#include "testkit/message_boxes.h"
#include "testkit/test_mobiles.h"
#include "tests/net/server_packet.h"
#include "ui/gump.h"
#include "ui/gump_hit_test.h"
#include "ui/gump_list.h"
#include "ui/waiting_gump.h"
#include "view/effect_sequence.h"
#include "view/graphical_effects.h"
#include "view/play_effects.h"
#include "world/mobile.h"
#include "world/object_lookup.h"
#include "world/object_updates.h"
#include "world/overhead_text_requests.h"
#include "world/sound_requests.h"
#include "world/terrain_services.h"
#include "world/world_model.h"
#include "world/world_view_requests.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Names a mobile only in the tests that add one first; elsewhere the same serial is an unknown
// speaker.
constexpr uint32_t MobileSerial = 0x00000020u;
// A serial with every bit set, for speech that belongs to no object.
constexpr uint32_t NoSpeaker = 0xFFFFFFFFu;

// The recording hooks capture nothing, so they reach their lists through functions like this one.
std::vector<std::string>& SystemLines() {
    static std::vector<std::string> lines;
    return lines;
}

// The overhead texts made, with " kept" after a kept one.
std::vector<std::string>& OverheadTexts() {
    static std::vector<std::string> texts;
    return texts;
}

// Whether the world view has a sequence open, as the view would answer.
bool& SequenceOpen() {
    static bool open = false;
    return open;
}

class SpeechEffectHandlers : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetProcessState();
        TerrainCentre() = {100, 100, 0};
        // These statics are private to the tests, so the process-wide reset cannot reach them and
        // they are emptied by hand.
        SystemLines().clear();
        OverheadTexts().clear();
        SequenceOpen() = false;
        // The UTF-16 lines as the windows would be asked to show them.
        TheSystemLines().showUnicodeSystemLine = [](std::u16string_view text, uint16_t hue, uint16_t font,
                                                    const char*) {
            // Hue, font and text become one string, so a test can check route and colours by
            // prefix without knowing the localised text.
            RecordStubCall("ShowUnicodeSystemMessage " + std::to_string(hue) + " " + std::to_string(font) +
                           " " + NarrowedText(std::u16string(text)));
        };
        TheSpeechWindows().showUnicodeText = [](StaticObject*, std::u16string_view text, uint16_t, uint16_t,
                                                const char*, Gump*) -> Gump* {
            RecordStubCall("ShowUnicodeText " + NarrowedText(std::u16string(text)));
            // No window is made; only the request matters to these tests.
            return nullptr;
        };
        TheSystemLines().showSystemMessage = [](int hue, int font, const char* text) {
            SystemLines().push_back(std::to_string(hue) + " " + std::to_string(font) + " " + text);
        };
        TheOverheadTextRequests().createOverheadText = [](StaticObject*, const char16_t* text, uint16_t,
                                                          uint16_t, uint32_t, bool keep, JournalLine) {
            OverheadTexts().push_back(NarrowedText(text) + (keep ? " kept" : ""));
            // Ownership is not passed on with the weak reference: the gump made here is freed by
            // the deleteOverheadText hook below.
            return Weak<Gump>(new Gump());
        };
        TheOverheadTextRequests().overheadTextValue = [](const Gump*) { return 0u; };
        TheOverheadTextRequests().deleteOverheadText = [](Gump* text) { delete text; };
        TheSoundRequests().playSoundAtObject = [](int32_t sound, int32_t x, int32_t y, int32_t z, float,
                                                  int32_t, int32_t, int32_t) {
            // Only the sound and its place are kept; the remaining arguments are not checked.
            RecordStubCall("PlaySoundAtObject " + std::to_string(sound) + " " + std::to_string(x) + " " +
                           std::to_string(y) + " " + std::to_string(z));
        };
        // Reads the flag at the time of the call, so a test can open or close the view's sequence
        // halfway through.
        TheWorldViewRequests().isEffectSequenceOpen = [] { return SequenceOpen(); };
        TheWorldViewRequests().appendToEffectSequence = [](uint8_t kind, std::span<const uint8_t> record) {
            // Records the kind and the record's size, not its bytes.
            RecordStubCall("AppendToEffectSequence " + std::to_string(kind) + " " +
                           std::to_string(record.size()));
        };
    }
    void TearDown() override { ResetProcessState(); }

    static bool Called(const std::string& call) {
        return std::find(StubCalls().begin(), StubCalls().end(), call) != StubCalls().end();
    }
    static bool CalledStartingWith(const std::string& prefix) {
        // Searching backwards from position 0 can match only at the very start, so this is a
        // prefix test and does not scan the whole call.
        return std::any_of(StubCalls().begin(), StubCalls().end(),
                           [&](const std::string& call) { return call.rfind(prefix, 0) == 0; });
    }
    static int WaitingBoxes() {
        // Counts the message boxes among all open windows by their kind; boxes stay open, so the
        // number grows within a test.
        const std::vector<Gump*> windows = GumpsFrontToBack();
        return static_cast<int>(
            std::count_if(windows.begin(), windows.end(), [](Gump* g) { return g->Is(WaitingGump::kKind); }));
    }
};

// Builds ASCII speech: serial, a two-byte value, type, hue, font, a name field of fixed width 30,
// then the text and its NUL. The tests of short packets leave out the end of this layout.
ServerPacket Speech(uint32_t serial, uint8_t type, const char* text) {
    return ServerPacket(0x1C, true)
        .U32(serial)
        .U16(400)
        .U8(type)
        .U16(0x34)
        .U16(3)
        .Fixed("Speaker", 30)
        .Text(text)
        .U8(0);
}

TEST_F(SpeechEffectHandlers, SpeechTextStopsAtThePacketEnd) {
    // No NUL: the text is the rest of the packet.
    EXPECT_EQ(
        Feed(HandleAsciiSpeechPacket,
             ServerPacket(0x1C, true).U32(0x777).U16(0).U8(0).U16(1).U16(3).Fixed("N", 30).Text("tail")),
        PacketStatus::Handled);
    // Serial 0x777 names no object, so the text goes to the system lines, with hue 1 and font 3 as
    // sent.
    EXPECT_EQ(SystemLines(), std::vector<std::string>{"1 3 tail"});
    SystemLines().clear();
    // A packet that ends right after the name is still valid: its text is empty and no line is
    // shown for it.
    EXPECT_EQ(Feed(HandleAsciiSpeechPacket,
                   ServerPacket(0x1C, true).U32(0x777).U16(0).U8(0).U16(1).U16(3).Fixed("N", 30)),
              PacketStatus::Handled);
    // Here the name has 20 of its 30 bytes, so the fixed part is incomplete and the packet is
    // refused.
    EXPECT_EQ(Feed(HandleAsciiSpeechPacket,
                   ServerPacket(0x1C, true).U32(0x777).U16(0).U8(0).U16(1).U16(3).Fixed("N", 20)),
              PacketStatus::Malformed);
    // Covers both packets above, as the list was last cleared before the first of them.
    EXPECT_TRUE(SystemLines().empty());
}

TEST_F(SpeechEffectHandlers, LocalizedMessagesReadTheirArgumentsInsideThePacket) {
    // The arguments hold one whole UTF-16 unit and then a single byte; reading a unit there would
    // run past the packet.
    EXPECT_EQ(Feed(HandleLocalizedMessagePacket, ServerPacket(0xC1, true)
                                                     .U32(MobileSerial)
                                                     .U16(400)
                                                     .U8(0)
                                                     .U16(0)
                                                     .U16(3)
                                                     .U32(500000)
                                                     .Fixed("Guard", 30)
                                                     .WideLittle(u"x")
                                                     .U8('y')),
              PacketStatus::Handled)
        << "an odd last byte and no NUL end the arguments";
    EXPECT_TRUE(CalledStartingWith("ShowUnicodeSystemMessage 0 3 ")) << "the speaker is not known";
    // The name field is cut at 10 of its 30 bytes. The arguments may be short, the fixed part may
    // not.
    EXPECT_EQ(Feed(HandleLocalizedMessagePacket, ServerPacket(0xC1, true)
                                                     .U32(MobileSerial)
                                                     .U16(400)
                                                     .U8(0)
                                                     .U16(0)
                                                     .U16(3)
                                                     .U32(500000)
                                                     .Fixed("G", 10)),
              PacketStatus::Malformed);
}

TEST_F(SpeechEffectHandlers, AffixFlagsPlaceTheAffixAndChooseTheSpeaker) {
    enum Place { Before, After, NotShown };
    struct Case {
        uint8_t flags;
        Place place;
        const char* speaker;
    };
    // From 0 to 5 an odd value puts the affix before the text and an even one after it. Values 2
    // and 3 speak as the system, the others as the speaker. 6 and 200 show nothing, though the
    // packet still counts as handled.
    const std::vector<Case> cases = {
        {0, After, "speaker"}, {1, Before, "speaker"}, {2, After, "system"},   {3, Before, "system"},
        {4, After, "speaker"}, {5, Before, "speaker"}, {6, NotShown, nullptr}, {200, NotShown, nullptr},
    };
    // The mobile has to exist, or the speaker cases would fall back to a system line and look like
    // the system ones.
    ASSERT_NE(testkit::AddTestMobile(MobileSerial), nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.flags));
        StubCalls().clear();
        EXPECT_EQ(Feed(HandleLocalizedAffixPacket, ServerPacket(0xCC, true)
                                                       .U32(MobileSerial)
                                                       .U16(400)
                                                       .U8(0)
                                                       .U16(0)
                                                       .U16(3)
                                                       .U32(500000)
                                                       .U8(c.flags)
                                                       .Fixed("Guard", 30)
                                                       .Text("<sir>")
                                                       .U8(0)
                                                       .Wide(u"a")
                                                       .U16(0)),
                  PacketStatus::Handled);
        if (c.place == NotShown) {
            EXPECT_TRUE(StubCalls().empty());
            // Must leave before the speaker is used: it is null in these cases, and building a
            // string from null is undefined.
            continue;
        }
        // One call exactly, so a message cannot appear both over the speaker and among the system
        // lines.
        ASSERT_EQ(StubCalls().size(), 1u);
        const std::string prefix =
            std::string(c.speaker) == "speaker" ? "ShowUnicodeText " : "ShowUnicodeSystemMessage 0 3 ";
        const std::string& call = StubCalls()[0];
        ASSERT_EQ(call.rfind(prefix, 0), 0u) << call;
        const std::string line = call.substr(prefix.size());
        // "<sir>" alone is 5 characters, so anything longer must contain the message text as well.
        EXPECT_GT(line.size(), 5u) << "the localised text is there too";
        if (c.place == Before) {
            EXPECT_EQ(line.rfind("<sir>", 0), 0u) << line;
        } else {
            EXPECT_EQ(line.substr(line.size() - 5), "<sir>") << line;
        }
    }
    // An affix without its NUL runs to the end; no arguments follow.
    StubCalls().clear();
    // Flag 3 puts the affix first and speaks as the system, so the line must begin with "end", the
    // last three bytes of the packet.
    EXPECT_EQ(Feed(HandleLocalizedAffixPacket, ServerPacket(0xCC, true)
                                                   .U32(1)
                                                   .U16(0)
                                                   .U8(0)
                                                   .U16(0)
                                                   .U16(3)
                                                   .U32(1)
                                                   .U8(3)
                                                   .Fixed("G", 30)
                                                   .Text("end")),
              PacketStatus::Handled);
    ASSERT_EQ(StubCalls().size(), 1u);
    EXPECT_EQ(StubCalls()[0].rfind("ShowUnicodeSystemMessage 0 3 end", 0), 0u);
    // One byte short of the 30-byte name is already enough for a refusal.
    EXPECT_EQ(Feed(HandleLocalizedAffixPacket,
                   ServerPacket(0xCC, true).U32(1).U16(0).U8(0).U16(0).U16(3).U32(1).U8(3).Fixed("G", 29)),
              PacketStatus::Malformed);
}

TEST_F(SpeechEffectHandlers, EffectsTakeMobilesAsEndsAndParticlesSkipGraphicsZeroAndOne) {
    testkit::AddTestMobile(MobileSerial);
    // Builds the three effect packets from one layout. 0x70 is 28 bytes with its id: a kind, two
    // serials, the graphic, two places of 5 bytes and 6 more bytes. 0xC0 adds hue and render mode
    // for 36, and 0xC7 a further 13 bytes for 49.
    const auto effect = [](uint8_t id, uint16_t graphic) {
        ServerPacket packet(id);
        // The places are (1, 2, 3) and (4, 5, 6); the second serial, 0x777, names nobody, so the
        // effect has no target mobile.
        packet.U8(0).U32(MobileSerial).U32(0x777).U16(graphic).U16(1).U16(2).U8(3).U16(4).U16(5).U8(6);
        packet.U8(1).U8(2).U8(3).U8(4).U8(5).U8(6);
        if (id != 0x70) {
            packet.U32(0x21).U32(2);
        }
        if (id == 0xC7) {
            packet.U16(0).U16(0).U16(0).U32(0).U8(0).U8(0).U8(0);
        }
        return packet;
    };
    // The newest effect: a missile from the mobile to the place, since 0x777 names no mobile.
    const auto newest = [] { return gump_cast<EffectGump>(GumpList().front); };
    EXPECT_EQ(Feed(HandleEffectPacket, effect(0x70, 0x36B0)), PacketStatus::Handled);
    ASSERT_NE(newest(), nullptr);
    // 0x36B0 is 14000: the graphic is used as the art number unchanged.
    EXPECT_EQ(newest()->CurrentArt(), 14000);
    EXPECT_EQ(newest()->TargetMobile(), nullptr);
    // The effect starts where the source mobile stands; the x of 1 in the packet is not used when
    // the serial is known.
    EXPECT_EQ(newest()->WorldPart()->x, FindObjectBySerial(MobileSerial)->x);
    // 0x70 carries no hue, so it must read as 0; the hued packet brings 0x21, which is 33.
    EXPECT_EQ(newest()->Hue(), 0u);
    EXPECT_EQ(Feed(HandleHuedEffectPacket, effect(0xC0, 0x36B0)), PacketStatus::Handled);
    EXPECT_EQ(newest()->Hue(), 33u);
    EXPECT_EQ(newest()->RenderMode(), 2u);
    EXPECT_EQ(CountEffects(), 2);
    // Both graphics are accepted as handled packets, but the count stays at the two effects made
    // before.
    for (uint16_t graphic : {0, 1}) {
        EXPECT_EQ(Feed(HandleParticleEffectPacket, effect(0xC7, graphic)), PacketStatus::Handled);
        EXPECT_EQ(CountEffects(), 2);
    }
    // 2 is the lowest graphic that makes an effect. Its art number differs from the earlier ones,
    // so the front gump must be the new one.
    EXPECT_EQ(Feed(HandleParticleEffectPacket, effect(0xC7, 2)), PacketStatus::Handled);
    EXPECT_EQ(newest()->CurrentArt(), 2);
    EXPECT_EQ(newest()->Hue(), 33u);
}

TEST_F(SpeechEffectHandlers, SequenceOrderErrorsOnlyShowTheirBox) {
    // 1 is sent while no sequence is open, so a message box is the only result.
    EXPECT_EQ(Feed(HandleSequencePacket, ServerPacket(0x7B).U8(1)), PacketStatus::Handled);
    EXPECT_EQ(WaitingBoxes(), 1);
    EXPECT_TRUE(StubCalls().empty());
    EXPECT_EQ(OpenMessageBoxTexts(), std::vector<std::string>{"not sequencing!"});
    StubCalls().clear();
    EXPECT_EQ(Feed(HandleSequencePacket, ServerPacket(0x7B).U8(0)), PacketStatus::Handled);
    EXPECT_TRUE(StubCalls().empty());
    EXPECT_TRUE(EffectSequences::IsOpen());
    // The view's answer comes from this flag and not from EffectSequences, so it has to be raised
    // by hand once the sequence has begun.
    SequenceOpen() = true;

    // Sounds while the sequence is open are recorded into it.
    StubCalls().clear();
    EXPECT_EQ(Feed(HandleSoundPacket, ServerPacket(0x54).U8(1).U16(0x2A).U16(0).U16(1).U16(2).U16(3)),
              PacketStatus::Handled);
    // The append is the only call, so the sound was recorded in place of being played.
    EXPECT_EQ(StubCalls(), std::vector<std::string>{"AppendToEffectSequence 8 8"});

    StubCalls().clear();
    // A second 0 while a sequence is open adds another box and makes no request to the view.
    EXPECT_EQ(Feed(HandleSequencePacket, ServerPacket(0x7B).U8(0)), PacketStatus::Handled);
    EXPECT_EQ(WaitingBoxes(), 2);
    EXPECT_TRUE(StubCalls().empty());
    EXPECT_EQ(OpenMessageBoxTexts(), (std::vector<std::string>{"not sequencing!", "already sequencing!"}));
    StubCalls().clear();
    // 4 ends the sequence that the first 0 opened; the refused second 0 did not close it or start
    // another.
    EXPECT_EQ(Feed(HandleSequencePacket, ServerPacket(0x7B).U8(4)), PacketStatus::Handled);
    EXPECT_TRUE(StubCalls().empty());
    EXPECT_FALSE(EffectSequences::IsOpen());
    // The packet is only its id, with no byte left to say what to do.
    EXPECT_EQ(Feed(HandleSequencePacket, ServerPacket(0x7B)), PacketStatus::Malformed);
}

TEST_F(SpeechEffectHandlers, SoundsMusicAndWeather) {
    struct Case {
        const char* what;
        PacketHandler handler;
        ServerPacket packet;
        // The exact list of requests expected; an empty one means that the packet is handled
        // without reaching a hook.
        std::vector<std::string> calls;
    };
    // Sound 1339 is the last that plays: 1340 is dropped quietly but still reported as handled.
    // The ignored pair is tried under both ids, since one handler serves a variable and a fixed
    // length packet.
    const std::vector<Case> cases = {
        {"ambient", HandleSoundPacket, ServerPacket(0x54).U8(0).U16(0x30).U16(0).U16(1).U16(2).U16(3), {}},
        {"at a place",
         HandleSoundPacket,
         ServerPacket(0x54).U8(1).U16(1339).U16(0).U16(1).U16(2).U16(3),
         {"PlaySoundAtObject 1339 1 2 3"}},
        {"past the highest sound",
         HandleSoundPacket,
         ServerPacket(0x54).U8(1).U16(1340).U16(0).U16(1).U16(2).U16(3),
         {}},
        {"music", HandleMusicPacket, ServerPacket(0x6D).U16(7), {}},
        // A storm starts with thunder.
        {"weather",
         HandleWeatherPacket,
         ServerPacket(0x65).U8(1).U8(40).U8(10),
         {"PlaySoundAtObject 40 0 0 0"}},
        {"ignored variable pair", HandleIgnoredPairPacket, ServerPacket(0x69, true).U16(5), {}},
        {"ignored fixed pair", HandleIgnoredPairPacket, ServerPacket(0x6A).U16(5), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StubCalls().clear();
        EXPECT_EQ(Feed(c.handler, c.packet), PacketStatus::Handled);
        EXPECT_EQ(StubCalls(), c.calls);
    }
    // The ambient sound and the music reached no hook in the loop, so their effect is read from
    // the state they left: 0x30 is 48, and song 7.
    EXPECT_EQ(TheSoundState().ambientId, 48);
    EXPECT_EQ(TheMusicState().serverSong, 7);
    // The pair needs two bytes even though its value is ignored; with one it is refused.
    EXPECT_EQ(Feed(HandleIgnoredPairPacket, ServerPacket(0x69, true).U8(5)), PacketStatus::Malformed);
    EXPECT_EQ(Feed(HandleSoundPacket, ServerPacket(0x54).U8(1).U16(3)), PacketStatus::Malformed);
}

TEST_F(SpeechEffectHandlers, EveryCutIsDroppedWholeOrReadInsideItsBytes) {
    // With a known mobile and an open sequence, the handlers take the paths that make requests, so
    // a request made too early would be seen.
    testkit::AddTestMobile(MobileSerial);
    SequenceOpen() = true;
    const std::vector<std::pair<PacketHandler, ServerPacket>> cases = {
        {HandleAsciiSpeechPacket, Speech(MobileSerial, 0, "Hail")},
        {HandleAsciiSpeechPacket, Speech(NoSpeaker, 1, "Hail")},
        {HandleLocalizedMessagePacket, ServerPacket(0xC1, true)
                                           .U32(MobileSerial)
                                           .U16(0)
                                           .U8(0)
                                           .U16(0)
                                           .U16(3)
                                           .U32(500000)
                                           .Fixed("G", 30)
                                           .WideLittle(u"ab")
                                           .U16(0)},
        {HandleLocalizedAffixPacket, ServerPacket(0xCC, true)
                                         .U32(MobileSerial)
                                         .U16(0)
                                         .U8(0)
                                         .U16(0)
                                         .U16(3)
                                         .U32(500000)
                                         .U8(1)
                                         .Fixed("G", 30)
                                         .Text("x")
                                         .U8(0)
                                         .Wide(u"ab")
                                         .U16(0)},
        {HandleEffectPacket, ServerPacket(0x70).U8(0).U32(MobileSerial).U32(0).U16(5).Fixed("", 16)},
        {HandleHuedEffectPacket, ServerPacket(0xC0).U8(0).U32(MobileSerial).U32(0).U16(5).Fixed("", 24)},
        {HandleParticleEffectPacket, ServerPacket(0xC7).U8(0).U32(MobileSerial).U32(0).U16(5).Fixed("", 37)},
        {HandleSequencePacket, ServerPacket(0x7B).U8(1)},
        {HandleSoundPacket, ServerPacket(0x54).U8(1).U16(5).U16(0).U16(1).U16(2).U16(3)},
        {HandleMusicPacket, ServerPacket(0x6D).U16(3)},
        {HandleWeatherPacket, ServerPacket(0x65).U8(1).U8(2).U8(3)},
        {HandleIgnoredPairPacket, ServerPacket(0x69, true).U16(1)},
    };
    for (const auto& [handler, packet] : cases) {
        const std::vector<uint8_t> whole = packet.Bytes();
        SCOPED_TRACE(testing::Message() << "id " << static_cast<int>(whole[0]));
        // Starts at 1 because the id byte is read from both the whole packet and the cut.
        for (size_t count = 1; count <= whole.size(); ++count) {
            SCOPED_TRACE(count);
            // A separate copy of exactly count bytes, so the rest of the whole packet does not lie
            // behind the cut.
            std::vector<uint8_t> cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(count));
            // Ids of variable length state their size in bytes 1 and 2. It is rewritten to fit the
            // cut, in host byte order, so that the handler meets a complete shorter packet; below
            // 3 bytes there is no room for it.
            if (IsVariableLengthId(cut[0]) && cut.size() >= 3) {
                const auto length = static_cast<uint16_t>(cut.size());
                std::memcpy(&cut[1], &length, 2);
            }
            // The lists are emptied for each cut, or calls from a longer or earlier packet would
            // be blamed on this one.
            StubCalls().clear();
            SystemLines().clear();
            OverheadTexts().clear();
            PacketReader reader(cut);
            const PacketStatus status = handler(reader);
            if (count == whole.size()) {
                EXPECT_EQ(status, PacketStatus::Handled);
            } else if (status == PacketStatus::Malformed) {
                // A refusal must come before any request, so a handler has to read its fixed
                // fields first and act afterwards. Shorter cuts that are handled are not checked
                // here, as a missing text or argument is allowed.
                EXPECT_TRUE(StubCalls().empty());
                EXPECT_TRUE(SystemLines().empty());
                EXPECT_TRUE(OverheadTexts().empty());
            }
        }
    }
}

} // namespace
