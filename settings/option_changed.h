#pragma once

#include "core/event.h"

#include <cstdint>

struct OptionRow;

// Who gave an option its new value: the program (the options window, a macro, a menu, a window
// keeping its own state there) or a preferences file being read.
enum class OptionSource : uint8_t {
    Program,
    File,
};

// Raised with an option's row once its new value is stored. The floors above the option store
// subscribe at start-up to follow the options whose effect they own.
struct OptionChangedEvent : Event<const OptionRow&, OptionSource> {};
OptionChangedEvent& OptionChanged();
