/*
 * Answers the server's pending target request from what the player picked. A reply is built from
 * the stored request's cursor id and flags, sent, and only then is targeting ended, because ending
 * it zeroes those flags. Object picks also update the last-target record, and two events tell
 * listeners of a changed last target or a cancel.
 */
#include "view/target_answers.h"

#include "core/call_hook.h"
#include "core/hook_tables.h"
#include "net/builders/text_builders.h"
#include "net/connection_registry.h"
#include "net/network_state.h"
#include "net/packet_fields.h"
#include "ui/application_requests.h"
#include "world/dynamic_object.h"
#include "world/mobile.h"

namespace {

// Needs the stored request still intact, so it runs before EndServerTarget. Coordinates are cut to
// 16 bits, so a z of -5 goes out as 0xFFFB.
void SendTargetAnswer(uint8_t type, uint32_t serial, int32_t x, int32_t y, int32_t z, uint16_t graphic) {
    const TargetRequestRecord& request = TheNetworkState().TargetRequest;
    PacketWriter packet(32);
    BuildTargetReplyPacket(packet, type, request.cursorId, request.cursorFlags, serial,
                           static_cast<uint16_t>(x), static_cast<uint16_t>(y), static_cast<uint16_t>(z),
                           graphic);
    SendPacket(packet);
}

void EndServerTarget() {
    CallHook(&ApplicationRequests::endTargeting);
    TheNetworkState().TargetRequest.cursorFlags = 0;
}

} // namespace

LastTargetChangedEvent& LastTargetChanged() {
    return HookTable<LastTargetChangedEvent>();
}

TargetCancelledEvent& TargetCancelled() {
    return HookTable<TargetCancelledEvent>();
}

void SendTargetCancel() {
    // Position 0xFFFF, 0xFFFF marks the cancel; the no-object answer sends 0, 0 instead.
    SendTargetAnswer(0, 0, 0xFFFF, 0xFFFF, 0, 0);
    EndServerTarget();
    TargetCancelled().Emit();
}

void SendTargetReplyForNoObject() {
    SendTargetAnswer(0, 0, 0, 0, 0, 0);
    EndServerTarget();
}

// A null object or an unhandled kind returns early: nothing is sent and targeting stays open. The
// transient test must come before the plain static one, since both kinds answer true to
// IsStaticObject.
void SendTargetReplyForObject(WorldObject* object) {
    if (object == nullptr) {
        return;
    }
    LastTargetRecord& last = TheNetworkState().LastTarget;
    if (object->IsLand()) {
        last.kind = 2;
        last.x = object->x;
        last.y = object->y;
        last.z = object->z;
        SendTargetAnswer(1, 0, object->x, object->y, object->z, 0);
    } else if (object->IsStaticObject() && object->IsTransient()) {
        auto* server = static_cast<DynamicObject*>(object);
        // Picking the player is answered but not recorded as the last target.
        if (!server->IsPlayer()) {
            // Read before the record is overwritten. If the last target was land or a static,
            // 0xFFFFFFFF stands in, so a stale serial cannot suppress the event.
            const uint32_t previous = last.kind == 1 ? last.serial : 0xFFFFFFFFu;
            last.kind = 1;
            last.serial = server->Serial();
            if (server->IsMobile() && server->Serial() != previous) {
                LastTargetChanged().Emit(static_cast<Mobile*>(server));
            }
        }
        SendTargetAnswer(0, server->Serial(), object->x, object->y, object->z, server->graphic);
    } else if (object->IsStaticObject()) {
        const auto* tile = static_cast<const StaticObject*>(object);
        last.kind = 3;
        last.x = object->x;
        last.y = object->y;
        last.z = object->z;
        last.graphic = tile->graphic;
        SendTargetAnswer(1, 0, object->x, object->y, object->z, tile->graphic);
    } else {
        return;
    }
    EndServerTarget();
}
