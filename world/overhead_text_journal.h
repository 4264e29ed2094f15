#pragma once

#include <cstddef>
#include <cstdint>

// Whether a new overhead text writes its own journal line. A text shown again after its object came
// back was journalled when it was first shown; speech is journalled by chat, which knows its speaker.
enum class JournalLine : uint8_t { Written, NotWritten };

// Longer texts are cut, on screen and in the journal alike: a server can send any length, and a text
// taller than the view is of no use.
inline constexpr size_t MaxOverheadTextLength = 2048;
