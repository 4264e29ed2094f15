#pragma once

#include <cstdint>
#include <utility>

// The colours of a chat line by user kind: {text, name}.
std::pair<int32_t, int32_t> ChatLineColours(int32_t kind);
