#pragma once

#include <cstdint>

// What the land, frame and rotated drawing read of the world view's frame and its hiding rules,
// whose own code is not written yet (stand-ins in view/stubs.cpp).

// The world pixel of the view's top-left corner.
struct ViewPosition {
    int32_t X = 0;
    int32_t Y = 0;
};
extern ViewPosition ViewTopLeft;

// While on, land and objects above the cut height are left out.
struct TerrainCutState {
    bool on = false;
    int32_t height = 0;
};
extern TerrainCutState TerrainCut;

// Whether the quad of four corner heights is split along its 0-2 diagonal: |h1 - h3| >= |h0 - h2|.
bool IsSecondDiagonalSteeper(const int32_t* corners);
