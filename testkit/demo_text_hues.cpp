#include "testkit/demo_text_hues.h"

#include "testkit/demo_art_paint.h"
#include "testkit/hues_writer.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace testkit {

namespace {

// From black up to the ink, which every shade from the twelfth on keeps.
constexpr int InkShade = 12;

std::array<uint16_t, 32> InkRamp(int red, int green, int blue) {
    std::array<uint16_t, 32> ramp{};
    for (int shade = 0; shade < 32; ++shade) {
        const int step = std::min(shade + 1, InkShade);
        ramp[static_cast<size_t>(shade)] =
            Rgb(red * step / InkShade, green * step / InkShade, blue * step / InkShade);
    }
    return ramp;
}

struct TextHue {
    int hue;
    int red, green, blue;
    const char* name;
};

// Hue numbers as the windows use them; the table's entry is the number less one.
constexpr TextHue TextHues[] = {
    {1, 3, 3, 3, "black ink"},     {33, 2, 11, 4, "green ink"}, {53, 1, 9, 9, "teal ink"},
    {101, 2, 9, 3, "forest ink"},  {543, 3, 4, 14, "blue ink"}, {648, 11, 4, 2, "brown ink"},
    {847, 12, 2, 6, "maroon ink"}, {902, 4, 5, 8, "slate ink"},
};

// The server list's "Sort:" is UTF-16 text "in white": hue 1153, whose UTF-16 text takes its colour
// from the table entry after the hue's own, that of hue 1154. It stands on the dark stone.
constexpr int SortLabelHue = 1154;

std::array<uint16_t, 32> WhiteRamp() {
    std::array<uint16_t, 32> ramp{};
    for (int shade = 0; shade < 32; ++shade) {
        const int level = 29 + shade * 2 / 31;
        ramp[static_cast<size_t>(shade)] = Rgb(level, level, level);
    }
    return ramp;
}

} // namespace

void SetDemoTextHues(HuesWriter& hues) {
    for (const TextHue& text : TextHues) {
        hues.SetRamp(text.hue - 1, InkRamp(text.red, text.green, text.blue), text.name);
    }
    hues.SetRamp(SortLabelHue - 1, WhiteRamp(), "white");
    for (const DemoSpeechHue& speech : DemoSpeechHues) {
        hues.SetShades(speech.hue - 1, DemoSpeechFirstShade, 31, Rgb(speech.red, speech.green, speech.blue));
    }
}

} // namespace testkit
