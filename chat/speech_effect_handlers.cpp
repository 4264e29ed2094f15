/*
 * Turns server packets about speech, effects, sound, music and weather into calls on the client's
 * display and sound code. A handler reads its fixed fields in wire order, then asks IsBad, so a
 * short packet is reported as Malformed before anything is shown or played. The layouts that
 * several packets have in common, the speech header and the effect body, are read by helpers.
 * While an effect sequence is open, sounds are appended to it instead of being played, so the
 * sequence packet changes what later sound packets do.
 */
#include "chat/speech_effect_handlers.h"

#include "audio/server_sounds.h"
#include "chat/incoming_speech.h"
#include "core/call_hook.h"
#include "core/wide_string.h"
#include "core/wide_text.h"
#include "net/packet_fields.h"
#include "resources/cliloc.h"
#include "resources/def_tables.h"
#include "resources/language.h"
#include "ui/gump_manager.h"
#include "view/server_effects.h"
#include "world/mobile.h"
#include "world/object_lookup.h"
#include "world/sound_requests.h"
#include "world/world_view_requests.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <string_view>

namespace {

constexpr size_t SpeakerNameLength = 30;
constexpr size_t SpeakerNameCharacters = 29;
constexpr size_t LocalizedTextCharacters = 1023;
constexpr size_t AffixArgumentCharacters = 511;
constexpr uint16_t HighestSound = 1339;
constexpr uint8_t SoundRecordKind = 8;

// Bytes of a text field up to its first NUL.
std::string TextOf(std::span<const uint8_t> bytes) {
    std::string text(bytes.begin(), bytes.end());
    // Without a NUL, find gives npos, the largest size_t, so min keeps the whole field.
    text.resize(std::min(text.size(), text.find('\0')));
    return text;
}

// All 30 bytes are read even for a short name, so the reader stands at the next field; a name
// without a NUL loses its last byte.
std::string SpeakerName(PacketReader& packet) {
    std::string name = TextOf(packet.ReadBytes(SpeakerNameLength));
    name.resize(std::min(name.size(), SpeakerNameCharacters));
    return name;
}

// UTF-16 characters up to a 16-bit NUL or the packet's end, at most limit of them.
std::u16string ReadUnicodeArguments(PacketReader& packet, bool bigEndian, size_t limit) {
    std::u16string text;
    while (packet.Remaining() >= 2) {
        const std::span<const uint8_t> unit = packet.ReadBytes(2);
        // The bytes 00 41 give 'A' in big-endian order and 0x4100 in little-endian order.
        const auto value =
            static_cast<char16_t>(bigEndian ? (unit[0] << 8) | unit[1] : unit[0] | (unit[1] << 8));
        if (value == 0) {
            break;
        }
        // Units beyond the limit are read and dropped, so the reading still ends at the NUL.
        if (text.size() < limit) {
            text.push_back(value);
        }
    }
    return text;
}

// Without arguments the text stays as GetCliloc gave it. A null result becomes an empty string, so
// callers need no null test.
std::u16string LocalizedText(uint32_t number, const std::u16string& arguments) {
    WideString text;
    GetCliloc(text, static_cast<int32_t>(number), 0);
    if (!arguments.empty()) {
        FormatCliloc(text, arguments.c_str(), static_cast<int32_t>(number), false);
    }
    return text.c_str() != nullptr ? std::u16string(text.c_str(), static_cast<size_t>(text.Length()))
                                   : std::u16string();
}

// Filled-in arguments or a joined affix can make a line longer than its parts' own limits, so the
// cut comes last, on the finished text.
std::u16string CutLine(std::u16string text) {
    text.resize(std::min(text.size(), LocalizedTextCharacters));
    return text;
}

struct SpeechHeader {
    uint32_t serial = 0;
    uint16_t graphic = 0;
    uint8_t type = 0;
    uint16_t hue = 0;
    uint16_t font = 0;
};

// Makes no IsBad test of its own: callers make it after their later fixed fields and before they
// use the header.
SpeechHeader ReadSpeechHeader(PacketReader& packet) {
    SpeechHeader header;
    header.serial = packet.ReadUInt32();
    header.graphic = packet.ReadUInt16();
    header.type = packet.ReadByte();
    header.hue = packet.ReadUInt16();
    header.font = packet.ReadUInt16();
    return header;
}

// On false the request is only partly filled and must not be used.
bool ReadEffect(PacketReader& packet, GraphicalEffectRequest& effect) {
    effect.type = packet.ReadByte();
    const uint32_t sourceSerial = packet.ReadUInt32();
    const uint32_t targetSerial = packet.ReadUInt32();
    effect.graphic = packet.ReadUInt16();
    effect.sourcePlace.x = packet.ReadUInt16();
    effect.sourcePlace.y = packet.ReadUInt16();
    // The height is a signed byte: 0xFB becomes -5, not 251.
    effect.sourcePlace.z = static_cast<int8_t>(packet.ReadByte());
    effect.targetPlace.x = packet.ReadUInt16();
    effect.targetPlace.y = packet.ReadUInt16();
    effect.targetPlace.z = static_cast<int8_t>(packet.ReadByte());
    const std::span<const uint8_t> bytes = packet.ReadBytes(effect.effectBytes.size());
    if (packet.IsBad()) {
        return false;
    }
    std::copy(bytes.begin(), bytes.end(), effect.effectBytes.begin());
    effect.source = AsMobile(FindObjectBySerial(sourceSerial));
    effect.target = AsMobile(FindObjectBySerial(targetSerial));
    return true;
}

} // namespace

PacketStatus HandleAsciiSpeechPacket(PacketReader& packet) {
    const SpeechHeader header = ReadSpeechHeader(packet);
    const std::string name = SpeakerName(packet);
    if (packet.IsBad()) {
        return PacketStatus::Malformed;
    }
    // The text runs to its NUL or to the packet's end, whichever comes first; a packet that ends
    // with the name has no text to show.
    if (packet.Remaining() == 0) {
        return PacketStatus::Handled;
    }
    const std::string text = TextOf(packet.ReadBytes(packet.Remaining()));
    ShowAsciiSpeech(header.serial, header.graphic, header.type, header.hue, header.font, name.c_str(),
                    text.c_str());
    return PacketStatus::Handled;
}

// The arguments are read after the IsBad test because they may be absent; they then come back
// empty and the text is shown unfilled. Here they are little-endian, in the affix packet
// big-endian.
PacketStatus HandleLocalizedMessagePacket(PacketReader& packet) {
    const SpeechHeader header = ReadSpeechHeader(packet);
    const uint32_t number = packet.ReadUInt32();
    const std::string name = SpeakerName(packet);
    if (packet.IsBad()) {
        return PacketStatus::Malformed;
    }
    const std::u16string arguments = ReadUnicodeArguments(packet, false, LocalizedTextCharacters);
    const std::u16string text = CutLine(LocalizedText(number, arguments));
    ShowIncomingSpeech(header.serial, header.graphic, header.type, header.hue, header.font, GetLanguageCode(),
                       name, text.c_str());
    return PacketStatus::Handled;
}

// An 8-bit affix stands between the name and the arguments, and the flags choose its side: with
// affix "50" and text " gold", flags 1, 3 and 5 give "50 gold", while 0, 2 and 4 give " gold50".
PacketStatus HandleLocalizedAffixPacket(PacketReader& packet) {
    const SpeechHeader header = ReadSpeechHeader(packet);
    const uint32_t number = packet.ReadUInt32();
    const uint8_t flags = packet.ReadByte();
    const std::string name = SpeakerName(packet);
    if (packet.IsBad()) {
        return PacketStatus::Malformed;
    }
    std::string affix;
    // The loop has to eat the NUL as well, since the arguments begin right behind it.
    while (packet.Remaining() > 0) {
        const uint8_t byte = packet.ReadByte();
        if (byte == 0) {
            break;
        }
        affix.push_back(static_cast<char>(byte));
    }
    const std::u16string arguments = ReadUnicodeArguments(packet, true, AffixArgumentCharacters);
    const std::u16string filled = LocalizedText(number, arguments);
    const std::u16string wideAffix = WidenedText(affix);
    std::u16string text;
    switch (flags) {
    case 1:
    case 3:
    case 5:
        text = wideAffix + filled;
        break;
    case 0:
    case 2:
    case 4:
        text = filled + wideAffix;
        break;
    default:
        return PacketStatus::Handled;
    }
    text = CutLine(std::move(text));
    // Flags 2 and 3 replace the speaker's serial by 0; the graphic, hue, font and name still go
    // along.
    const uint32_t speaker = flags == 2 || flags == 3 ? 0 : header.serial;
    ShowIncomingSpeech(speaker, header.graphic, header.type, header.hue, header.font, GetLanguageCode(), name,
                       text.c_str());
    return PacketStatus::Handled;
}

PacketStatus HandleEffectPacket(PacketReader& packet) {
    GraphicalEffectRequest effect;
    if (!ReadEffect(packet, effect)) {
        return PacketStatus::Malformed;
    }
    CreateGraphicalEffectShort(effect);
    return PacketStatus::Handled;
}

// ReadEffect's result is kept while the last two fields are read and then tested together with
// IsBad, so a cut in either part makes no effect.
PacketStatus HandleHuedEffectPacket(PacketReader& packet) {
    GraphicalEffectRequest effect;
    const bool read = ReadEffect(packet, effect);
    const uint32_t hue = packet.ReadUInt32();
    const uint32_t renderMode = packet.ReadUInt32();
    if (!read || packet.IsBad()) {
        return PacketStatus::Malformed;
    }
    CreateGraphicalEffect(effect, hue, renderMode);
    return PacketStatus::Handled;
}

PacketStatus HandleParticleEffectPacket(PacketReader& packet) {
    GraphicalEffectRequest effect;
    const bool read = ReadEffect(packet, effect);
    const uint32_t hue = packet.ReadUInt32();
    const uint32_t renderMode = packet.ReadUInt32();
    packet.Skip(13);
    if (!read || packet.IsBad()) {
        return PacketStatus::Malformed;
    }
    // Graphics 0 and 1 draw nothing here; the packet still counts as Handled.
    if (effect.graphic > 1) {
        CreateGraphicalEffect(effect, hue, renderMode);
    }
    return PacketStatus::Handled;
}

// Flag 0 opens the sequence, another value closes it and is handed on. A request that does not fit
// the present state only shows a message.
PacketStatus HandleSequencePacket(PacketReader& packet) {
    const uint8_t flag = packet.ReadByte();
    if (packet.IsBad()) {
        return PacketStatus::Malformed;
    }
    if (flag == 0) {
        if (CallHook(&WorldViewRequests::isEffectSequenceOpen)) {
            OpenWaitingGump("already sequencing!");
        } else {
            OpenEffectSequence();
        }
    } else if (!CallHook(&WorldViewRequests::isEffectSequenceOpen)) {
        OpenWaitingGump("not sequencing!");
    } else {
        CloseEffectSequence(flag);
    }
    return PacketStatus::Handled;
}

PacketStatus HandleSoundPacket(PacketReader& packet) {
    const uint8_t mode = packet.ReadByte();
    uint16_t sound = packet.ReadUInt16();
    packet.ReadUInt16();
    const uint16_t x = packet.ReadUInt16();
    const uint16_t y = packet.ReadUInt16();
    const uint16_t z = packet.ReadUInt16();
    if (packet.IsBad()) {
        return PacketStatus::Malformed;
    }
    // Ambient sounds leave before the replacement table and the range test, so SetAmbientSound
    // gets the packet's number unchanged.
    if (mode == 0) {
        SetAmbientSound(sound);
        return PacketStatus::Handled;
    }
    if (const DefTable* table = DefTables::Get(DefTableSlot::Sound);
        table != nullptr && table->Contains(sound)) {
        sound = table->Lookup(sound, 0);
    }
    // The test comes after the lookup, so it judges the number that would be played: 1339 passes,
    // 1340 is dropped silently.
    if (sound > HighestSound) {
        return PacketStatus::Handled;
    }
    if (CallHook(&WorldViewRequests::isEffectSequenceOpen)) {
        // The record is four 16-bit values, 8 bytes in the machine's own byte order, with the
        // sound number already replaced.
        const std::array<uint16_t, 4> fields = {sound, x, y, z};
        std::array<uint8_t, sizeof fields> record{};
        std::memcpy(record.data(), fields.data(), record.size());
        CallHook(&WorldViewRequests::appendToEffectSequence, SoundRecordKind, record);
        return PacketStatus::Handled;
    }
    // z was read unsigned; the cast turns 0xFFFB into the height -5.
    CallHook(&SoundRequests::playSoundAtObject, sound, x, y, static_cast<int16_t>(z), 1.0F, 0, 0, 0);
    return PacketStatus::Handled;
}

PacketStatus HandleMusicPacket(PacketReader& packet) {
    const uint16_t song = packet.ReadUInt16();
    if (packet.IsBad()) {
        return PacketStatus::Malformed;
    }
    PlayServerMusic(song);
    return PacketStatus::Handled;
}

PacketStatus HandleWeatherPacket(PacketReader& packet) {
    const uint8_t type = packet.ReadByte();
    const uint8_t count = packet.ReadByte();
    const uint8_t temperature = packet.ReadByte();
    if (packet.IsBad()) {
        return PacketStatus::Malformed;
    }
    HandleWeather(type, count, temperature);
    return PacketStatus::Handled;
}

// Takes two bytes and drops them; the read is still needed to tell a short packet from a whole
// one.
PacketStatus HandleIgnoredPairPacket(PacketReader& packet) {
    packet.ReadUInt16();
    return packet.IsBad() ? PacketStatus::Malformed : PacketStatus::Handled;
}
