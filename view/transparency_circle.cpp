/*
 * Keeps the circle's radius and centre with the values derived from them, and uses them to fade
 * statics into the pixels already drawn. The setters clamp their input and then recompute the
 * derived values, so readers can rely on these matching. Drawing goes from DrawRleThroughCircle,
 * which finds the position of a run, through CircleSpan, which splits it by distance, to Blend,
 * which mixes one pixel.
 */
#include "view/transparency_circle.h"

#include "core/hook_tables.h"
#include "gfx/painter.h"
#include "view/world_view_frame.h"
#include "world/player_mobile.h"
#include "world/static_object.h"
#include "world/world_model.h"

#include <algorithm>
#include <bit>

namespace {

// With the defaults this gives bounds 255, 175, 385, 305. The other derived defaults are already
// written out in State.
TransparencyCircle::State InitialCircle() {
    TransparencyCircle::State initial;
    initial.bounds = {initial.centreX - initial.radius - 1, initial.centreY - initial.radius - 1,
                      initial.centreX + initial.radius + 1, initial.centreY + initial.radius + 1};
    return initial;
}

struct CircleState {
    TransparencyCircle::State circle = InitialCircle();
};

TransparencyCircle::State& Circle() {
    return ContextObject<CircleState>().circle;
}

// Must follow a change of radius or centre. Radius 64 gives 4096, whose bit width 13 makes the
// shift 12; radius 3 gives 9, no power of two, so the shift is 0 and Blend divides. The minimum
// radius of 2 keeps the square at 4 or more, so 0 is never a real shift and the divisor is never
// zero.
void Derive() {
    TransparencyCircle::State& circle = Circle();
    circle.radiusSquared = circle.radius * circle.radius;
    const auto squared = static_cast<uint32_t>(circle.radiusSquared);
    circle.shift = std::has_single_bit(squared) ? std::bit_width(squared) - 1 : 0;
    circle.bounds = {circle.centreX - circle.radius - 1, circle.centreY - circle.radius - 1,
                     circle.centreX + circle.radius + 1, circle.centreY + circle.radius + 1};
}

} // namespace

namespace TransparencyCircle {

const State& Current() {
    return Circle();
}

void SetRadius(int radius) {
    Circle().radius = std::clamp(radius, MinRadius, MaxRadius);
    Derive();
}

// Needs a view at least one pixel wide and high, as std::clamp requires a lower limit no greater
// than the upper.
void SetCentre(int x, int y) {
    const WorldViewFrameState& frame = TheWorldViewFrame();
    Circle().centreX = std::clamp(x, 0, frame.viewWidth - 1);
    Circle().centreY = std::clamp(y, 0, frame.viewHeight - 1);
    Derive();
}

// The distance must lie between 0 and radiusSquared, or one weight turns negative. With radius 64
// and distance 1024, a field of 31 over 0 gives 31 * 1024 >> 12 = 7.
uint16_t Blend(uint16_t a, uint16_t b, int32_t distanceSquared) {
    const State& circle = Circle();
    const int32_t rest = circle.radiusSquared - distanceSquared;
    const auto mix = [&](int32_t fieldA, int32_t fieldB) {
        const int32_t sum = fieldA * distanceSquared + fieldB * rest;
        return circle.shift != 0 ? sum >> circle.shift : sum / circle.radiusSquared;
    };
    const int32_t blue = mix(a & 31, b & 31);
    const int32_t green = mix((a >> 5) & 31, (b >> 5) & 31);
    const int32_t red = mix(a >> 10, b >> 10);
    return static_cast<uint16_t>(red << 10 | green << 5 | blue);
}

} // namespace TransparencyCircle

bool IsInSeeThroughCircle(const StaticObject& object) {
    if (object.IsTransient() || (object.graphic >= 0x1796 && object.graphic <= 0x17B2)) {
        return false;
    }
    const PlayerMobile* player = ThePlayer();
    // With the player at z 0, a static whose top is at 5 stays solid and one whose top is at 6 may
    // fade.
    if (player == nullptr || object.z + object.GetHeight() <= player->z + 5) {
        return false;
    }
    // The object's bounds are in world pixels and the circle's in view pixels, so they are shifted
    // before the test. Rectangles that only share an edge do not meet.
    const Point topLeft = ViewTopLeft();
    const Rect rect = object.bounds.Translated(-topLeft.x, -topLeft.y);
    const Rect& circle = TransparencyCircle::Current().bounds;
    return rect.left < circle.right && circle.left < rect.right && rect.top < circle.bottom &&
           circle.top < rect.bottom;
}

void CircleSpan(SpanRoutine routine, SpanState& state, uint16_t* destination, const uint16_t* source,
                int32_t count, int32_t x, int32_t y) {
    const TransparencyCircle::State& circle = TransparencyCircle::Current();
    const int32_t dy = y - circle.centreY;
    // The whole row misses the circle, so the run is painted in one call.
    if (dy * dy > circle.radiusSquared) {
        routine(state, destination, source, count);
        return;
    }
    const bool copy = routine == static_cast<SpanRoutine>(Blit_Copy);
    int32_t dx = x - circle.centreX;
    for (int32_t i = 0; i < count; ++i, ++dx) {
        const int32_t distance = dx * dx + dy * dy;
        if (distance > circle.radiusSquared) {
            routine(state, destination + i, source + i, 1);
        } else if (copy) {
            destination[i] = TransparencyCircle::Blend(source[i], destination[i], distance);
        } else {
            // The routine paints onto a copy of the background, so one that reads its destination
            // still sees the right pixel, and the untouched background remains for the blend.
            uint16_t painted = destination[i];
            routine(state, &painted, source + i, 1);
            destination[i] = TransparencyCircle::Blend(painted, destination[i], distance);
        }
    }
}

void DrawRleThroughCircle(Painter& painter, SpanRoutine routine, const RleImage* picture, int32_t x,
                          int32_t y) {
    const Bitmap16View& target = painter.Target();
    // The drawing coordinates of the target's first pixel.
    const Rect origin = painter.ToTarget({0, 0, 0, 0});
    const int64_t stride = std::max<int64_t>(target.stride, 1);
    SpanState& state = painter.Span();
    painter.PaintRle(
        [&](uint16_t* destination, const uint16_t* source, int32_t count) {
            // The callback gets only pointers, so the position is recovered from the pixel offset.
            // With stride 800, offset 1610 is column 10, row 2; subtracting the origin turns that
            // into drawing coordinates.
            const int64_t offset = destination - target.pixels;
            CircleSpan(routine, state, destination, source, count,
                       static_cast<int32_t>(offset % stride - origin.left),
                       static_cast<int32_t>(offset / stride - origin.top));
        },
        picture, x, y);
}
