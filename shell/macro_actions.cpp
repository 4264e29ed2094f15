/*
 * Carries out macro actions one at a time. ExecuteMacroAction picks an action by index and sends
 * it down one of two paths: actions that work at any time, and actions that are passed over while
 * no game session is active. Waiting and delaying merely set fields of the macro player's state
 * and return at once. A target cursor is answered first and ended afterwards, because the reply is
 * built from the pending request. What has to last between calls, such as the disarmed weapons,
 * the cooldown and the TargetNext position, lives in TheMacroState.
 */
#include "shell/macro_actions.h"
#include "core/call_hook.h"
#include "net/account_session.h"
#include "world/game_session.h"
#include "world/player_session.h"

#include "chat/speech_services.h"
#include "core/number_text.h"
#include "display/system_lines.h"
#include "display/view_geometry.h"
#include "display/view_redraws.h"
#include "login/login_services.h"
#include "messenger/messenger_gump.h"
#include "net/builders/action_builders.h"
#include "net/builders/extended_builders.h"
#include "net/builders/text_builders.h"
#include "net/connection_registry.h"
#include "net/network_state.h"
#include "net/packet_fields.h"
#include "net/target_state.h"
#include "resources/account_features.h"
#include "settings/option_values.h"
#include "settings/options.h"
#include "settings/preferences.h"
#include "shell/clipboard_paste.h"
#include "shell/game_globals.h"
#include "shell/macro_player.h"
#include "shell/macro_state.h"
#include "shell/macros.h"
#include "ui/close_groups.h"
#include "ui/desktop_layout.h"
#include "ui/gump.h"
#include "ui/gump_hit_test.h"
#include "ui/gump_manager.h"
#include "ui/window_list_state.h"
#include "windows/books/spell_table.h"
#include "windows/desktop/window_openers.h"
#include "world/item_lift.h"
#include "world/mobile.h"
#include "world/object_lookup.h"
#include "world/object_use.h"
#include "world/player_mobile.h"
#include "world/update_range.h"
#include "world/walk_services.h"
#include "world/world_model.h"

#include <algorithm>
#include <string>

namespace {

constexpr uint16_t MessageHue = 0, MessageFont = 3;
// Loaded into armDisarmCooldown by each ArmOrDisarm call that gets past the check; further calls
// are refused until the count is back at 0.
constexpr int32_t ArmDisarmPasses = 22;
constexpr uint8_t SkillCommand = 0x24, AnimationCommand = 0xC7, OpenDoorCommand = 0x58, VirtueCommand = 0xF4;
constexpr uint16_t EquipLastWeaponCommand = 0x1E;
constexpr uint32_t WeaponAbilitiesFlag = 1u << 5;
constexpr int32_t BackpackLayer = 21;
// Positions in the window name table of the macros file. They must follow that table, or Minimize
// and Maximize treat the wrong windows specially.
constexpr int ConfigurationWindow = 0, MailWindow = 9, PartyManifestWindow = 10, PartyChatWindow = 11;

void SendBuilt(void (*build)(PacketWriter&, uint32_t), uint32_t serial) {
    PacketWriter packet(32);
    build(packet, serial);
    SendPacket(packet);
}

void UseSkill(int32_t skill) {
    SendCommandText(SkillCommand, (std::to_string(skill) + " 0").c_str());
}

// The length counts the closing NUL, so "hi" is sent as 3. An action without text is spoken as an
// empty string of length 1.
void Speak(const MacroAction& action, int type) {
    const std::u16string text = action.text ? *action.text : std::u16string();
    SendUnicodeSpeech(text.c_str(), static_cast<int>(text.size()) + 1, type);
}

int32_t TextAsNumber(const MacroAction& action) {
    return action.text ? WideStrToInt(action.text->c_str()) : 0;
}

// Pass the field inside TheOptionValues, not a copy: the reference goes on to SetOption, and
// AlwaysRun reads that same field afterwards to choose its message.
void ToggleOption(const bool& option) {
    SetOption(option, !option);
}

// Call this after SendTargetReply, never before: the reply takes cursorFlags from the request, and
// this clears them.
void EndTargetCursor() {
    EndTargeting();
    TheNetworkState().TargetRequest.cursorFlags = 0;
}

// Echoes the cursor id and flags of the pending request. The casts keep the 16 bits of a signed
// coordinate, so a z of -5 goes out as 0xFFFB. In the calls here type 0 goes with an object's
// serial and type 1 with a place, where the serial is 0.
void SendTargetReply(uint8_t type, uint32_t serial, int16_t x, int16_t y, int16_t z, uint16_t graphic) {
    PacketWriter packet(32);
    const TargetRequestRecord& request = TheNetworkState().TargetRequest;
    BuildTargetReplyPacket(packet, type, request.cursorId, request.cursorFlags, serial,
                           static_cast<uint16_t>(x), static_cast<uint16_t>(y), static_cast<uint16_t>(z),
                           graphic);
    SendPacket(packet);
}

void TargetSelf() {
    const PlayerMobile* player = ThePlayer();
    if (player != nullptr) {
        SendTargetReply(0, ThePlayerSession().PlayerSerial, player->x, player->y, player->z, player->Body());
    }
    EndTargetCursor();
}

// Minimize and Maximize act on the messenger and the party chat for Mail and PartyChat.
Gump* WindowToResize(int window) {
    if (window == MailWindow) {
        for (Gump* gump : GumpsFrontToBack()) {
            if (gump->Is(MessengerGump::kKind)) {
                return gump;
            }
        }
        return nullptr;
    }
    if (window == PartyChatWindow) {
        return TheWindowList().ThePartyChatGump.Get();
    }
    return FindOpenGumpOfKind(window);
}

// For these windows Minimize closes and Maximize opens, in place of resizing.
bool IsOpenedOrClosedWhole(int window) {
    return window == ConfigurationWindow || window == PartyManifestWindow;
}

void OnQuitConfirmed(Gump* question) {
    QuitGame(question);
}

// The record is reset first, so fields that are not copied, such as holderSerial and
// containerSerial, lose what an earlier lift left in them.
void CopyToLiftedItem(const DynamicObject& item) {
    LiftedItemRecord& lifted = TheWorldModel().LiftedItemState;
    lifted = {};
    lifted.serial = item.Serial();
    lifted.graphic = item.graphic;
    lifted.graphicIncrement = item.graphicIncrement;
    lifted.hue = item.hue;
    lifted.amount = item.amount;
    lifted.statusFlags = item.statusFlags;
}

// Decides between weapon abilities and the wrestling moves for PrimaryAbility and
// SecondaryAbility; edit server mode counts as having the flag.
bool UsesWeaponAbilities() {
    return (AccountFeatures::CharacterListFlags() & WeaponAbilitiesFlag) != 0 ||
           ThePreferenceState().InEditServerMode();
}

// An id not listed here counts as a world action. A new action therefore needs a case in
// RunWorldAction, or an entry here and a case in RunAnywhereAction; otherwise it reaches a default
// branch and does nothing.
bool RunsInWorld(MacroActionId id) {
    switch (id) {
    case MacroActionId::Null:
    case MacroActionId::Paste:
    case MacroActionId::WaitForTarg:
    case MacroActionId::TargetNext:
    case MacroActionId::AttackLast:
    case MacroActionId::Delay:
    case MacroActionId::CircleTrans:
    case MacroActionId::Command:
    case MacroActionId::CloseGumps:
    case MacroActionId::AlwaysRun:
    case MacroActionId::SaveDesktop:
    case MacroActionId::KillGumpOpen:
    case MacroActionId::PrimaryAbility:
    case MacroActionId::SecondaryAbility:
        return false;
    default:
        return true;
    }
}

// Every action in world; false only for LastTarget without a target cursor.
bool RunWorldAction(const MacroAction& action) {
    switch (action.id) {
    case MacroActionId::Say:
        Speak(action, 0);
        break;
    case MacroActionId::Emote:
        Speak(action, 2);
        break;
    case MacroActionId::Whisper:
        Speak(action, 8);
        break;
    case MacroActionId::Yell:
        Speak(action, 9);
        break;
    case MacroActionId::Walk:
        if (IsFollowingMobile()) {
            if (PlayerMobile* player = ThePlayer()) {
                player->AddOverheadText(u"Stopped following.", MessageHue, MessageFont, 0, false);
            }
            StopFollowing();
        }
        QueueWalkRequest(action.argument, -1, 1);
        break;
    case MacroActionId::WarPeace:
        ToggleWarMode(-1);
        break;
    case MacroActionId::Open:
        OpenGumpByName(action.argument);
        break;
    case MacroActionId::Close:
        if (Gump* gump = FindOpenGumpOfKind(action.argument)) {
            gump->Close();
        }
        break;
    case MacroActionId::Minimize:
        if (Gump* gump = WindowToResize(action.argument)) {
            if (IsOpenedOrClosedWhole(action.argument)) {
                gump->Close();
            } else {
                gump->Minimize();
            }
        }
        break;
    case MacroActionId::Maximize:
        // Tested before WindowToResize because Minimize closes these windows, so there may be no
        // gump left to restore.
        if (IsOpenedOrClosedWhole(action.argument)) {
            OpenGumpByName(action.argument);
        } else if (Gump* gump = WindowToResize(action.argument)) {
            gump->Restore();
        }
        break;
    case MacroActionId::OpenDoor:
        SendCommandText(OpenDoorCommand, "");
        break;
    case MacroActionId::UseSkill:
        UseSkill(action.argument);
        break;
    case MacroActionId::LastSkill:
        if (TheMacroState().lastSkillUsed != -1) {
            UseSkill(TheMacroState().lastSkillUsed);
        }
        break;
    case MacroActionId::CastSpell:
        CastSpell(action.argument, nullptr, 0);
        break;
    case MacroActionId::LastSpell:
        if (LastSpellCast() != -1) {
            CastSpell(LastSpellCast(), nullptr, 0);
        }
        break;
    case MacroActionId::LastObject:
        // The serial is looked up anew on each run, since the object may have gone since it was
        // last used; 0 means there is none.
        if (const uint32_t serial = TheWorldModel().LastObjectUsed.serial; serial != 0) {
            if (DynamicObject* object = FindObjectBySerial(serial)) {
                UseObject(object);
            }
        }
        break;
    case MacroActionId::Bow:
        SendCommandText(AnimationCommand, "bow");
        break;
    case MacroActionId::Salute:
        SendCommandText(AnimationCommand, "salute");
        break;
    case MacroActionId::QuitGame:
        if (TheWindowList().ModalGump == nullptr) {
            OpenYesNoQuestion("Quit         Tolvar Online?", OnQuitConfirmed);
        }
        break;
    case MacroActionId::AllNames:
        ShowAllNames();
        break;
    case MacroActionId::LastTarget:
        return AnswerWithLastTarget();
    case MacroActionId::TargetSelf:
        if (ThePlayerSession().TargetingActive) {
            TargetSelf();
        }
        break;
    case MacroActionId::ArmDisarm:
        // While a lift is pending the action is dropped before ArmOrDisarm, which would overwrite
        // LiftedItemState; the cooldown does not start either.
        if (!TheWorldModel().ItemLiftPending) {
            ArmOrDisarm(action.argument);
        }
        break;
    case MacroActionId::EquipLastWeapon: {
        PacketWriter packet;
        BuildEncodedCommandPacket(packet, ThePlayerSession().PlayerSerial, EquipLastWeaponCommand, {});
        SendPacket(packet);
        break;
    }
    case MacroActionId::SetUpdateRange:
        SetUpdateRange(TextAsNumber(action));
        break;
    case MacroActionId::ModifyUpdateRange:
        AdjustUpdateRange(TextAsNumber(action));
        break;
    case MacroActionId::IncreaseUpdateRange:
        IncreaseUpdateRange();
        break;
    case MacroActionId::DecreaseUpdateRange:
        DecreaseUpdateRange();
        break;
    case MacroActionId::MaxUpdateRange:
    case MacroActionId::DefaultUpdateRange:
        MaximizeUpdateRange();
        break;
    case MacroActionId::MinUpdateRange:
        MinimizeUpdateRange();
        break;
    case MacroActionId::UpdateRangeInfo:
        ReportUpdateRange();
        break;
    case MacroActionId::EnableRangeColor:
        ColorOutOfRangeOn();
        break;
    case MacroActionId::DisableRangeColor:
        ColorOutOfRangeOff();
        break;
    case MacroActionId::ToggleRangeColor:
        ToggleColorOutOfRange();
        break;
    case MacroActionId::InvokeVirtue:
        SendCommandText(VirtueCommand, std::to_string(action.argument).c_str());
        break;
    default:
        break;
    }
    return true;
}

void RunAnywhereAction(const MacroAction& action) {
    MacroPlayerState& player = MacroPlayer();
    switch (action.id) {
    case MacroActionId::Paste:
        PasteClipboard();
        break;
    case MacroActionId::WaitForTarg:
        player.targetWait = 1;
        break;
    case MacroActionId::TargetNext:
        TargetNext();
        break;
    case MacroActionId::AttackLast:
        if (TheNetworkState().LastTarget.serial == 0xFFFFFFFFu) {
            ShowSystemMessage(MessageHue, MessageFont, "You have no last target set.");
        } else {
            SendBuilt(BuildAttackRequestPacket, TheNetworkState().LastTarget.serial);
        }
        break;
    case MacroActionId::Delay:
        // The counter goes back to 0 with each delay, so what an earlier one had counted does not
        // shorten this one. Without text the length is 0.
        player.delaying = true;
        player.delayCounter = 0;
        player.delayLength = TextAsNumber(action);
        break;
    case MacroActionId::CircleTrans:
        ToggleOption(TheOptionValues().useCircleTrans);
        CallHook(&ViewRedraws::requestFullRedraw);
        break;
    case MacroActionId::CloseGumps:
        CloseAllGumps();
        break;
    case MacroActionId::AlwaysRun:
        ToggleOption(TheOptionValues().alwaysRun);
        ShowBarkWithoutOwner(TheOptionValues().alwaysRun ? "Always Run is now on." : "Always Run is now off.",
                             MessageHue, MessageFont);
        break;
    case MacroActionId::SaveDesktop:
        SaveDesktop();
        ShowBarkWithoutOwner("Done saving desktop.", MessageHue, MessageFont);
        break;
    case MacroActionId::KillGumpOpen:
        ClearSavedContainers();
        ShowBarkWithoutOwner("Cancelled opening containers.", MessageHue, MessageFont);
        break;
    case MacroActionId::PrimaryAbility:
        if (UsesWeaponAbilities()) {
            WeaponAbility::Select(WeaponAbility::CurrentPrimary());
        } else {
            SendWrestlingDisarm();
        }
        break;
    case MacroActionId::SecondaryAbility:
        if (UsesWeaponAbilities()) {
            WeaponAbility::Select(WeaponAbility::CurrentSecondary());
        } else {
            SendWrestlingStun();
        }
        break;
    default:
        break;
    }
}

} // namespace

// False comes only from LastTarget without a cursor. An index outside the stored actions, and a
// world action while no game session is active, are passed over and return true. The count is
// capped by MaxActions, so a larger actionCount can't index past the array.
bool ExecuteMacroAction(const Macro& macro, int index) {
    if (index < 0 || index >= std::min(macro.actionCount, Macro::MaxActions)) {
        return true;
    }
    const MacroAction& action = macro.actions[static_cast<size_t>(index)];
    if (!RunsInWorld(action.id)) {
        RunAnywhereAction(action);
        return true;
    }
    return TheGameSession().Active() ? RunWorldAction(action) : true;
}

// Replies by the kind of the last target: 1 sends the object's serial and place, 2 the place
// alone, 3 the place and its graphic. With another kind no reply goes out, but the cursor is taken
// down and the result is still true.
bool AnswerWithLastTarget() {
    if (!ThePlayerSession().TargetingActive) {
        return false;
    }
    const LastTargetRecord& last = TheNetworkState().LastTarget;
    switch (last.kind) {
    case 1:
        SendTargetReply(0, last.serial, last.x, last.y, last.z, 0);
        break;
    case 2:
        SendTargetReply(1, 0, last.x, last.y, last.z, 0);
        break;
    case 3:
        SendTargetReply(1, 0, last.x, last.y, last.z, last.graphic);
        break;
    default:
        break;
    }
    EndTargetCursor();
    return true;
}

// Steps through the mobile list from the mobile chosen last time and wraps at the end. With A, B,
// C in the list the first call takes A, then come B, C and A again. Only the serial is kept
// between calls, because the mobile itself may be gone by the next one.
void TargetNext() {
    const MobileList& mobiles = TheWorldModel().mobiles;
    Mobile* taken = mobiles.Front();
    // A non-null front shows that the list is not empty, so falling back on Front() below can't
    // give null.
    if (TheMacroState().targetNextSerial != 0 && taken != nullptr) {
        Mobile* previous = nullptr;
        if (DynamicObject* found = FindObjectBySerial(TheMacroState().targetNextSerial);
            found != nullptr && found->IsMobile()) {
            previous = static_cast<Mobile*>(found);
        }
        // A serial that no longer finds a mobile in this list restarts from the front. The step
        // below still follows, so of A, B, C it is B that is taken, and A only when it is alone.
        if (previous == nullptr || !mobiles.Contains(*previous)) {
            previous = mobiles.Front();
        }
        taken = MobileList::Next(*previous);
        if (taken == nullptr) {
            taken = mobiles.Front();
        }
    }
    if (taken == nullptr) {
        TheMacroState().targetNextSerial = 0;
        ShowSystemMessage(MessageHue, MessageFont, "There are no mobiles on screen to select.");
        return;
    }
    TheMacroState().targetNextSerial = taken->Serial();
    ShowLastTarget(taken);
}

void ShowAllNames() {
    int32_t anchorX = 0, anchorY = 0;
    GetViewAnchor(anchorX, anchorY);
    const int32_t width = GetViewWidth(), height = GetViewHeight();
    // Edges count as in view: with the anchor at x 100 and a width of 800, a left edge at 900
    // passes and 901 does not.
    const auto inView = [&](const WorldObject& object) {
        const Rect& rect = object.bounds;
        return rect.right >= anchorX && rect.left <= anchorX + width && rect.bottom >= anchorY &&
               rect.top <= anchorY + height;
    };
    const WorldModel& world = TheWorldModel();
    for (Mobile* mobile = world.mobiles.Front(); mobile != nullptr; mobile = MobileList::Next(*mobile)) {
        if ((mobile->statusFlags & ObjectStatus::Hidden) == 0 && mobile->graphic != 0 &&
            !mobile->IsPlayer() && inView(*mobile)) {
            SendBuilt(BuildLookAtPacket, mobile->Serial());
        }
    }
    for (DynamicObject* object = world.serverObjects.Front(); object != nullptr;
         object = ServerObjectList::Links::Next(*object)) {
        if (object->IsCorpse() && inView(*object)) {
            SendBuilt(BuildLookAtPacket, object->Serial());
        }
    }
}

// Takes off the weapon in the given hand if there is one, otherwise puts back the one taken off
// before. The serial is kept per hand, so each hand has its own memory. Both directions send a
// pair of packets, a lift and then a drop or an equip request.
ArmOrDisarmResult ArmOrDisarm(int hand) {
    if (TheMacroState().armDisarmCooldown != 0) {
        ShowSystemMessage(MessageHue, MessageFont, "You must wait to perform another action.");
        return ArmOrDisarmResult::MustWait;
    }
    // Set before the checks below, so a wrong hand, a missing backpack or an empty memory also
    // starts the cooldown.
    TheMacroState().armDisarmCooldown = ArmDisarmPasses;
    if (hand != 1 && hand != 2) {
        ShowSystemMessage(MessageHue, MessageFont,
                          "You must select the right or left arm in the macro options.");
        return ArmOrDisarmResult::WrongHand;
    }
    const int32_t layer = hand == 1 ? Layer::TwoHanded : Layer::OneHanded;
    PlayerMobile* player = ThePlayer();
    DynamicObject* weapon = player != nullptr ? player->layers[static_cast<size_t>(layer)] : nullptr;
    PacketWriter packet(32);
    if (weapon != nullptr) {
        // The backpack is where the weapon is dropped; without one the function leaves before
        // anything is sent or recorded.
        const DynamicObject* backpack = player->layers[BackpackLayer];
        if (backpack == nullptr) {
            return ArmOrDisarmResult::NoBackpack;
        }
        CopyToLiftedItem(*weapon);
        BuildLiftItemPacket(packet, weapon->Serial(), 0);
        SendPacket(packet);
        BuildDropItemPacket(packet, weapon->Serial(), 0xFFFF, 0xFFFF, 0, backpack->Serial());
        SendPacket(packet);
        // A later call that finds this hand empty equips this serial again. Rearming does not
        // clear it.
        TheMacroState().disarmedWeapons[static_cast<size_t>(hand)] = weapon->Serial();
        return ArmOrDisarmResult::Disarmed;
    }
    const uint32_t stored = TheMacroState().disarmedWeapons[static_cast<size_t>(hand)];
    if (stored == 0) {
        ShowSystemMessage(MessageHue, MessageFont, "You must first disarm a weapon in order to arm one.");
        return ArmOrDisarmResult::NothingToArm;
    }
    // The requests need only the serial, so they are sent even if the weapon is not found among
    // the known objects.
    if (const DynamicObject* found = FindObjectBySerial(stored)) {
        CopyToLiftedItem(*found);
    }
    // Needed when the weapon was not found: CopyToLiftedItem did not run then, and the record
    // still holds the values of an earlier lift.
    TheWorldModel().LiftedItemState.holderSerial = 0;
    TheWorldModel().LiftedItemState.containerSerial = 0;
    BuildLiftItemPacket(packet, stored, 0);
    SendPacket(packet);
    BuildEquipRequestPacket(packet, stored, static_cast<uint8_t>(layer), ThePlayerSession().PlayerSerial);
    SendPacket(packet);
    return ArmOrDisarmResult::Rearmed;
}
