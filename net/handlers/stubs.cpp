// Services of the network layer whose own code is not written yet.
#include "core/stub_trace.h"
#include "net/config_file_sync.h"
#include "net/game_requests.h"
#include "net/handler_hooks.h"
#include "net/handlers/config_file_handlers.h"
#include "net/handlers/edit_server_handlers.h"
#include "net/handlers/extended_command_handlers.h"
#include "net/handlers/login_handlers.h"
#include "net/handlers/net_handlers_hooks_install.h"
#include "net/handlers/property_house_handlers.h"
#include "net/handlers/server_window_handlers.h"
#include "net/handlers/speech_effect_handlers.h"
#include "net/shard_session.h"
#include "resources/account_features.h"

bool ConfigFileSync::UsesServerFiles() {
    return false;
}
void ConfigFileSync::Poll(int) {}

void SendTargetCancel() {}
void ClearLoginLists() {}

PacketStatus HandleAsciiSpeechPacket(PacketReader&) {
    RecordStubCall("HandleAsciiSpeechPacket");
    return PacketStatus::Handled;
}
PacketStatus HandleBookHeaderPacket(PacketReader&) {
    RecordStubCall("HandleBookHeaderPacket");
    return PacketStatus::Handled;
}
PacketStatus HandleBookHeaderVariablePacket(PacketReader&) {
    RecordStubCall("HandleBookHeaderVariablePacket");
    return PacketStatus::Handled;
}
PacketStatus HandleBookPagesPacket(PacketReader&) {
    RecordStubCall("HandleBookPagesPacket");
    return PacketStatus::Handled;
}
PacketStatus HandleBulletinPacket(PacketReader&) {
    RecordStubCall("HandleBulletinPacket");
    return PacketStatus::Handled;
}
PacketStatus HandleCharacterFailedPacket(PacketReader&) {
    RecordStubCall("HandleCharacterFailedPacket");
    return PacketStatus::Handled;
}
PacketStatus HandleCharacterListPacket(PacketReader&) {
    RecordStubCall("HandleCharacterListPacket");
    return PacketStatus::Handled;
}
PacketStatus HandleCharacterListUpdatePacket(PacketReader&) {
    RecordStubCall("HandleCharacterListUpdatePacket");
    return PacketStatus::Handled;
}
PacketStatus HandleConfigFilePacket(PacketReader&) {
    RecordStubCall("HandleConfigFilePacket");
    return PacketStatus::Handled;
}
PacketStatus HandleCustomHousePacket(PacketReader&) {
    RecordStubCall("HandleCustomHousePacket");
    return PacketStatus::Handled;
}
PacketStatus HandleEditArtPacket(PacketReader&) {
    RecordStubCall("HandleEditArtPacket");
    return PacketStatus::Handled;
}
PacketStatus HandleEditBlock43Packet(PacketReader&) {
    RecordStubCall("HandleEditBlock43Packet");
    return PacketStatus::Handled;
}
PacketStatus HandleEditBlock44Packet(PacketReader&) {
    RecordStubCall("HandleEditBlock44Packet");
    return PacketStatus::Handled;
}
PacketStatus HandleEditMapBlockPacket(PacketReader&) {
    RecordStubCall("HandleEditMapBlockPacket");
    return PacketStatus::Handled;
}
PacketStatus HandleEditMultiPacket(PacketReader&) {
    RecordStubCall("HandleEditMultiPacket");
    return PacketStatus::Handled;
}
PacketStatus HandleEditSkillPacket(PacketReader&) {
    RecordStubCall("HandleEditSkillPacket");
    return PacketStatus::Handled;
}
PacketStatus HandleEditStaticsBlockPacket(PacketReader&) {
    RecordStubCall("HandleEditStaticsBlockPacket");
    return PacketStatus::Handled;
}
PacketStatus HandleEditTileDataPacket(PacketReader&) {
    RecordStubCall("HandleEditTileDataPacket");
    return PacketStatus::Handled;
}
PacketStatus HandleEffectPacket(PacketReader&) {
    RecordStubCall("HandleEffectPacket");
    return PacketStatus::Handled;
}
PacketStatus HandleExtendedPacket(PacketReader&) {
    RecordStubCall("HandleExtendedPacket");
    return PacketStatus::Handled;
}
PacketStatus HandleFeatureFlagsPacket(PacketReader&) {
    RecordStubCall("HandleFeatureFlagsPacket");
    return PacketStatus::Handled;
}
PacketStatus HandleGenericGumpPacket(PacketReader&) {
    RecordStubCall("HandleGenericGumpPacket");
    return PacketStatus::Handled;
}
PacketStatus HandleHuePickerPacket(PacketReader&) {
    RecordStubCall("HandleHuePickerPacket");
    return PacketStatus::Handled;
}
PacketStatus HandleHuedEffectPacket(PacketReader&) {
    RecordStubCall("HandleHuedEffectPacket");
    return PacketStatus::Handled;
}
PacketStatus HandleIgnored3EPacket(PacketReader&) {
    RecordStubCall("HandleIgnored3EPacket");
    return PacketStatus::Handled;
}
PacketStatus HandleIgnored45Packet(PacketReader&) {
    RecordStubCall("HandleIgnored45Packet");
    return PacketStatus::Handled;
}
PacketStatus HandleIgnoredLoginPacket(PacketReader&) {
    RecordStubCall("HandleIgnoredLoginPacket");
    return PacketStatus::Handled;
}
PacketStatus HandleIgnoredPairPacket(PacketReader&) {
    RecordStubCall("HandleIgnoredPairPacket");
    return PacketStatus::Handled;
}
PacketStatus HandleLocalizedAffixPacket(PacketReader&) {
    RecordStubCall("HandleLocalizedAffixPacket");
    return PacketStatus::Handled;
}
PacketStatus HandleLocalizedMessagePacket(PacketReader&) {
    RecordStubCall("HandleLocalizedMessagePacket");
    return PacketStatus::Handled;
}
PacketStatus HandleLoginCompletePacket(PacketReader&) {
    RecordStubCall("HandleLoginCompletePacket");
    return PacketStatus::Handled;
}
PacketStatus HandleLoginConfirmPacket(PacketReader&) {
    RecordStubCall("HandleLoginConfirmPacket");
    return PacketStatus::Handled;
}
PacketStatus HandleLoginErrorPacket(PacketReader&) {
    RecordStubCall("HandleLoginErrorPacket");
    return PacketStatus::Handled;
}
PacketStatus HandleLoginRefusedPacket(PacketReader&) {
    RecordStubCall("HandleLoginRefusedPacket");
    return PacketStatus::Handled;
}
PacketStatus HandleLogoutConfirmPacket(PacketReader&) {
    RecordStubCall("HandleLogoutConfirmPacket");
    return PacketStatus::Handled;
}
PacketStatus HandleMahjongPacket(PacketReader&) {
    RecordStubCall("HandleMahjongPacket");
    return PacketStatus::Handled;
}
PacketStatus HandleMapBlockCheckPacket(PacketReader&) {
    RecordStubCall("HandleMapBlockCheckPacket");
    return PacketStatus::Handled;
}
PacketStatus HandleMapChangePacket(PacketReader&) {
    RecordStubCall("HandleMapChangePacket");
    return PacketStatus::Handled;
}
PacketStatus HandleMapDetailsPacket(PacketReader&) {
    RecordStubCall("HandleMapDetailsPacket");
    return PacketStatus::Handled;
}
PacketStatus HandleMapPinsPacket(PacketReader&) {
    RecordStubCall("HandleMapPinsPacket");
    return PacketStatus::Handled;
}
PacketStatus HandleMenuPacket(PacketReader&) {
    RecordStubCall("HandleMenuPacket");
    return PacketStatus::Handled;
}
PacketStatus HandleMultiTargetPacket(PacketReader&) {
    RecordStubCall("HandleMultiTargetPacket");
    return PacketStatus::Handled;
}
PacketStatus HandleMusicPacket(PacketReader&) {
    RecordStubCall("HandleMusicPacket");
    return PacketStatus::Handled;
}
PacketStatus HandleObjectHelpTextPacket(PacketReader&) {
    RecordStubCall("HandleObjectHelpTextPacket");
    return PacketStatus::Handled;
}
PacketStatus HandleObjectListTargetPacket(PacketReader&) {
    RecordStubCall("HandleObjectListTargetPacket");
    return PacketStatus::Handled;
}
PacketStatus HandlePaperdollPacket(PacketReader&) {
    RecordStubCall("HandlePaperdollPacket");
    return PacketStatus::Handled;
}
PacketStatus HandleParticleEffectPacket(PacketReader&) {
    RecordStubCall("HandleParticleEffectPacket");
    return PacketStatus::Handled;
}
PacketStatus HandlePromptPacket(PacketReader&) {
    RecordStubCall("HandlePromptPacket");
    return PacketStatus::Handled;
}
PacketStatus HandlePropertyListPacket(PacketReader&) {
    RecordStubCall("HandlePropertyListPacket");
    return PacketStatus::Handled;
}
PacketStatus HandlePropertyRevisionPacket(PacketReader&) {
    RecordStubCall("HandlePropertyRevisionPacket");
    return PacketStatus::Handled;
}
PacketStatus HandleQuestArrowPacket(PacketReader&) {
    RecordStubCall("HandleQuestArrowPacket");
    return PacketStatus::Handled;
}
PacketStatus HandleRegionPacket(PacketReader&) {
    RecordStubCall("HandleRegionPacket");
    return PacketStatus::Handled;
}
PacketStatus HandleRelayPacket(PacketReader&) {
    RecordStubCall("HandleRelayPacket");
    return PacketStatus::Handled;
}
PacketStatus HandleSeasonPacket(PacketReader&) {
    RecordStubCall("HandleSeasonPacket");
    return PacketStatus::Handled;
}
PacketStatus HandleSequencePacket(PacketReader&) {
    RecordStubCall("HandleSequencePacket");
    return PacketStatus::Handled;
}
PacketStatus HandleServerListPacket(PacketReader&) {
    RecordStubCall("HandleServerListPacket");
    return PacketStatus::Handled;
}
PacketStatus HandleShopBuyListPacket(PacketReader&) {
    RecordStubCall("HandleShopBuyListPacket");
    return PacketStatus::Handled;
}
PacketStatus HandleShopDonePacket(PacketReader&) {
    RecordStubCall("HandleShopDonePacket");
    return PacketStatus::Handled;
}
PacketStatus HandleShopSellListPacket(PacketReader&) {
    RecordStubCall("HandleShopSellListPacket");
    return PacketStatus::Handled;
}
PacketStatus HandleSignPacket(PacketReader&) {
    RecordStubCall("HandleSignPacket");
    return PacketStatus::Handled;
}
PacketStatus HandleSingleServerLoginPacket(PacketReader&) {
    RecordStubCall("HandleSingleServerLoginPacket");
    return PacketStatus::Handled;
}
PacketStatus HandleSoundPacket(PacketReader&) {
    RecordStubCall("HandleSoundPacket");
    return PacketStatus::Handled;
}
PacketStatus HandleTargetPacket(PacketReader&) {
    RecordStubCall("HandleTargetPacket");
    return PacketStatus::Handled;
}
PacketStatus HandleTextEntryPacket(PacketReader&) {
    RecordStubCall("HandleTextEntryPacket");
    return PacketStatus::Handled;
}
PacketStatus HandleTipPacket(PacketReader&) {
    RecordStubCall("HandleTipPacket");
    return PacketStatus::Handled;
}
PacketStatus HandleTradePacket(PacketReader&) {
    RecordStubCall("HandleTradePacket");
    return PacketStatus::Handled;
}
PacketStatus HandleTransferLogPacket(PacketReader&) {
    RecordStubCall("HandleTransferLogPacket");
    return PacketStatus::Handled;
}
PacketStatus HandleUnicodePromptPacket(PacketReader&) {
    RecordStubCall("HandleUnicodePromptPacket");
    return PacketStatus::Handled;
}
PacketStatus HandleUpdateRangePacket(PacketReader&) {
    RecordStubCall("HandleUpdateRangePacket");
    return PacketStatus::Handled;
}
PacketStatus HandleValueVersionRequestPacket(PacketReader&) {
    RecordStubCall("HandleValueVersionRequestPacket");
    return PacketStatus::Handled;
}
PacketStatus HandleVersionRequestPacket(PacketReader&) {
    RecordStubCall("HandleVersionRequestPacket");
    return PacketStatus::Handled;
}
PacketStatus HandleWeatherPacket(PacketReader&) {
    RecordStubCall("HandleWeatherPacket");
    return PacketStatus::Handled;
}
PacketStatus HandleWebPagePacket(PacketReader&) {
    RecordStubCall("HandleWebPagePacket");
    return PacketStatus::Handled;
}

namespace {
namespace stub {

void ResetWorldForShardSwitch() {
    RecordStubCall("ResetWorldForShardSwitch");
}
void ActivateShardSession(ShardSession*) {
    RecordStubCall("ActivateShardSession");
}
// Until the feature word is kept, only the kind that needs no feature bit is on.
bool IsAccountFeatureEnabled(int32_t kind) {
    return kind == 3;
}
uint32_t CharacterListFlags() {
    return 0;
}

} // namespace stub
} // namespace

void InstallNetHandlersStubs() {
    NetHandlerHooks& net = TheNetHandlerHooks();
    net.resetWorldForShardSwitch = stub::ResetWorldForShardSwitch;
    net.activateShardSession = stub::ActivateShardSession;
    AccountFeatureHooks& account = TheAccountFeatureHooks();
    account.isEnabled = stub::IsAccountFeatureEnabled;
    account.characterListFlags = stub::CharacterListFlags;
}
