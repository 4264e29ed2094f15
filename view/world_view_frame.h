#pragma once

#include "gfx/geometry.h"
#include "gfx/painter.h"

#include <array>
#include <cstdint>
#include <vector>

class WorldObject;

// The drawing options as they stood when the rectangle being redrawn began: read once per rectangle
// rather than once per object.
struct ViewPassOptions {
    bool censorFlesh = false;
    bool censorBlood = false;
    bool seeThroughCircle = false;
};

// While on, land and objects above the cut height are left out.
struct TerrainCutState {
    bool on = false;
    int32_t height = 0;
};

// The frame the world is drawn in: the view's size, the dirty rectangles of the ring-addressed
// screen buffer, scrolling, full redraws, the death fade, the palette, the grey ramp, the terrain cut
// and the options of the pass being drawn.
struct WorldViewFrameState {
    static constexpr size_t DirtyCapacity = 256;
    static constexpr size_t LargeCapacity = 1024;

    int32_t viewWidth = 640;
    int32_t viewHeight = 480;
    // The ring start's column and row (the start itself is the display's ScreenRingStart).
    int32_t ringColumn = 0;
    int32_t ringRow = 0;
    std::vector<Rect> DirtyRectList;
    bool FullRedrawPending = false;
    bool LargeDirtyCapacity = false;
    int32_t DeathFadeCounter = 0;
    std::array<uint8_t, 768> palette{};
    // A fresh process state cuts no terrain, as at start.
    TerrainCutState terrainCut;
    ViewPassOptions passOptions;

    WorldViewFrameState();
    void Reset();
};
WorldViewFrameState& TheWorldViewFrame();

int32_t GetViewHalfWidth();
int32_t GetViewHalfHeight();
// The world pixel of the view's top-left corner, which the player's walk moves.
Point ViewTopLeft();

// Map cell to view pixels without height (callers subtract 4 pixels per unit of z).
void WorldToScreen(int32_t x, int32_t y, int32_t& sx, int32_t& sy);
// 8-bit channels to a pixel of the screen buffer's layout.
uint16_t MakePixel(int32_t r, int32_t g, int32_t b);
// For corner heights in the terrain's order: whether the quad is split along its second diagonal.
bool IsSecondDiagonalSteeper(const std::array<int32_t, 4>& corners);

void InvalidateViewRect(const Rect& rect);
void RequestWorldViewFullRedraw();
void ResetWorldViewBackground();
void ScrollWorldView(int32_t dx, int32_t dy);
void InvalidateWorldViewObject(WorldObject* object);

// Redraws every dirty rectangle.
void RenderWorldView();
// Draws one rectangle of the view (view pixels, inside the view, not across the ring's wrap).
void RedrawViewRect(const Rect& rect);
// The options of the rectangle being redrawn.
const ViewPassOptions& CurrentPassOptions();

// Takes every 5-bit channel of the pixels one step darker (565: green's lowest bit becomes 0).
void DarkenPixels(uint16_t* pixels, int32_t count, PixelLayout layout);
// One pass of the death fade over the view's pixels.
void RunDeathFadePass();
// Whether the death fade runs: from the death packet, which asks for it before the next pass starts
// it, to its last pass. Meanwhile the world is not drawn, the player does not walk and incoming
// speech is not shown.
bool DeathFadeRuns();
