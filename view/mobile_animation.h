#pragma once

#include <array>
#include <cstdint>

class DynamicObject;
class Mobile;
struct AnimationFrame;

// Which animation record and frame a body, a worn item or a mount shows, and the order the worn
// layers are drawn in.

// Resolves the record and frame of a body in a state; the action group is written back. Returns
// the body in the chosen animation file (0 for body 0).
int32_t ResolveMobileAnimation(int32_t body, int32_t direction, int32_t frameCounter, int32_t actionFrame,
                               int32_t& actionGroup, int32_t actionOffset, bool running, int32_t& recordId,
                               int32_t& frameIndex, const Mobile* mobile);
int32_t ResolveCorpseAnimation(int32_t body, int32_t direction, int32_t& recordId, int32_t& frameIndex);

// The layers in drawing order for a direction (0..7), position 0 being the mount.
const std::array<uint8_t, 25>& EquipmentDrawOrder(int32_t direction, bool alternate);
// Whether the mobile's robe asks for the alternate layer order.
bool UsesAlternateOrder(const Mobile& mobile);

// The body after body.def, with the hue that travels with the conversion.
int32_t ConvertBody(int32_t body, int32_t* hue);
// Points the animation lookup at the file that draws the body; the body's id in that file.
int32_t SelectFileBody(int32_t body);
// The record of an action of a body in the animation file selected for it.
int32_t AnimationRecordFor(int32_t body, int32_t fileBody, int32_t action, int32_t direction);
// The animation an item's tile names; 0 for no item.
int32_t ItemAnimation(const DynamicObject* item);
// The animation an item shows when worn, through body.def, and the hue body.def gives an unhued item.
int32_t WornAnimation(const DynamicObject& item, int32_t& hue);
bool IsMovingMobile(const Mobile* mobile);

// A frame of a record, copied into `frame`; null when the record or frame is missing. The record's
// palette and frame count are written where asked.
const AnimationFrame* LoadAnimationFrame(int32_t recordId, int32_t frameIndex, AnimationFrame& frame,
                                         const std::array<uint16_t, 256>** palette, int32_t* frameCount);

// What the mount item shows: the mount body, the rider's raise and the hue from body.def.
struct MountPicture {
    int32_t body = 0;
    int32_t raise = 0;
    int32_t hue = 0;
};
MountPicture MountPictureOf(const DynamicObject& mount);
// The mount's action for the rider's action group; 13 shows no mount frame.
int32_t MountAction(int32_t mountBody, int32_t riderGroup);

// The state a mobile's frames are resolved with.
struct WearerState {
    int32_t direction = 0;
    int32_t frameCounter = 0;
    int32_t actionFrame = -1;
    int32_t actionGroup = 0;
    int32_t actionOffset = 0;
    bool running = false;
};
WearerState StateOf(const Mobile& mobile);
// The record and frame of a body (the mobile's own or its mount's) in the wearer's state; the
// action group it settled on is written where asked. Returns the body in its file.
int32_t ResolveFor(int32_t body, const WearerState& state, const Mobile& mobile, int32_t& recordId,
                   int32_t& frameIndex, int32_t* group);
// The same for an animation the mobile wears: a light held in hand changes the standing action.
void ResolveWornFor(const DynamicObject& item, int32_t animation, const WearerState& state,
                    const Mobile& mobile, int32_t& recordId, int32_t& frameIndex);
