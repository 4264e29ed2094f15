#pragma once

#include <cstdint>

// The ids under which windows are opened by id; the same ids name their art.
constexpr int32_t JournalGumpId = 7;
constexpr int32_t StatusGumpId = 8;
constexpr int32_t PaperdollGumpId = 10;
constexpr int32_t ShopGumpId = 48;
constexpr int32_t StackGumpId = 49;
constexpr int32_t OptionsGumpId = 5000;
constexpr int32_t RadarSmallGumpId = 5010;
constexpr int32_t RadarLargeGumpId = 5011;
constexpr int32_t CombatAbilityBookGumpId = 11010;
