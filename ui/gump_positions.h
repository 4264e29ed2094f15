#pragma once

#include <cstdint>

// Where server-described windows were last dragged, by type id or by the alias a type shares.
void SetGumpPositionAlias(int32_t typeId, int32_t aliasId);
void RememberGumpPosition(int32_t typeId, int32_t x, int32_t y);
// (-1, -1) when none is stored.
void GetRememberedGumpPosition(int32_t typeId, int32_t& x, int32_t& y);
void ClearGumpPositionMemory();
