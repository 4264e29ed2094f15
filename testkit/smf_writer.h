#pragma once

#include <cstdint>
#include <vector>

// Standard MIDI Files for the music tests and the demo's songs.

struct SmfNote {
    uint32_t startTick = 0;
    uint32_t lengthTicks = 0;
    uint8_t key = 60;
    uint8_t velocity = 100;
};

struct SmfTempo {
    uint32_t tick = 0;
    uint32_t microsecondsPerQuarter = 500000;
};

struct SmfTrack {
    uint8_t channel = 0;
    uint8_t program = 0; // General MIDI instrument
    std::vector<SmfNote> notes;
    std::vector<SmfTempo> tempos;
};

// Format 0 merges every track into one; format 1 writes one track chunk each.
std::vector<uint8_t> WriteSmf(int format, uint16_t ticksPerQuarter, const std::vector<SmfTrack>& tracks);

// A short tune of a few notes on one instrument, with a tempo change half-way.
std::vector<uint8_t> DemoTune(int format, uint8_t program, uint8_t firstKey, uint32_t notes);
