/*
 * Decides what a double click, a picked target or a context menu request on a world object leads
 * to: a request to the server, a local event or a question to the player first. An action that
 * needs a question leaves the object's serial in the shared WorldActionState and opens a yes/no
 * gump; the yes handler reads the serial back later and carries on from there. A picked target
 * runs through a chain of takers that ends with a reply to the server.
 */
#include "view/world_actions.h"

#include "core/call_hook.h"
#include "core/hook_tables.h"
#include "display/cursor.h"
#include "display/pointer_input.h"
#include "net/builders/action_builders.h"
#include "net/connection_registry.h"
#include "net/game_requests.h"
#include "net/network_state.h"
#include "net/packet_fields.h"
#include "resources/account_features.h"
#include "resources/facets.h"
#include "settings/option_values.h"
#include "settings/options.h"
#include "settings/preferences.h"
#include "ui/targeting.h"
#include "ui/yes_no_gump.h"
#include "view/game_area_gump.h"
#include "view/house_customising.h"
#include "view/mobile_looks.h"
#include "view/target_answers.h"
#include "view/world_clicks.h"
#include "world/container.h"
#include "world/dynamic_object.h"
#include "world/object_lookup.h"
#include "world/object_use.h"
#include "world/object_view_requests.h"
#include "world/player_mobile.h"
#include "world/player_session.h"
#include "world/world_grid.h"
#include "world/world_model.h"

namespace {

constexpr int32_t InnocentHue = 89;
constexpr int32_t CriminalNotoriety = 4;
constexpr uint32_t ItemSerialBit = 0x40000000u;
constexpr uint32_t RuleFlagBit = 0x04;
constexpr size_t SmallPacketBytes = 16;
constexpr uint16_t ContextMenuRequest = 0x13;
constexpr uint32_t ContextMenusFlag = 0x08;

bool IsServerObject(const WorldObject* object) {
    return object != nullptr && object->IsStaticObject() && object->IsTransient();
}

bool IsTargeting() {
    return ThePlayerSession().TargetingActive;
}

void SendSerialRequest(void (*build)(PacketWriter&, uint32_t), uint32_t serial) {
    PacketWriter packet(SmallPacketBytes);
    build(packet, serial);
    SendPacket(packet);
}

// The validity test comes first because DeliverTarget calls this after the target callback has
// run, and with null when nothing was picked.
void Redraw(WorldObject* object) {
    if (IsValidObject(object)) {
        CallHook(&ObjectViewRequests::invalidateWorldObject, object);
    }
}

// Offers the pick to the house designer, then to a local target callback, and replies to the
// server when neither took it. The first taker ends the chain, so one pick is not answered twice.
void CallTargetCallback(WorldObject* object) {
    if (CallHook(&HouseCustomising::targetTaken, object)) {
        return;
    }
    if (CallHook(&Targeting::deliverToTargetCallback, object)) {
        return;
    }
    SendTargetReplyForObject(object);
}

void AnswerCriminalQuestion(Gump* dialog) {
    DynamicObject* object = FindObjectBySerial(TheWorldActionState().pendingTargetSerial);
    if (object != nullptr) {
        CallTargetCallback(object);
    } else {
        // The object went while the question stood: the server still waits for an answer.
        SendTargetCancel();
    }
    if (dialog != nullptr) {
        dialog->Close();
    }
}

void AnswerAttackQuestion(Gump* dialog) {
    SendSerialRequest(BuildAttackRequestPacket, TheWorldActionState().pendingAttackSerial);
    if (dialog != nullptr) {
        dialog->Close();
    }
}

bool FacetHasRuleFlag() {
    // Before the server named a facet only the character list's flag can say so.
    const uint32_t flags = AccountFeatures::CharacterListFlags();
    const int32_t facet = TheWorldModel().terrain.CurrentMapValue;
    return facet >= 0 ? Facet::HasRuleFlag(flags, facet) : (flags & RuleFlagBit) != 0;
}

bool IsInnocentUnderRules(Mobile* mobile) {
    return TheOptionValues().notorietyQuery && GetNotorietyHue(mobile) == InnocentHue && FacetHasRuleFlag();
}

void UseEveryCorpseOnTheSpot(StaticObject& clicked) {
    // The next link is read before UseObject runs, so the walk does not depend on the used
    // corpse's own link afterwards.
    for (WorldObject* object = GridHeadOfMapCell(clicked.x, clicked.y); object != nullptr;) {
        WorldObject* next = object->cellNext;
        // The cell may hold corpses at other heights: a click on one at z 0 leaves one at z 20
        // alone.
        if (object->IsStaticObject() && static_cast<StaticObject*>(object)->IsCorpse() &&
            object->x == clicked.x && object->y == clicked.y && object->z == clicked.z) {
            UseObject(static_cast<StaticObject*>(object));
        }
        object = next;
    }
}

} // namespace

WorldActionState& TheWorldActionState() {
    return ContextObject<WorldActionState>();
}

// Does nothing while a target is being picked. The player is tested first because the player
// passes the mobile tests too and would otherwise be used or attacked like any other mobile.
void DoubleClickObject(WorldObject* object) {
    if (!IsServerObject(object) || IsTargeting()) {
        return;
    }
    auto* server = static_cast<DynamicObject*>(object);
    if (server->IsPlayer()) {
        if (static_cast<Mobile*>(server)->IsMounted()) {
            SendSerialRequest(BuildUseObjectPacket, server->Serial());
        } else {
            PlayerDoubleClicked().Emit();
        }
        return;
    }
    // Out of war mode a mobile is used; in war mode it falls through to the attack branch at the
    // end.
    if (server->IsMobile() && !CallHook(&PointerInput::isPlayerInWarMode)) {
        SendSerialRequest(BuildUseObjectPacket, server->Serial());
        return;
    }
    // Serials with bit 0x40000000 belong to items: 0x40000012 is used here, 0x00000012 goes on to
    // the mobile test.
    if ((server->Serial() & ItemSerialBit) != 0) {
        if (server->IsCorpse()) {
            UseEveryCorpseOnTheSpot(*server);
        } else {
            UseObject(server);
        }
        return;
    }
    if (server->IsMobile()) {
        if (IsInnocentUnderRules(static_cast<Mobile*>(server))) {
            ConfirmAttack(server->Serial());
        } else {
            SendSerialRequest(BuildAttackRequestPacket, server->Serial());
        }
    }
}

void DeliverTarget(WorldObject* object) {
    const uint8_t kind = TheNetworkState().TargetRequest.cursorFlags;
    if (TheOptionValues().notorietyQuery && object != nullptr && object->IsMobile() && kind != 0) {
        auto* mobile = static_cast<Mobile*>(object);
        bool confirm = false;
        // A player already at notoriety 4 is not asked for kind 1, while kind 2 looks at the
        // target alone. Other kinds leave confirm false and go straight to the callback.
        if (kind == 1) {
            PlayerMobile* player = ThePlayer();
            confirm = (player == nullptr || player->GetNotoriety() != CriminalNotoriety) &&
                      !mobile->HasNotorietyOtherThan1();
        } else if (kind == 2) {
            confirm = !mobile->HasNotorietyOutside4To6();
        }
        if (confirm) {
            AskBeforeTargeting(*mobile);
            Redraw(object);
            return;
        }
    }
    CallTargetCallback(object);
    Redraw(object);
}

// Differs from the test in DeliverTarget: the facet's flag counts here, the player's own notoriety
// does not.
bool TargetNeedsCriminalQuestion(Mobile& mobile) {
    if (!TheOptionValues().notorietyQuery || !FacetHasRuleFlag()) {
        return false;
    }
    const uint8_t kind = TheNetworkState().TargetRequest.cursorFlags;
    return (kind == 1 && !mobile.HasNotorietyOtherThan1()) ||
           (kind == 2 && !mobile.HasNotorietyOutside4To6());
}

// Targeting ends before the question appears, so clicks made while it stands are not taken as
// targets. The mobile is passed on by serial alone, to be looked up again after a yes.
void AskBeforeTargeting(Mobile& mobile) {
    ThePlayerSession().TargetingActive = false;
    TheNetworkState().TargetRequest.cursorFlags = 0;
    RestoreDefaultCursor(0);
    if (GameAreaGump* window = TheGameAreaGump()) {
        window->ClearHoveredMobile();
    }
    ConfirmCriminalAction(mobile.Serial());
}

// One serial is kept for these questions, so a newer call replaces the object an earlier one
// named.
void ConfirmCriminalAction(uint32_t serial) {
    TheWorldActionState().pendingTargetSerial = serial;
    (new YesNoGump(u"This may flag you criminal!", AnswerCriminalQuestion))->Link(nullptr);
}

void ConfirmAttack(uint32_t serial) {
    TheWorldActionState().pendingAttackSerial = serial;
    const char16_t* question = TheWorldModel().notorietyWordingFlag ? u"This may flag you criminal!"
                                                                    : u"This will lower notoriety !";
    (new YesNoGump(question, AnswerAttackQuestion))->Link(nullptr);
}

bool ContextMenusAllowed() {
    return (AccountFeatures::CharacterListFlags() & ContextMenusFlag) != 0 ||
           ThePreferenceState().InEditServerMode();
}

void RequestContextMenu(uint32_t serial) {
    // Tested before the event, so listeners are not told of a request that is not going to be
    // sent.
    if (!ContextMenusAllowed()) {
        return;
    }
    ContextMenuRequested().Emit(serial);
    PacketWriter packet(SmallPacketBytes);
    PacketBeginExtended(packet, ContextMenuRequest);
    PacketWriteUInt32(packet, serial);
    SendPacket(packet);
}
