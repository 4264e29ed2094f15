#pragma once

// The size of the world view in the game area, which the view keeps. The view fills these at
// start-up; an empty hook answers the value named beside it, which is what the lower floors' own
// tests see.
struct ViewGeometry {
    int (*viewWidth)() = nullptr;  // empty: 640
    int (*viewHeight)() = nullptr; // empty: 480
};
ViewGeometry& TheViewGeometry();

int GetViewWidth();
int GetViewHeight();
