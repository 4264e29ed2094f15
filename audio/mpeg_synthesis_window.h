#pragma once

// The standard's synthesis window D[0..511], full scale 1.0.
const float* MpegSynthesisWindow();
