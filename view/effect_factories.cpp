// The effect packets' factories: an effect made at once, or queued while a sequence is open.
#include "view/effect_sequence.h"
#include "view/graphical_effects.h"
#include "view/play_effects.h"
#include "view/server_effects.h"
#include "world/mobile.h"

namespace {

// Short types run from 0 to 6, and the sequence code uses 7 and 8 for animations and sounds, so
// the long set starts at 9.
constexpr uint32_t FirstLongRecord = 9;

// The record type of a kind and variant in the short set; the long set follows at FirstLongRecord.
uint32_t ShortRecordType(uint8_t kind, bool source, bool target) {
    // Kinds 2, 3 and 1 have one type each. The remaining kind splits by its mobiles: 3 for none, 4
    // for a target only, 5 for a source only, 6 for both.
    switch (kind) {
    case 2:
        return 0;
    case 3:
        return 1;
    case 1:
        return 2;
    default:
        if (source && target) {
            return 6;
        }
        return source ? 5 : target ? 4 : 3;
    }
}

EffectParams ParamsOf(const GraphicalEffectRequest& request, uint32_t hue, uint32_t renderMode) {
    EffectParams params;
    params.source = request.source;
    params.target = request.target;
    params.art = request.graphic;
    params.sourcePlace = request.sourcePlace;
    params.targetPlace = request.targetPlace;
    // The first two bytes are plain numbers; the other four are flags, where any nonzero value
    // counts as set.
    params.speed = request.effectBytes[0];
    params.duration = request.effectBytes[1];
    params.backwards = request.effectBytes[2] != 0;
    params.pingPong = request.effectBytes[3] != 0;
    params.fixedDirection = request.effectBytes[4] != 0;
    params.explode = request.effectBytes[5] != 0;
    params.hue = hue;
    params.renderMode = renderMode;
    return params;
}

// Either makes the effect now or, while a sequence is open, stores the same parameters as a record
// for the replay. Both paths drop the target for kinds other than 0.
void CreateOrQueue(const GraphicalEffectRequest& request, uint32_t hue, uint32_t renderMode, bool longSet) {
    const uint8_t kind = request.type;
    // Kinds 1 and 3 need a source mobile; without one, or with a kind above 3, nothing is made or
    // queued.
    if (kind > 3 || ((kind == 1 || kind == 3) && request.source == nullptr)) {
        return;
    }
    EffectParams params = ParamsOf(request, hue, renderMode);
    if (EffectSequences::IsOpen()) {
        const bool moving = kind == 0;
        SequenceRecord record;
        record.kind = kind;
        // A long request of kind 0 with both mobiles gets 6 + 9 = 15; the short one gets 6.
        record.typeCode =
            ShortRecordType(kind, params.source != nullptr, moving && params.target != nullptr) +
            (longSet ? FirstLongRecord : 0);
        record.sourceSerial = params.source != nullptr ? params.source->Serial() : 0;
        record.targetSerial = moving && params.target != nullptr ? params.target->Serial() : 0;
        // Only the serials stay in the record. The replay may come after a mobile is gone, so it
        // looks them up again instead of using these pointers.
        params.source = nullptr;
        params.target = nullptr;
        record.effect = params;
        EffectSequences::Append(record);
        return;
    }
    if (kind != 0) {
        params.target = nullptr;
    }
    // The factory may return null, in which case there is nothing to link.
    if (EffectGump* effect = NewEffectOfKind(kind, params)) {
        effect->Link(nullptr);
    }
}

// The drag effect's ends: a mobile, else the object's place or the given one.
void CreateDragEffect(uint16_t graphic, WorldObject* source, EffectPoint sourcePoint, WorldObject* target,
                      EffectPoint targetPoint, int32_t speed, int32_t fixedDirection, int32_t explode) {
    EffectParams params;
    params.art = graphic;
    // An object that is not a mobile leaves this null and only lends its coordinates below.
    params.source = AsMobile(source);
    params.target = AsMobile(target);
    // The object's position at this moment wins over the given point, which counts only when there
    // is no object.
    const auto place = [](WorldObject* object, EffectPoint point) {
        return object != nullptr ? EffectPlace{object->x, object->y, object->z}
                                 : EffectPlace{point.x, point.y, point.z};
    };
    params.sourcePlace = place(source, sourcePoint);
    params.targetPlace = place(target, targetPoint);
    // Only the low byte survives: 256 becomes 0.
    params.speed = static_cast<uint8_t>(speed);
    params.fixedDirection = fixedDirection != 0;
    params.explode = explode != 0;
    // Made at once even while a sequence is open, unlike the packet effects above.
    if (EffectGump* effect = NewEffectOfKind(0, params)) {
        effect->Link(nullptr);
    }
}

} // namespace

// The short request carries no hue or render mode, so both are 0, and it is queued under the short
// record types.
void CreateGraphicalEffectShort(const GraphicalEffectRequest& effect) {
    CreateOrQueue(effect, 0, 0, false);
}

void CreateGraphicalEffect(const GraphicalEffectRequest& effect, uint32_t hue, uint32_t renderMode) {
    CreateOrQueue(effect, hue, renderMode, true);
}

void OpenEffectSequence() {
    EffectSequences::Open();
}

// The flag is the number of times the queued records are played; 0 discards them.
void CloseEffectSequence(uint8_t flag) {
    EffectSequences::Close(flag);
}

void CreateMovingEffectObjToObj(uint16_t graphic, WorldObject* source, WorldObject* target, int32_t speed,
                                int32_t loop, int32_t explode) {
    // The empty points are never read when both objects are given. The loop argument is passed on
    // as the fixed-direction flag, here and in the three variants below.
    CreateDragEffect(graphic, source, {}, target, {}, speed, loop, explode);
}

void CreateMovingEffectObjToLoc(uint16_t graphic, WorldObject* source, EffectPoint target, int32_t speed,
                                int32_t loop, int32_t explode) {
    CreateDragEffect(graphic, source, {}, nullptr, target, speed, loop, explode);
}

void CreateMovingEffectLocToObj(uint16_t graphic, EffectPoint source, WorldObject* target, int32_t speed,
                                int32_t loop, int32_t explode) {
    CreateDragEffect(graphic, nullptr, source, target, {}, speed, loop, explode);
}

void CreateMovingEffectLocToLoc(uint16_t graphic, EffectPoint source, EffectPoint target, int32_t speed,
                                int32_t loop, int32_t explode) {
    CreateDragEffect(graphic, nullptr, source, nullptr, target, speed, loop, explode);
}
