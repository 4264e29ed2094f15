#pragma once

#include <cstdint>

// Where a system line goes until the journal keeps them: the game windows float it as a text
// without owner. They fill this at start-up; empty, the line is dropped.
struct SystemLineHooks {
    void (*systemLineShown)(const char* text, uint16_t hue, uint16_t font) = nullptr;
};
SystemLineHooks& TheSystemLineHooks();
