#pragma once

namespace testkit {

class HuesWriter;

// The hues the windows write their texts on light paper with (skill and spell names, the tip's box,
// status figures, labels, totals) are inks: dark from their middle shades up, where the fonts' grey
// picks its colour, so the texts read on the demo's paper.
void SetDemoTextHues(HuesWriter& hues);

} // namespace testkit
