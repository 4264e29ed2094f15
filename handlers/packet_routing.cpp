/*
 * Maps a server packet id to the function that handles it. The rows of a constant list are spread
 * once into a table of 256 slots, and each later lookup is a range check and one array read. The
 * connection pump reaches the lookup through its routedHandlerFor hook, which
 * InstallNetHandlersHooks sets. To route a new id, add a row to the list and, if the id lies
 * outside the lowest and highest routed ids in the header, widen those bounds too.
 */
#include "handlers/packet_routing.h"

#include "chat/chat_packet_handlers.h"
#include "chat/speech_effect_handlers.h"
#include "handlers/config_file_handlers.h"
#include "handlers/edit_server_handlers.h"
#include "handlers/extended_command_handlers.h"
#include "handlers/login_handlers.h"
#include "handlers/mobile_handlers.h"
#include "handlers/session_handlers.h"
#include "handlers/world_entry_handlers.h"
#include "handlers/world_object_handlers.h"
#include "house/house_design_handler.h"
#include "mahjong/mahjong_handler.h"
#include "windows/books/book_handlers.h"
#include "windows/character/paperdoll_handlers.h"
#include "windows/containers/shop_handlers.h"
#include "windows/containers/trade_handlers.h"
#include "windows/help/tip_handlers.h"
#include "windows/maps/map_handlers.h"
#include "windows/properties/property_list_handlers.h"
#include "windows/server/prompt_handlers.h"
#include "windows/server/server_window_handlers.h"
#include "windows/server/target_handlers.h"
#include "windows/social/bulletin_board_handlers.h"
#include "windows/social/profile_gump.h"

#include <array>

namespace {

// One row of the list: a packet id and the function that takes it. Several ids may name the same
// function, as 0xBB, 0xC9 and 0xCA do with HandleIgnoredLoginPacket; such packets still count as
// handled, while an id without a row has no handler at all.
struct Route {
    uint8_t id;
    PacketHandler handler;
};

// A feature's handlers live in its folder where its floor allows; the rest live in handlers/.
// Every server packet id with a handler. 0x33 (pause) is the dispatcher's own; 0x73 and 0xB5 are
// read and ignored, 0xCD and 0xCE ignored, like every id not listed.
constexpr Route Routes[] = {
    {0x11, HandleStatusPacket},
    {0x15, HandleFollowPacket},
    {0x1A, HandleWorldItemPacket},
    {0x1B, HandleLoginConfirmPacket},
    {0x1C, HandleAsciiSpeechPacket},
    {0x1D, HandleDeleteObjectPacket},
    {0x20, HandlePlayerUpdatePacket},
    {0x21, HandleWalkDenyPacket},
    {0x22, HandleWalkAckPacket},
    {0x23, HandleDragEffectPacket},
    {0x24, HandleOpenContainerPacket},
    {0x25, HandleContainerItemPacket},
    {0x27, HandleLiftRejectPacket},
    {0x28, HandleLiftEndPacket},
    {0x29, HandleDropAcceptedPacket},
    {0x2C, HandleDeathPacket},
    {0x2D, HandleMobileAttributesPacket},
    {0x2E, HandleEquipItemPacket},
    {0x2F, HandleFightPacket},
    {0x30, HandleAttackOkPacket},
    {0x31, HandleAttackEndedPacket},
    {0x38, HandlePathfindPacket},
    {0x39, HandleGroupPacket},
    {0x3A, HandleSkillsPacket},
    {0x3B, HandleShopDonePacket},
    {0x3C, HandleContainerContentsPacket},
    {0x3E, HandleIgnored3EPacket},
    {0x3F, HandleEditStaticsBlockPacket},
    {0x40, HandleEditMapBlockPacket},
    {0x41, HandleEditTileDataPacket},
    {0x42, HandleEditArtPacket},
    {0x43, HandleEditBlock43Packet},
    {0x44, HandleEditBlock44Packet},
    {0x45, HandleIgnored45Packet},
    {0x4E, HandlePersonalLightPacket},
    {0x4F, HandleGlobalLightPacket},
    {0x53, HandleLoginErrorPacket},
    {0x54, HandleSoundPacket},
    {0x55, HandleLoginCompletePacket},
    {0x56, HandleMapPinsPacket},
    {0x57, HandleRegionPacket},
    {0x5B, HandleGameTimePacket},
    {0x65, HandleWeatherPacket},
    {0x66, HandleBookPagesPacket},
    {0x69, HandleIgnoredPairPacket},
    {0x6A, HandleIgnoredPairPacket},
    {0x6C, HandleTargetPacket},
    {0x6D, HandleMusicPacket},
    {0x6E, HandleAnimationPacket},
    {0x6F, HandleTradePacket},
    {0x70, HandleEffectPacket},
    {0x71, HandleBulletinPacket},
    {0x72, HandleWarModePacket},
    {0x74, HandleShopBuyListPacket},
    {0x76, HandleMapChangePacket},
    {0x77, HandleMobileMovingPacket},
    {0x78, HandleMobileIncomingPacket},
    {0x7B, HandleSequencePacket},
    {0x7C, HandleMenuPacket},
    {0x81, HandleSingleServerLoginPacket},
    {0x82, HandleLoginRefusedPacket},
    {0x85, HandleCharacterFailedPacket},
    {0x86, HandleCharacterListUpdatePacket},
    {0x88, HandlePaperdollPacket},
    {0x89, HandleCorpseEquipmentPacket},
    {0x8B, HandleSignPacket},
    {0x8C, HandleRelayPacket},
    {0x90, HandleMapDetailsPacket},
    {0x92, HandleEditMultiPacket},
    {0x93, HandleBookHeaderPacket},
    {0x94, HandleEditSkillPacket},
    {0x95, HandleHuePickerPacket},
    {0x97, HandleServerMovePacket},
    {0x98, HandleNameReplyPacket},
    {0x99, HandleMultiTargetPacket},
    {0x9A, HandlePromptPacket},
    {0x9E, HandleShopSellListPacket},
    {0xA1, HandleHitsPacket},
    {0xA2, HandleManaPacket},
    {0xA3, HandleStaminaPacket},
    {0xA5, HandleWebPagePacket},
    {0xA6, HandleTipPacket},
    {0xA8, HandleServerListPacket},
    {0xA9, HandleCharacterListPacket},
    {0xAA, HandleAttackTargetPacket},
    {0xAB, HandleTextEntryPacket},
    {0xAE, HandleUnicodeSpeechPacket},
    {0xAF, HandleDeathAnimationPacket},
    {0xB0, HandleGenericGumpPacket},
    {0xB2, HandleChatPacket},
    {0xB3, HandleChatTextPacket},
    {0xB4, HandleObjectListTargetPacket},
    {0xB7, HandleObjectHelpTextPacket},
    {0xB8, OpenProfileGump},
    {0xB9, HandleFeatureFlagsPacket},
    {0xBA, HandleQuestArrowPacket},
    {0xBB, HandleIgnoredLoginPacket},
    {0xBC, HandleSeasonPacket},
    {0xBD, HandleVersionRequestPacket},
    {0xBE, HandleValueVersionRequestPacket},
    {0xBF, HandleExtendedPacket},
    {0xC0, HandleHuedEffectPacket},
    {0xC1, HandleLocalizedMessagePacket},
    {0xC2, HandleUnicodePromptPacket},
    {0xC3, HandleGmPageDetails},
    {0xC4, HandleMobileMarkPacket},
    {0xC6, HandleMapBlockCheckPacket},
    {0xC7, HandleParticleEffectPacket},
    {0xC8, HandleUpdateRangePacket},
    {0xC9, HandleIgnoredLoginPacket},
    {0xCA, HandleIgnoredLoginPacket},
    {0xCB, HandleGmQueueCount},
    {0xCC, HandleLocalizedAffixPacket},
    {0xD0, HandleConfigFilePacket},
    {0xD1, HandleLogoutConfirmPacket},
    {0xD2, HandleMobileMovingExPacket},
    {0xD3, HandleMobileIncomingExPacket},
    {0xD4, HandleBookHeaderVariablePacket},
    {0xD6, HandlePropertyListPacket},
    {0xD8, HandleCustomHousePacket},
    {0xDA, HandleMahjongPacket},
    {0xDB, HandleTransferLogPacket},
    {0xDC, HandlePropertyRevisionPacket},
};

// Turns the list into an array indexed directly by id, so the order of the rows has no effect on
// the lookup; they are kept ascending for the reader.
std::array<PacketHandler, 256> BuildRoutingTable() {
    // The empty braces set all 256 slots to null, and a slot that no row fills stays null. That is
    // how 0x12, which lies inside the routed range but has no row, comes out as ignored.
    std::array<PacketHandler, 256> table{};
    for (const Route& route : Routes) {
        // A uint8_t id cannot exceed 255, so the index always fits the table. If two rows had the
        // same id, the later one would silently replace the earlier; nothing here reports
        // duplicates, so check for an existing row before adding one.
        table[route.id] = route.handler;
    }
    return table;
}

} // namespace

PacketHandler RoutedHandlerFor(uint8_t id) {
    // Built on the first call and kept for the life of the program; the language guarantees that
    // this happens once even if threads arrive together.
    static const std::array<PacketHandler, 256> table = BuildRoutingTable();
    // The bounds are the first and last ids of the list, 0x11 and 0xDC, both included. A row
    // outside them would be stored in the table yet never returned: with a row for 0xDD, this test
    // would still answer null until HighestRoutedPacketId was raised.
    if (id < LowestRoutedPacketId || id > HighestRoutedPacketId) {
        return nullptr;
    }
    // May still be null for an id inside the range, so the caller has to test the result before
    // calling it.
    return table[id];
}
