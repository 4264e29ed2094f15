#pragma once

#include "core/live_objects.h"
#include "core/wide_string.h"
#include "gfx/geometry.h"

#include <cstdint>

class Gump;

// The localised tooltip of an interface-art id (or of a tooltip id); empty for none.
WideString GetGumpArtTooltip(int32_t id);

// The gump the pointer rests on, its tooltip text and the tick it was first seen.
struct TooltipOwnerState {
    Weak<Gump> gump;
    WideString text;
    uint32_t since = 0;
};
TooltipOwnerState& TooltipOwner();
void ResetTooltipOwner();

// Where a tooltip of width x height opens for the pointer: to the left of or above the pointer in
// the right or bottom half, else right of the cursor image (when that is at most 250 wide) and
// below. shown is false when it would start outside the game area.
struct TooltipPlacement {
    bool shown = false;
    int32_t x = 0, y = 0;
};
TooltipPlacement PlaceTooltip(int32_t pointerX, int32_t pointerY, int32_t width, int32_t height,
                              int32_t cursorWidth, int32_t areaWidth, int32_t areaHeight);

// A tooltip over a text field would hide the text the player types there: it moves above the field,
// or below it where there is no room above; where neither fits, or it covers no part of the field, it
// stays where it was placed.
TooltipPlacement KeepTooltipOffField(TooltipPlacement place, int32_t width, int32_t height, const Rect& field,
                                     int32_t areaHeight);

// The tooltip step of a frame: follows the gump under the pointer and, once the pointer has rested
// long enough, builds the tooltip gump at the front for this frame.
void ShowTooltipIfDue();
