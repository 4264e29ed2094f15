#pragma once

namespace testkit {

class IndexWriter;

// The status window (10860), the health bars of the player (2051, 2055 in war), of others (2052),
// the bar pieces (2053 to 2057, 40, 41), the locked stat art (the arrows are the controls' own)
// and the party bar's spell buttons.
void AddDemoStatusArt(IndexWriter& gumps);

} // namespace testkit
