/*
 * Keeps 32-bit numbers as decimal text under a single settings key; reads turn any failure into an
 * empty optional, and writes first ask whether the key exists.
 */
#include "settings/harvest_settings.h"

#include "platform/settings_store.h"

#include <charconv>
#include <string>

bool HarvestSettingsExist() {
    return platform::TheSettingsStore().KeyExists(HarvestSettingsKey);
}

std::optional<uint32_t> ReadHarvestValue(std::string_view name) {
    const std::optional<std::string> text = platform::TheSettingsStore().Read(HarvestSettingsKey, name);
    if (!text) {
        return std::nullopt;
    }
    uint32_t value = 0;
    const char* end = text->data() + text->size();
    const auto [stop, error] = std::from_chars(text->data(), end, value);
    // from_chars takes no sign or leading blank; "12x" fails because stop falls short of end, and
    // "4294967296" fails with an error.
    if (error != std::errc() || stop != end) {
        return std::nullopt;
    }
    return value;
}

void WriteHarvestValue(std::string_view name, uint32_t value) {
    if (HarvestSettingsExist()) {
        platform::TheSettingsStore().Write(HarvestSettingsKey, name, std::to_string(value));
    }
}
