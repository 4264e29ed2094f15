#pragma once

#include "gfx/bitmap16_view.h"
#include "gfx/pixel_layout.h"

#include <array>
#include <cstdint>
#include <vector>

class RleImage;

// The pointer drawn by the program itself from art, into every presented frame and, with the
// MouseThread option, refreshed between frames.

inline constexpr int CursorShapeCount = 46;
inline constexpr int32_t FirstCursorArt = 0x6053;
inline constexpr int32_t CursorArtCount = 39;
// Shapes from this one on are the peace-mode set.
inline constexpr int PeaceShapeOffset = 23;

enum CursorKindValue : int {
    CursorKindDirection = 0,
    CursorKindNormal = 17,
    CursorKindTargeting = 19,
    CursorKindBusy = 20,
};

struct CursorShape {
    int32_t firstArt = -1, lastArt = -1;
    uint8_t hotSpotX = 0, hotSpotY = 0;
    bool loaded = false;
};

// One art's pictures: A (tinted for the war-mode arts), B (recoloured once on facets other than 0).
struct CursorPicture {
    int32_t width = 0, height = 0;
    std::vector<uint16_t> pictureA, pictureB;
    // The screen's layout once the pictures are prepared.
    PixelLayout layout = PixelLayout::Rgb555;

    // pixels is pictureA or pictureB; empty when the art has no picture.
    ConstBitmap16View View(const std::vector<uint16_t>& pixels) const {
        if (pixels.empty()) {
            return {};
        }
        return {pixels.data(), width, height, width, layout};
    }
    Bitmap16View View(std::vector<uint16_t>& pixels) {
        if (pixels.empty()) {
            return {};
        }
        return {pixels.data(), width, height, width, layout};
    }
};

void InitCursor();
void ShutdownCursor();
// Hot spots and pictures from the art file.
void PrepareCursorArt();
// The same from any art source (tests give their own arts).
using CursorArtLookup = const RleImage* (*)(int32_t artId);
void PrepareCursorArtFrom(CursorArtLookup lookup);

void SetCursorVisible(int visible);
void SetCursorKind(int kind);
int GetCursorKind();
bool IsCursorRedrawPending();
void BeginBusyCursor();
void EndBusyCursor();
// Requests the default cursor again: the direction arrow for a hint of 1 to 8 or 31 to 38, else the
// normal arrow.
void RestoreDefaultCursor(int value);

// Chooses the shape from the requested kind, the pointer and war or peace.
void UpdateCursorShape();
// The drawn picture's top-left for a pointer at (x, y).
void MoveCursorImage(int32_t x, int32_t y);
int CurrentCursorShape();
const CursorShape& CursorShapeAt(int shape);
const CursorPicture& CursorPictureFor(int32_t artId);
// The picture size of the last frame record.
void GetCursorImageSize(int32_t& width, int32_t& height);
// The pointer position: the image position plus the current shape's hot spot.
void GetCursorPointerPosition(int32_t& x, int32_t& y);

// Around the copy to the screen, under DisplayLock.
void PutCursorIntoFrame();
void TakeCursorOutOfFrame();
// Redraws the cursor straight onto the presented screen (the refresh between frames).
void DrawCursorDirect(bool takeDisplayLock);

// The periodic cursor refresh that the MouseThread option asks for: a timer thread that wakes the
// main loop, which redraws the cursor when the pointer moved. Stopping it waits for a tick in
// progress. While the pointer rests the timer sleeps, so that an idle program is not woken for
// nothing; pointer input wakes it again.
void StartCursorTimer();
void StopCursorTimer();
// The main loop's answer to the timer's wake-up.
void OnCursorTimerWake();
void ResumeCursorTimer();
// Whether the timer sleeps until the next pointer input.
bool IsCursorTimerResting();

// Keeps the timer away while the sound and music code talks to the audio device.
void LockDisplayBusy();
void UnlockDisplayBusy();
