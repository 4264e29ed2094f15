#pragma once

#include <cstdint>
#include <string_view>

// What the speech entry line asks of the floors above it: the overlay that shows the line and the
// staff's shard-session commands. The shell fills this at start-up; an empty hook does nothing.
struct SpeechEntryHooks {
    void (*showLine)(std::u16string_view text, uint16_t hue, uint16_t font, bool unicode) = nullptr;

    void (*connectToShard)(const char* name) = nullptr;
    void (*closeShardSession)() = nullptr;
    void (*switchShard)(int32_t id) = nullptr;
};
SpeechEntryHooks& TheSpeechEntryHooks();
