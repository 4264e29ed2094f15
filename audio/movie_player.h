#pragma once

#include "gfx/bitmap16_view.h"
#include "gfx/pixel_layout.h"
#include "platform/outside_file.h"

#include <cstdint>

// The one movie open at a time, decoded at its own pace into a frame buffer doubled in width and
// height. Main thread only.

constexpr int32_t MovieNotOpen = 0;
constexpr int32_t MovieFrameShown = 1;
constexpr int32_t MovieFinished = 3;

// The movie's sound joins the program's audio output; it is remembered that the output exists.
void InitMovieSound();
// The largest movie file opened; the start-up movies are a few megabytes.
constexpr uint64_t MaxMovieFileBytes = 256ULL * 1024 * 1024;
// 0 when open; -1 without InitMovieSound or with a movie already open; -2 when the file cannot be
// opened as a movie, with the reason in refusal when the file itself was refused (missing, not a
// regular file, too large); -3 when the frame buffer cannot be made.
int32_t OpenMovie(const char* path, int32_t width, int32_t height, bool doubled, PixelLayout layout,
                  platform::FileRefusal* refusal = nullptr);
// Decodes the next frame when it is due and keeps the current one otherwise: MovieNotOpen,
// MovieFrameShown, or MovieFinished once the last frame has been shown.
int32_t DecodeMovieFrame();
// The current frame, doubled when asked; empty before the first.
ConstBitmap16View MovieFrame();
int32_t GetMovieFrameNumber();
void CloseMovie();
bool IsMoviePlaying();
// The millisecond clock that paces the frames; tests set their own (null: the system's).
void SetMovieClock(uint32_t (*tick)());
