#pragma once

#include "display/cursor.h"
#include "gfx/geometry.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <vector>

// The cursor's state. Only the main thread reads or writes it: the timer thread just posts a
// wake-up, so no lock beyond DisplayLock is needed.
struct CursorState {
    std::array<CursorShape, CursorShapeCount> shapes{};
    std::array<CursorPicture, CursorArtCount> pictures{};
    int requestedKind = 0;
    bool redrawPending = true;
    int busyCount = 0;
    int currentShape = -1;
    int32_t currentArt = -1;
    int32_t imageX = 0, imageY = 0;
    bool visible = false;
    // Taken when a frame or a direct draw starts: where the picture lies, in client pixels.
    Rect frame{};
    int32_t frameArt = -1;
    // What the screen shows: the cursor at lastDrawn over the pixels kept in saveUnder, laid out from
    // the rectangle's top-left in rows saveUnderPitch pixels apart.
    Rect lastDrawn{};
    bool saved = false;
    bool recolourDone = false;
    std::vector<uint16_t> saveUnder;
    int32_t saveUnderPitch = 0;
    bool layout565 = false;
};

CursorState& TheCursorState();
