#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// The survey's own values in the settings store, under one key. Nothing is written while that key
// does not exist, so a store the installer never set up stays untouched.
inline constexpr const char* HarvestSettingsKey = "SOFTWARE\\Halvenstead";
inline constexpr const char* HarvestStageValue = "HarvestStage";
inline constexpr const char* UniqueInstanceIdValue = "UniqueInstanceId";
inline constexpr const char* LastHarvestTimeValue = "LastHarvestTime";

bool HarvestSettingsExist();
// The stored number; nothing when it is missing or is not a number.
std::optional<uint32_t> ReadHarvestValue(std::string_view name);
void WriteHarvestValue(std::string_view name, uint32_t value);
