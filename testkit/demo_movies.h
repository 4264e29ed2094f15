#pragma once

#include <cstdint>
#include <filesystem>

// The three start-up movies under "music", each a field of one colour with a white bar that walks
// across it, frames of half the size the program shows them at, and a fading note of its own.
struct DemoMovie {
    const char* name;
    int32_t width, height;
    uint32_t colour; // 0xRRGGBB of the field
};
inline constexpr DemoMovie DemoMovies[] = {
    {"qnlogo.bik", 320, 240, 0x2040C0},
    {"vrwlogo.bik", 320, 240, 0xC04020},
    {"intro.bik", 320, 160, 0x20A040},
};
inline constexpr int32_t DemoMovieFramesPerSecond = 15;
inline constexpr int32_t DemoMovieSoundRate = 22050;

// Writes the movies into install/music with the given number of frames each; false when one could
// not be written.
bool WriteDemoMovies(const std::filesystem::path& install, int32_t frames);
