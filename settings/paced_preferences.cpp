/*
 * Collects key values in memory and writes them to the preferences files in batches. Write queues
 * or replaces a value and then tries WriteDue, which calls WriteAll when the gap has passed.
 */
#include "settings/paced_preferences.h"

#include "core/hook_tables.h"
#include "core/ticks.h"
#include "settings/preferences.h"
#include "settings/preferences_files.h"

#include <optional>
#include <vector>

namespace {

struct WaitingKey {
    PreferenceKey kind;
    std::string value;
    // The file as it was when the value came: a logout or a character change meanwhile must not send
    // it to another character's file.
    std::optional<std::string> perCharacterName;
};

struct PacedState {
    std::vector<WaitingKey> waiting;
    bool writtenBefore = false;
    uint32_t lastWrite = 0;
};

PacedState& ThePacedState() {
    return ContextObject<PacedState>();
}

} // namespace

namespace PacedPreferences {

void Write(PreferenceKey kind, const std::string& value, uint32_t now) {
    PacedState& state = ThePacedState();
    std::optional<std::string> perCharacterName = PerCharacterPreferencesName();
    bool replaced = false;
    for (WaitingKey& key : state.waiting) {
        // The file name is part of the match, so the same key waiting for two characters keeps
        // both values.
        if (key.kind == kind && key.perCharacterName == perCharacterName) {
            key.value = value;
            replaced = true;
        }
    }
    if (!replaced) {
        state.waiting.push_back({kind, value, std::move(perCharacterName)});
    }
    WriteDue(now);
}

void WriteDue(uint32_t now) {
    PacedState& state = ThePacedState();
    // The first write never waits. After a write at tick 10000, one at 12000 is held and one at
    // 15000 goes out.
    if (state.waiting.empty() || (state.writtenBefore && ElapsedTicks(now, state.lastWrite) < MinimumGapMs)) {
        return;
    }
    WriteAll();
    state.writtenBefore = true;
    state.lastWrite = now;
}

void WriteAll() {
    std::vector<WaitingKey> waiting;
    // Swapping empties the shared list before any file is written.
    waiting.swap(ThePacedState().waiting);
    if (waiting.empty()) {
        return;
    }
    // Must outlive the loop: its end triggers the rewrite of each file.
    PreferenceWriteBatch batch;
    for (const WaitingKey& key : waiting) {
        Preferences::WriteKeyInto(key.perCharacterName, key.kind, key.value.c_str());
    }
}

} // namespace PacedPreferences
