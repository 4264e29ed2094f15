#pragma once

#include "gfx/pixel_layout.h"
#include "resources/image16.h"

#include <cstddef>
#include <cstdint>
#include <memory>

// Windows come and go all the time (each login screen, each book page, each container), and the
// picture of a large one costs the system a fresh mapping, its page faults and its release every
// time. The pictures of closed windows are kept, a few of them, for the next window of the same
// size; a picture handed out is always cleared, as a new one would be.
constexpr size_t KeptLayerPictures = 8;
constexpr size_t MinKeptLayerPixels = 64 * 1024;
// The controls of a window (a screen's rows and entries) have pictures of their own, made again with
// every window: more of those are kept, in a list apart so that they never push a large one out.
// Tiny pictures come cheaply from the allocator and are not kept.
constexpr size_t KeptSmallLayerPictures = 32;
constexpr size_t MinKeptSmallLayerPixels = 1024;

// A cleared picture of the size and layout asked for, a kept one where one fits.
std::unique_ptr<Image16> MakeLayerPicture(uint16_t width, uint16_t height, PixelLayout layout);
// Keeps the picture of a window that no longer needs it (or lets it go when too small or when
// enough are kept: the oldest goes first).
void KeepLayerPicture(std::unique_ptr<Image16> picture);
// Lets every kept picture go.
void ReleaseKeptLayerPictures();
