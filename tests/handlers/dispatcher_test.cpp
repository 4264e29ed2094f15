/*
 * Checks which handler each server packet id reaches and which ids a background shard session may
 * handle. The expected routes are compared with the routing table by function pointer, while a few
 * packets are really sent through OnPacket and recognised by what they change, such as the current
 * song, the login mark or the weapon ability. Connections, session list and similar state are
 * shared by the whole process, so the fixture resets them around each test.
 */
#include "audio/music.h"
#include "chat/chat_packet_handlers.h"
#include "chat/speech_effect_handlers.h"
#include "core/hook_tables.h"
#include "core/stub_trace.h"
#include "handlers/config_file_handlers.h"
#include "handlers/edit_server_handlers.h"
#include "handlers/extended_command_handlers.h"
#include "handlers/login_handlers.h"
#include "handlers/mobile_handlers.h"
#include "handlers/net_handlers_hooks_install.h"
#include "handlers/packet_routing.h"
#include "handlers/session_handlers.h"
#include "handlers/world_entry_handlers.h"
#include "handlers/world_object_handlers.h"
#include "house/house_design_handler.h"
#include "mahjong/mahjong_handler.h"
#include "net/connection_pump.h"
#include "net/connection_registry.h"
#include "net/game_connection.h"
#include "net/network_state.h"
#include "net/packet_fields.h"
#include "net/shard_session.h"
#include "net/wire_order.h"
#include "resources/account_features.h"
#include "testkit/network_fixture.h"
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

#include "windows/books/weapon_abilities.h"
#include "windows/desktop/window_openers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// The routing of the server packets, by the handler each id reaches.
const std::map<int, PacketHandler> ExpectedRoutes = {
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

// Ids the dispatcher leaves alone although they lie in the routed range.
const int IgnoredIds[] = {0x12, 0x13, 0x14, 0x16, 0x17, 0x18, 0x19, 0x1E, 0x1F, 0x26, 0x2A, 0x2B, 0x32, 0x34,
                          0x35, 0x36, 0x37, 0x3D, 0x46, 0x47, 0x48, 0x49, 0x4A, 0x4B, 0x4C, 0x4D, 0x50, 0x51,
                          0x52, 0x58, 0x59, 0x5A, 0x5C, 0x5D, 0x5E, 0x5F, 0x60, 0x61, 0x62, 0x63, 0x64, 0x67,
                          0x68, 0x6B, 0x75, 0x79, 0x7A, 0x7D, 0x7E, 0x7F, 0x80, 0x83, 0x84, 0x87, 0x8A, 0x8D,
                          0x8E, 0x8F, 0x91, 0x96, 0x9B, 0x9C, 0x9D, 0x9F, 0xA0, 0xA4, 0xA7, 0xAC, 0xAD, 0xB1,
                          0xB6, 0xC5, 0xCF, 0xD5, 0xD7, 0xD9, 0x73, 0xB5, 0xCD, 0xCE, 0x33};

// Builds the shortest zero-filled packet for an id. It starts at the maximum size so that the
// length can be looked up with room to spare. A zero length means a variable-length id whose
// length field is still empty, so 3 is written: the id and the two length bytes. For example, 0xBF
// ends up as three bytes with no content. The check stops at 0xDC, the highest id in the expected
// routes.
std::vector<uint8_t> MinimalPacket(uint8_t id) {
    std::vector<uint8_t> packet(MaxPacketLength, 0);
    packet[0] = id;
    if (id <= 0xDC && PacketGetLength(packet) == 0) {
        // The length is written in host order, the form in which OnPacket is given packets in
        // these tests.
        WriteHostLengthField(packet.data(), 3);
    }
    packet.resize(PacketGetLength(packet));
    return packet;
}

class Dispatcher : public NetworkFixture {
  protected:
    // State left by an earlier test is cleared before the network fixture sets up its own, and the
    // handler hooks are installed last so that the reset cannot undo them.
    void SetUp() override {
        ResetProcessState();
        NetworkFixture::SetUp();
        InstallNetHandlersHooks();
    }
    // The network fixture is taken down first and the process state reset after it, the reverse of
    // the order in SetUp.
    void TearDown() override {
        NetworkFixture::TearDown();
        ResetProcessState();
    }

    // What the dispatcher called for one packet.
    std::vector<std::string> Dispatch(GameConnection& connection, uint8_t id) {
        // The trace is shared and keeps growing, so it is emptied first; what is returned then
        // belongs to this packet alone.
        StubCalls().clear();
        const std::vector<uint8_t> packet = MinimalPacket(id);
        connection.OnPacket(packet);
        return StubCalls();
    }
    // The music packet reached the songs: the song it names became the server's song.
    bool MusicRouted(GameConnection& connection) {
        // The zero-filled packet names song 0. Setting NoSong beforehand means that finding 0
        // afterwards proves the handler ran, and that a song left by an earlier call cannot pass
        // for a new one.
        TheMusicState().serverSong = NoSong;
        Dispatch(connection, 0x6D);
        return TheMusicState().serverSong == 0;
    }
};

// Goes through all 256 ids. One without an expected route must have no handler and leave the call
// trace empty when dispatched; one with a route is compared by pointer only, since running each
// handler on an empty packet would need far more state than this fixture sets up.
TEST_F(Dispatcher, RoutesEveryIdToItsHandlerAndNoOther) {
    CreateMainConnection();
    GameConnection& main = *TheMainConnection();
    // The counter is an int because a uint8_t would wrap from 0xFF to 0 and the loop would not
    // end.
    for (int id = 0; id <= 0xFF; ++id) {
        const auto expected = ExpectedRoutes.find(id);
        if (expected == ExpectedRoutes.end()) {
            EXPECT_TRUE(Dispatch(main, static_cast<uint8_t>(id)).empty()) << id;
            EXPECT_EQ(RoutedHandlerFor(static_cast<uint8_t>(id)), nullptr) << id;
        } else {
            EXPECT_EQ(RoutedHandlerFor(static_cast<uint8_t>(id)), expected->second) << id;
        }
    }
    // A routed id reaches its handler through the dispatcher.
    EXPECT_TRUE(MusicRouted(main));
    // Pins the size of the table above, so adding or dropping a route there has to be matched
    // here.
    EXPECT_EQ(ExpectedRoutes.size(), 123u);
    // Guards the two lists against contradicting each other. An id listed as ignored may still
    // mean something to the connection: 0x33 has no routed handler, yet the pause test below shows
    // that it sets a flag.
    for (const int id : IgnoredIds) {
        EXPECT_EQ(ExpectedRoutes.count(id), 0u) << id;
    }
}

// The zero byte is sent first, to a connection that is not yet paused, so the flag staying clear
// shows that the packet's arrival alone does not set it.
TEST_F(Dispatcher, PausePacketSetsThePauseFlagOnlyWithANonZeroByte) {
    CreateMainConnection();
    GameConnection& main = *TheMainConnection();
    const uint8_t resume[2] = {0x33, 0};
    main.OnPacket(resume);
    EXPECT_FALSE(main.IsPaused());
    const uint8_t pause[2] = {0x33, 1};
    main.OnPacket(pause);
    EXPECT_TRUE(main.IsPaused());
}

// Sends the same kinds of packet to a connection that belongs to a shard session and is not the
// main one. In stream mode the music is dropped while three allowed packets get through, each
// recognised by a different effect; with stream mode off the music passes again.
TEST_F(Dispatcher, BackgroundSessionInStreamModeHandlesOnlyItsAllowList) {
    CreateMainConnection();
    auto* background = new GameConnection();
    auto session = std::make_unique<ShardSession>();
    session->connection = background;
    // The session is listed before any packet is sent, because handlers have to find it by its
    // connection: the login confirmation and the help page both act on the session's own state.
    TheNetworkState().ShardSessionList.push_back(std::move(session));

    background->SetStreamMode(true);
    EXPECT_FALSE(MusicRouted(*background));
    // The login confirmation passes: it marks the session's connection logged in.
    Dispatch(*background, 0x1B);
    EXPECT_TRUE(background->IsLoggedIn());
    // The extended command reaches its handler: sub-command 0x21 clears the weapon ability.
    WeaponAbility::Select(4);
    // Confirms that ability 4 is really selected, since the zero expected after the packet would
    // otherwise prove nothing.
    ASSERT_EQ(WeaponAbility::SelectedAbility(), 4);
    // Five bytes: the id, two length bytes filled in on the next line, and the sub-command as a
    // 16-bit value with the high byte first, 0x00, 0x21.
    std::vector<uint8_t> extended = {0xBF, 0, 0, 0x00, 0x21};
    WriteHostLengthField(extended.data(), 5);
    background->OnPacket(extended);
    EXPECT_EQ(WeaponAbility::SelectedAbility(), 0);
    // The selected ability is process-wide, so it is put back before the remaining checks.
    WeaponAbility::Reset();
    // A help page passes too (its handler refuses this empty one) and makes its session current.
    Dispatch(*background, 0xC3);
    // Compares addresses: the current session must be the very entry in the list, not merely an
    // equal one.
    EXPECT_EQ(TheNetworkState().CurrentShardSession, TheNetworkState().ShardSessionList[0].get());

    // The same connection now takes the packet it dropped above, so it was stream mode that held
    // it back and not the session being in the background.
    background->SetStreamMode(false);
    EXPECT_TRUE(MusicRouted(*background));
}

TEST_F(Dispatcher, AllowListOfBackgroundSessions) {
    // Being allowed and being routed are separate matters: 0x0E, 0x33, 0x35 and 0x73 are on this
    // list although none of them has an entry in the expected routes.
    const std::vector<int> allowed{0x0E, 0x1B, 0x33, 0x35, 0x73, 0x8C, 0xA9, 0xBD, 0xBE, 0xBF, 0xC3, 0xCB};
    // Every id is tested against the list, so one wrongly let through fails just as one wrongly
    // held back does.
    for (int id = 0; id <= 0xFF; ++id) {
        const bool expected = std::find(allowed.begin(), allowed.end(), id) != allowed.end();
        EXPECT_EQ(IsBackgroundSessionPacket(static_cast<uint8_t>(id)), expected) << id;
    }
}

} // namespace
