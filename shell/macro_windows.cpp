/*
 * Maps a window number to an open gump or to the steps that open that window. FindOpenGumpOfKind
 * walks the gumps and lets IsOfKind judge each one, while OpenGumpByName either opens a gump
 * directly, calls the window's own opener or sends a request to the server. Both switch over the
 * same Window numbers, so a new window needs a case in each to be both found and opened.
 */
#include "chat/chat_gump.h"
#include "chat/chat_services.h"
#include "chat/journal_window.h"
#include "messenger/messenger_list_controls.h"
#include "net/builders/action_builders.h"
#include "net/connection_registry.h"
#include "net/packet_fields.h"
#include "shell/macro_actions.h"
#include "ui/gump.h"
#include "ui/gump_hit_test.h"
#include "ui/gump_ids.h"
#include "ui/gump_manager.h"
#include "windows/books/combat_ability_book_gump.h"
#include "windows/books/spellbook_gump.h"
#include "windows/character/paperdoll_gump.h"
#include "windows/character/skills_gump.h"
#include "windows/character/status_gump.h"
#include "windows/containers/container_gump.h"
#include "windows/desktop/game_window_settings.h"
#include "windows/desktop/window_openers.h"
#include "windows/maps/radar_gump.h"
#include "windows/options/options_gump.h"
#include "windows/social/party_gump.h"
#include "world/mobile.h"
#include "world/player_mobile.h"
#include "world/player_session.h"
#include "world/world_model.h"

namespace {

// Callers pass these numbers as plain ints, counted by position from Configuration = 0 to Guild =
// 17. An entry inserted in the middle would shift the later ones and change what a stored number
// means.
enum Window {
    Configuration,
    Paperdoll,
    Status,
    Journal,
    Skills,
    MageSpellbook,
    Chat,
    Backpack,
    Overview,
    Mail,
    PartyManifest,
    PartyChat,
    NecroSpellbook,
    PaladinSpellbook,
    CombatBook,
    BushidoSpellbook,
    NinjitsuSpellbook,
    Guild,
};

constexpr int32_t CombatBookGumpId = 11010;
constexpr uint8_t StatusRequestStats = 4, StatusRequestSkills = 5;
// The equipment layer of the backpack.
constexpr int32_t BackpackLayer = 21;

// Returns 0 when there is no player or the backpack layer is empty; callers take 0 as no backpack.
uint32_t PlayerBackpackSerial() {
    const PlayerMobile* player = ThePlayer();
    if (player == nullptr) {
        return 0;
    }
    const DynamicObject* backpack = player->layers[BackpackLayer];
    return backpack != nullptr ? backpack->Serial() : 0;
}

void SendStatusRequest(uint8_t type) {
    PacketWriter packet(16);
    BuildStatusRequestPacket(packet, type, ThePlayerSession().PlayerSerial);
    SendPacket(packet);
}

// The kind is tested first, so SpellbookWindowType is asked only about a spellbook gump.
bool IsSpellbookOfType(const Gump* gump, int32_t type) {
    return gump->Is(SpellbookGump::kKind) && SpellbookWindowType(gump) == type;
}

// Paperdolls and status windows of other mobiles can be open too, so those cases also compare the
// owner with the player's serial. PartyChat and Guild have no case and never match.
bool IsOfKind(const Gump* gump, int window) {
    switch (window) {
    case Configuration:
        return gump->Is(OptionsGump::kKind);
    case Paperdoll:
        return gump->Is(PaperdollGump::kKind) && gump->OwnerSerial() == ThePlayerSession().PlayerSerial;
    case Status:
        return gump->Is(StatusGump::kKind) && gump->OwnerSerial() == ThePlayerSession().PlayerSerial;
    case Window::Journal:
        return gump->Is(TextGump::kKind);
    case Skills:
        return gump->Is(SkillsGump::kKind);
    case MageSpellbook:
        return IsSpellbookOfType(gump, 1);
    case Chat:
        return gump->Is(ChatGump::kKind);
    case Backpack: {
        const uint32_t backpack = PlayerBackpackSerial();
        // Without the test for 0, a container gump with owner serial 0 would match while the
        // player has no backpack.
        return backpack != 0 && gump->Is(ContainerGump::kKind) && gump->OwnerSerial() == backpack;
    }
    case Overview:
        return gump->Is(RadarGump::kKind);
    case Mail:
        return gump->Is(MessengerList::kKind);
    case PartyManifest:
        return gump->Is(PartyGump::kKind);
    case NecroSpellbook:
        return IsSpellbookOfType(gump, 2);
    case PaladinSpellbook:
        return IsSpellbookOfType(gump, 3);
    // The combat book is a gump kind of its own, so the spellbook types used here skip from 3 to
    // 5. The same type numbers go to RequestSpellbook below.
    case CombatBook:
        return gump->Is(CombatAbilityBookGump::kKind);
    case BushidoSpellbook:
        return IsSpellbookOfType(gump, 5);
    case NinjitsuSpellbook:
        return IsSpellbookOfType(gump, 6);
    default:
        return false;
    }
}

} // namespace

// With several matches the frontmost gump is returned; null means that none is open.
Gump* FindOpenGumpOfKind(int window) {
    for (Gump* gump : GumpsFrontToBack()) {
        if (IsOfKind(gump, window)) {
            return gump;
        }
    }
    return nullptr;
}

void OpenGumpByName(int window) {
    switch (window) {
    case Configuration:
        OpenGumpById(nullptr, OptionsGumpId);
        break;
    case Paperdoll:
        OpenOwnPaperdoll();
        break;
    case Status:
        // The window opens at once, and the request sent after it asks for the player's current
        // stats.
        OpenGumpById(ThePlayer(), StatusGumpId, nullptr, false, true);
        SendStatusRequest(StatusRequestStats);
        break;
    case Window::Journal:
        OpenGumpById(nullptr, JournalGumpId);
        break;
    case Skills:
        // No gump is opened here: the request goes out and the skills window is only marked as
        // pending.
        SendStatusRequest(StatusRequestSkills);
        SetSkillsWindowPendingOpen(1);
        break;
    case MageSpellbook:
        RequestSpellbook(1);
        break;
    case Chat:
        // An open chat window comes to the front, but the request is sent in either case.
        if (Gump* chat = FindOpenGumpOfKind(Chat)) {
            chat->BringToFront(false);
        }
        SendOpenChatRequest();
        break;
    case Backpack:
        // Opening the backpack means using it as an object, so a packet goes out instead of a gump
        // being opened; with serial 0 nothing is sent.
        if (const uint32_t backpack = PlayerBackpackSerial()) {
            PacketWriter packet(16);
            BuildUseObjectPacket(packet, backpack);
            SendPacket(packet);
        }
        break;
    case Overview:
        OpenGumpById(nullptr, RadarSmallGumpId);
        break;
    case Mail:
        OpenMessengerInbox();
        break;
    case PartyManifest:
        OpenPartyGump();
        break;
    case PartyChat:
        OpenPartyChat();
        break;
    case NecroSpellbook:
        RequestSpellbook(2);
        break;
    case PaladinSpellbook:
        RequestSpellbook(3);
        break;
    case CombatBook:
        OpenGumpById(nullptr, CombatBookGumpId);
        break;
    case BushidoSpellbook:
        RequestSpellbook(5);
        break;
    case NinjitsuSpellbook:
        RequestSpellbook(6);
        break;
    case Guild:
        RequestGuildWindow();
        break;
    default:
        break;
    }
}
