/*
 * Loads, saves and selects the speech and emote hues kept for each character slot.
 * LoadCharacterHues fills the table in the shared speech settings and makes the session slot's
 * pair current; SaveCharacterHues writes that same table back. Selecting copies values out of the
 * table, so a later change to the table takes effect only when SelectCharacterHues runs again.
 */
#include "settings/character_hues.h"
#include "settings/session_facts.h"
#include "settings/speech_settings.h"

#include "core/atomic_file.h"
#include "core/little_endian.h"
#include "core/report.h"
#include "settings/settings_paths.h"

#include <cstdio>
#include <string_view>

namespace {

constexpr const char* FileName = "chardata.mul";
constexpr size_t VersionZeroSize = 20;
constexpr size_t VersionZeroSlots = 5;
constexpr std::string_view VersionOneHeader = " ver 1\n";
constexpr size_t HeaderSize = 7;
// Two lists of two-byte hues after the header: with six slots, 7 + 2 * 6 * 2 = 31 bytes.
constexpr size_t VersionOneSize = HeaderSize + 2 * CharacterSlotCount * 2;

// The emotes follow the whole speech list, so their place depends on the file's own slot count:
// with 5 slots, emote 0 is at byte 10. The bytes must hold 4 * slots.
void ReadHues(const uint8_t* bytes, size_t slots, CharacterHueTable& hues) {
    for (size_t slot = 0; slot < slots; ++slot) {
        hues.speech[slot] = ReadU16Le(bytes + 2 * slot);
        hues.emote[slot] = ReadU16Le(bytes + 2 * (slots + slot));
    }
}

// The version the 7 header bytes give, read as " ver %ld\n" would.
std::optional<long> HeaderVersion(std::span<const uint8_t> bytes) {
    if (bytes.size() < HeaderSize) {
        return std::nullopt;
    }
    // The copy gives sscanf a terminated text, so it cannot read on into the hue bytes.
    const std::string header(bytes.begin(), bytes.begin() + HeaderSize);
    long version = 0;
    if (std::sscanf(header.c_str(), " ver %ld", &version) != 1) {
        return std::nullopt;
    }
    return version;
}

std::optional<std::string> CharacterFileName() {
    return PerCharacterFileName(FileName);
}

} // namespace

CharacterHueTable DefaultCharacterHues() {
    CharacterHueTable hues;
    hues.speech.fill(DefaultSpeechHue);
    hues.emote.fill(DefaultEmoteHue);
    return hues;
}

bool IsHueTableSlot(int32_t slot) {
    return slot >= 0 && slot < CharacterSlotCount;
}

void SelectCharacterHues(int32_t slot) {
    SpeechSettings& speech = TheSpeechSettings();
    if (!IsHueTableSlot(slot)) {
        speech.SpeechHue = DefaultSpeechHue;
        speech.EmoteHue = DefaultEmoteHue;
        return;
    }
    speech.SpeechHue = speech.CharacterHues.speech[static_cast<size_t>(slot)];
    speech.EmoteHue = speech.CharacterHues.emote[static_cast<size_t>(slot)];
}

// The table is written first because selecting copies from it.
void GiveNewCharacterHues(int32_t slot) {
    if (IsHueTableSlot(slot)) {
        TheSpeechSettings().CharacterHues.speech[static_cast<size_t>(slot)] = NewCharacterSpeechHue;
        TheSpeechSettings().CharacterHues.emote[static_cast<size_t>(slot)] = DefaultEmoteHue;
    }
    SelectCharacterHues(slot);
}

std::optional<CharacterHueTable> ParseCharacterHues(std::span<const uint8_t> bytes) {
    CharacterHueTable hues = DefaultCharacterHues();
    // Version 0 has no header, so only its exact size identifies it; the sixth slot keeps its
    // default hues.
    if (bytes.size() == VersionZeroSize) {
        ReadHues(bytes.data(), VersionZeroSlots, hues);
        return hues;
    }
    // An empty version compares unequal to 1, so an unreadable header is refused too. Bytes beyond
    // the version 1 size are ignored.
    if (HeaderVersion(bytes) != 1 || bytes.size() < VersionOneSize) {
        return std::nullopt;
    }
    ReadHues(bytes.data() + HeaderSize, CharacterSlotCount, hues);
    return hues;
}

std::string SerializeCharacterHues(const CharacterHueTable& hues) {
    std::string out(VersionOneHeader);
    uint8_t value[2];
    for (const auto* list : {&hues.speech, &hues.emote}) {
        for (const uint16_t hue : *list) {
            WriteU16Le(value, hue);
            out.append(reinterpret_cast<const char*>(value), sizeof value);
        }
    }
    return out;
}

void LoadCharacterHues() {
    // Set first, so that a missing, unreadable or damaged file leaves a complete table.
    TheSpeechSettings().CharacterHues = DefaultCharacterHues();
    std::optional<std::string> path;
    if (const auto name = CharacterFileName()) {
        path = FindSettingsFile(*name);
    }
    // A character's own file that was found but proves damaged does not lead back here; it gives
    // the defaults.
    if (!path) {
        path = FindSettingsFile(FileName);
    }
    if (path) {
        if (const auto bytes = ReadWholeFile(*path, ProgramFile)) {
            const auto data = reinterpret_cast<const uint8_t*>(bytes->data());
            if (const auto hues = ParseCharacterHues({data, bytes->size()})) {
                TheSpeechSettings().CharacterHues = *hues;
            } else {
                ReportError("'%s' is damaged; the default hues are used.\n", path->c_str());
            }
        }
    }
    SelectCharacterHues(SessionCharacterSlot());
}

void SaveCharacterHues() {
    const std::string contents = SerializeCharacterHues(TheSpeechSettings().CharacterHues);
    if (const auto name = CharacterFileName()) {
        if (WriteFileAtomically(SettingsWritePath(*name), contents, ProgramFile, false)) {
            return;
        }
    }
    // Reached when the character has no file name or writing its own file failed.
    WriteFileAtomically(SettingsWritePath(FileName), contents, ProgramFile);
}
