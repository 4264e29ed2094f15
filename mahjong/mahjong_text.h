#pragma once

#include "core/wide_string.h"

#include <cstdint>

// A localised string of the table's windows; empty for no string.
WideString MahjongLocalisedText(int32_t id);
