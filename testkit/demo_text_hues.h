#pragma once

namespace testkit {

class HuesWriter;

// The hues the windows write their texts on light paper with (skill and spell names, the tip's box,
// status figures, labels, totals, character creation's labels, the row under the pointer in the
// server list and the drop-down lists) are inks: dark from their middle shades up, where the fonts'
// grey picks its colour, so the texts read on the demo's paper. The server list's "Sort:", in white
// on the stone, is light.
void SetDemoTextHues(HuesWriter& hues);

// The hues the demo's speech and system lines come in. UTF-16 speech is drawn in shade 30 of its hue
// both over the world, outlined in black, and in the journal, on light paper: from shade 26 up these
// hues are a strong colour of middle lightness that reads on both. The fonts' inks pick shades below
// (the journal's dark, the world's light), which stay.
struct DemoSpeechHue {
    int hue;
    int red, green, blue;
    const char* what;
};
inline constexpr DemoSpeechHue DemoSpeechHues[] = {
    {946, 25, 10, 0, "the server's system lines"}, {34, 2, 17, 2, "the villager's speech"},
    {690, 20, 8, 30, "the player's speech"},       {90, 0, 16, 18, "a new character's speech"},
    {549, 26, 5, 22, "the player's emotes"},       {144, 7, 12, 31, "party messages"},
};
inline constexpr int DemoSpeechFirstShade = 26;

} // namespace testkit
