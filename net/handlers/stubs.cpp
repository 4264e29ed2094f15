// Services of the network layer whose own code is not written yet.
#include "core/stub_trace.h"
#include "net/config_file_sync.h"
#include "net/game_requests.h"
#include "net/handler_hooks.h"
#include "net/handlers/config_file_handlers.h"
#include "net/handlers/edit_server_handlers.h"
#include "net/handlers/extended_command_handlers.h"
#include "net/handlers/login_handlers.h"
#include "net/handlers/mobile_handlers.h"
#include "net/handlers/net_handlers_hooks_install.h"
#include "net/handlers/property_house_handlers.h"
#include "net/handlers/server_window_handlers.h"
#include "net/handlers/speech_effect_handlers.h"
#include "net/handlers/world_object_handlers.h"
#include "net/shard_session.h"
#include "resources/account_features.h"

bool ConfigFileSync::UsesServerFiles() {
    return false;
}
void ConfigFileSync::Poll(int) {}

void SendTargetCancel() {}
void ClearLoginLists() {}

void HandleAnimationPacket(const uint8_t*) {
    RecordStubCall("HandleAnimationPacket");
}
void HandleAsciiSpeechPacket(const uint8_t*) {
    RecordStubCall("HandleAsciiSpeechPacket");
}
void HandleAttackEndedPacket(const uint8_t*) {
    RecordStubCall("HandleAttackEndedPacket");
}
void HandleAttackOkPacket(const uint8_t*) {
    RecordStubCall("HandleAttackOkPacket");
}
void HandleAttackTargetPacket(const uint8_t*) {
    RecordStubCall("HandleAttackTargetPacket");
}
void HandleBookHeaderPacket(const uint8_t*) {
    RecordStubCall("HandleBookHeaderPacket");
}
void HandleBookHeaderVariablePacket(const uint8_t*) {
    RecordStubCall("HandleBookHeaderVariablePacket");
}
void HandleBookPagesPacket(const uint8_t*) {
    RecordStubCall("HandleBookPagesPacket");
}
void HandleBulletinPacket(const uint8_t*) {
    RecordStubCall("HandleBulletinPacket");
}
void HandleCharacterFailedPacket(const uint8_t*) {
    RecordStubCall("HandleCharacterFailedPacket");
}
void HandleCharacterListPacket(const uint8_t*) {
    RecordStubCall("HandleCharacterListPacket");
}
void HandleCharacterListUpdatePacket(const uint8_t*) {
    RecordStubCall("HandleCharacterListUpdatePacket");
}
void HandleConfigFilePacket(const uint8_t*) {
    RecordStubCall("HandleConfigFilePacket");
}
void HandleContainerContentsPacket(const uint8_t*) {
    RecordStubCall("HandleContainerContentsPacket");
}
void HandleContainerItemPacket(const uint8_t*) {
    RecordStubCall("HandleContainerItemPacket");
}
void HandleCorpseEquipmentPacket(const uint8_t*) {
    RecordStubCall("HandleCorpseEquipmentPacket");
}
void HandleCustomHousePacket(const uint8_t*) {
    RecordStubCall("HandleCustomHousePacket");
}
void HandleDeathAnimationPacket(const uint8_t*) {
    RecordStubCall("HandleDeathAnimationPacket");
}
void HandleDeathPacket(const uint8_t*) {
    RecordStubCall("HandleDeathPacket");
}
void HandleDeleteObjectPacket(const uint8_t*) {
    RecordStubCall("HandleDeleteObjectPacket");
}
void HandleDragEffectPacket(const uint8_t*) {
    RecordStubCall("HandleDragEffectPacket");
}
void HandleDropAcceptedPacket(const uint8_t*) {
    RecordStubCall("HandleDropAcceptedPacket");
}
void HandleEditArtPacket(const uint8_t*) {
    RecordStubCall("HandleEditArtPacket");
}
void HandleEditBlock43Packet(const uint8_t*) {
    RecordStubCall("HandleEditBlock43Packet");
}
void HandleEditBlock44Packet(const uint8_t*) {
    RecordStubCall("HandleEditBlock44Packet");
}
void HandleEditMapBlockPacket(const uint8_t*) {
    RecordStubCall("HandleEditMapBlockPacket");
}
void HandleEditMultiPacket(const uint8_t*) {
    RecordStubCall("HandleEditMultiPacket");
}
void HandleEditSkillPacket(const uint8_t*) {
    RecordStubCall("HandleEditSkillPacket");
}
void HandleEditStaticsBlockPacket(const uint8_t*) {
    RecordStubCall("HandleEditStaticsBlockPacket");
}
void HandleEditTileDataPacket(const uint8_t*) {
    RecordStubCall("HandleEditTileDataPacket");
}
void HandleEffectPacket(const uint8_t*) {
    RecordStubCall("HandleEffectPacket");
}
void HandleEquipItemPacket(const uint8_t*) {
    RecordStubCall("HandleEquipItemPacket");
}
void HandleExtendedPacket(const uint8_t*) {
    RecordStubCall("HandleExtendedPacket");
}
void HandleFeatureFlagsPacket(const uint8_t*) {
    RecordStubCall("HandleFeatureFlagsPacket");
}
void HandleFightPacket(const uint8_t*) {
    RecordStubCall("HandleFightPacket");
}
void HandleFollowPacket(const uint8_t*) {
    RecordStubCall("HandleFollowPacket");
}
void HandleGameTimePacket(const uint8_t*) {
    RecordStubCall("HandleGameTimePacket");
}
void HandleGenericGumpPacket(const uint8_t*) {
    RecordStubCall("HandleGenericGumpPacket");
}
void HandleGlobalLightPacket(const uint8_t*) {
    RecordStubCall("HandleGlobalLightPacket");
}
void HandleGroupPacket(const uint8_t*) {
    RecordStubCall("HandleGroupPacket");
}
void HandleHitsPacket(const uint8_t*) {
    RecordStubCall("HandleHitsPacket");
}
void HandleHuePickerPacket(const uint8_t*) {
    RecordStubCall("HandleHuePickerPacket");
}
void HandleHuedEffectPacket(const uint8_t*) {
    RecordStubCall("HandleHuedEffectPacket");
}
void HandleIgnored3EPacket(const uint8_t*) {
    RecordStubCall("HandleIgnored3EPacket");
}
void HandleIgnored45Packet(const uint8_t*) {
    RecordStubCall("HandleIgnored45Packet");
}
void HandleIgnoredLoginPacket(const uint8_t*) {
    RecordStubCall("HandleIgnoredLoginPacket");
}
void HandleIgnoredPairPacket(const uint8_t*) {
    RecordStubCall("HandleIgnoredPairPacket");
}
void HandleLiftEndPacket(const uint8_t*) {
    RecordStubCall("HandleLiftEndPacket");
}
void HandleLiftRejectPacket(const uint8_t*) {
    RecordStubCall("HandleLiftRejectPacket");
}
void HandleLocalizedAffixPacket(const uint8_t*) {
    RecordStubCall("HandleLocalizedAffixPacket");
}
void HandleLocalizedMessagePacket(const uint8_t*) {
    RecordStubCall("HandleLocalizedMessagePacket");
}
void HandleLoginCompletePacket(const uint8_t*) {
    RecordStubCall("HandleLoginCompletePacket");
}
void HandleLoginConfirmPacket(const uint8_t*) {
    RecordStubCall("HandleLoginConfirmPacket");
}
void HandleLoginErrorPacket(const uint8_t*) {
    RecordStubCall("HandleLoginErrorPacket");
}
void HandleLoginRefusedPacket(const uint8_t*) {
    RecordStubCall("HandleLoginRefusedPacket");
}
void HandleLogoutConfirmPacket(const uint8_t*) {
    RecordStubCall("HandleLogoutConfirmPacket");
}
void HandleMahjongPacket(const uint8_t*) {
    RecordStubCall("HandleMahjongPacket");
}
void HandleManaPacket(const uint8_t*) {
    RecordStubCall("HandleManaPacket");
}
void HandleMapBlockCheckPacket(const uint8_t*) {
    RecordStubCall("HandleMapBlockCheckPacket");
}
void HandleMapChangePacket(const uint8_t*) {
    RecordStubCall("HandleMapChangePacket");
}
void HandleMapDetailsPacket(const uint8_t*) {
    RecordStubCall("HandleMapDetailsPacket");
}
void HandleMapPinsPacket(const uint8_t*) {
    RecordStubCall("HandleMapPinsPacket");
}
void HandleMenuPacket(const uint8_t*) {
    RecordStubCall("HandleMenuPacket");
}
void HandleMobileAttributesPacket(const uint8_t*) {
    RecordStubCall("HandleMobileAttributesPacket");
}
void HandleMobileIncomingExPacket(const uint8_t*) {
    RecordStubCall("HandleMobileIncomingExPacket");
}
void HandleMobileIncomingPacket(const uint8_t*) {
    RecordStubCall("HandleMobileIncomingPacket");
}
void HandleMobileMarkPacket(const uint8_t*) {
    RecordStubCall("HandleMobileMarkPacket");
}
void HandleMobileMovingExPacket(const uint8_t*) {
    RecordStubCall("HandleMobileMovingExPacket");
}
void HandleMobileMovingPacket(const uint8_t*) {
    RecordStubCall("HandleMobileMovingPacket");
}
void HandleMultiTargetPacket(const uint8_t*) {
    RecordStubCall("HandleMultiTargetPacket");
}
void HandleMusicPacket(const uint8_t*) {
    RecordStubCall("HandleMusicPacket");
}
void HandleNameReplyPacket(const uint8_t*) {
    RecordStubCall("HandleNameReplyPacket");
}
void HandleObjectHelpTextPacket(const uint8_t*) {
    RecordStubCall("HandleObjectHelpTextPacket");
}
void HandleObjectListTargetPacket(const uint8_t*) {
    RecordStubCall("HandleObjectListTargetPacket");
}
void HandleOpenContainerPacket(const uint8_t*) {
    RecordStubCall("HandleOpenContainerPacket");
}
void HandlePaperdollPacket(const uint8_t*) {
    RecordStubCall("HandlePaperdollPacket");
}
void HandleParticleEffectPacket(const uint8_t*) {
    RecordStubCall("HandleParticleEffectPacket");
}
void HandlePathfindPacket(const uint8_t*) {
    RecordStubCall("HandlePathfindPacket");
}
void HandlePersonalLightPacket(const uint8_t*) {
    RecordStubCall("HandlePersonalLightPacket");
}
void HandlePlayerUpdatePacket(const uint8_t*) {
    RecordStubCall("HandlePlayerUpdatePacket");
}
void HandlePromptPacket(const uint8_t*) {
    RecordStubCall("HandlePromptPacket");
}
void HandlePropertyListPacket(const uint8_t*) {
    RecordStubCall("HandlePropertyListPacket");
}
void HandlePropertyRevisionPacket(const uint8_t*) {
    RecordStubCall("HandlePropertyRevisionPacket");
}
void HandleQuestArrowPacket(const uint8_t*) {
    RecordStubCall("HandleQuestArrowPacket");
}
void HandleRegionPacket(const uint8_t*) {
    RecordStubCall("HandleRegionPacket");
}
void HandleRelayPacket(const uint8_t*) {
    RecordStubCall("HandleRelayPacket");
}
void HandleSeasonPacket(const uint8_t*) {
    RecordStubCall("HandleSeasonPacket");
}
void HandleSequencePacket(const uint8_t*) {
    RecordStubCall("HandleSequencePacket");
}
void HandleServerListPacket(const uint8_t*) {
    RecordStubCall("HandleServerListPacket");
}
void HandleServerMovePacket(const uint8_t*) {
    RecordStubCall("HandleServerMovePacket");
}
void HandleShopBuyListPacket(const uint8_t*) {
    RecordStubCall("HandleShopBuyListPacket");
}
void HandleShopDonePacket(const uint8_t*) {
    RecordStubCall("HandleShopDonePacket");
}
void HandleShopSellListPacket(const uint8_t*) {
    RecordStubCall("HandleShopSellListPacket");
}
void HandleSignPacket(const uint8_t*) {
    RecordStubCall("HandleSignPacket");
}
void HandleSingleServerLoginPacket(const uint8_t*) {
    RecordStubCall("HandleSingleServerLoginPacket");
}
void HandleSkillsPacket(const uint8_t*) {
    RecordStubCall("HandleSkillsPacket");
}
void HandleSoundPacket(const uint8_t*) {
    RecordStubCall("HandleSoundPacket");
}
void HandleStaminaPacket(const uint8_t*) {
    RecordStubCall("HandleStaminaPacket");
}
void HandleStatusPacket(const uint8_t*) {
    RecordStubCall("HandleStatusPacket");
}
void HandleTargetPacket(const uint8_t*) {
    RecordStubCall("HandleTargetPacket");
}
void HandleTextEntryPacket(const uint8_t*) {
    RecordStubCall("HandleTextEntryPacket");
}
void HandleTipPacket(const uint8_t*) {
    RecordStubCall("HandleTipPacket");
}
void HandleTradePacket(const uint8_t*) {
    RecordStubCall("HandleTradePacket");
}
void HandleTransferLogPacket(const uint8_t*) {
    RecordStubCall("HandleTransferLogPacket");
}
void HandleUnicodePromptPacket(const uint8_t*) {
    RecordStubCall("HandleUnicodePromptPacket");
}
void HandleUpdateRangePacket(const uint8_t*) {
    RecordStubCall("HandleUpdateRangePacket");
}
void HandleValueVersionRequestPacket(const uint8_t*) {
    RecordStubCall("HandleValueVersionRequestPacket");
}
void HandleVersionRequestPacket(const uint8_t*) {
    RecordStubCall("HandleVersionRequestPacket");
}
void HandleWalkAckPacket(const uint8_t*) {
    RecordStubCall("HandleWalkAckPacket");
}
void HandleWalkDenyPacket(const uint8_t*) {
    RecordStubCall("HandleWalkDenyPacket");
}
void HandleWarModePacket(const uint8_t*) {
    RecordStubCall("HandleWarModePacket");
}
void HandleWeatherPacket(const uint8_t*) {
    RecordStubCall("HandleWeatherPacket");
}
void HandleWebPagePacket(const uint8_t*) {
    RecordStubCall("HandleWebPagePacket");
}
void HandleWorldItemPacket(const uint8_t*) {
    RecordStubCall("HandleWorldItemPacket");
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
