#pragma once

#include <array>
#include <cstdint>

constexpr int CharacterSlotCount = 6;

// Speech and emote hues of every character slot, kept in "chardata.mul".
struct CharacterHueTable {
    std::array<uint16_t, CharacterSlotCount> speech{};
    std::array<uint16_t, CharacterSlotCount> emote{};
};

// How the player's own words look: the hues and fonts of speech and emotes, the party message hue,
// and the per-slot hue table they are taken from when a character is chosen. The hues start at the
// defaults of a slot with none saved.
struct SpeechSettings {
    SpeechSettings();
    void Reset();

    uint16_t SpeechHue;
    uint16_t EmoteHue;
    uint16_t SpeechFont = 3;
    uint16_t EmoteFont = 3;
    uint16_t PartyMessageHue = 144;
    CharacterHueTable CharacterHues;
};

SpeechSettings& TheSpeechSettings();
