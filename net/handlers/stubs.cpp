// Services of the network layer whose own code is not written yet.
#include "core/stub_trace.h"
#include "net/game_requests.h"
#include "net/handler_hooks.h"
#include "net/handlers/edit_server_handlers.h"
#include "net/handlers/extended_command_handlers.h"
#include "net/handlers/mobile_handlers.h"
#include "net/handlers/net_handlers_hooks_install.h"
#include "net/handlers/property_house_handlers.h"
#include "net/handlers/server_window_handlers.h"
#include "net/handlers/speech_effect_handlers.h"
#include "net/handlers/world_object_handlers.h"
#include "net/shard_session.h"
#include "resources/account_features.h"

#include <string>

// Sends nothing, and unlike the packet stubs below it leaves no trace record, so a call to it goes
// unnoticed.
void SendTargetCancel() {}

// The pattern of the packet stubs below: the reader stays unnamed because nothing is read, the
// call is recorded by name, and Handled is returned. GameConnection::OnPacket takes Handled as
// success, so it neither reports the packet nor closes the connection.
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
// Leaving the packet unread does not disturb the next one, since OnPacket builds a new reader for
// each packet.
PacketStatus HandleBookPagesPacket(PacketReader&) {
    RecordStubCall("HandleBookPagesPacket");
    return PacketStatus::Handled;
}
PacketStatus HandleBulletinPacket(PacketReader&) {
    RecordStubCall("HandleBulletinPacket");
    return PacketStatus::Handled;
}
PacketStatus HandleCustomHousePacket(PacketReader&) {
    RecordStubCall("HandleCustomHousePacket");
    return PacketStatus::Handled;
}
// A truncated packet is accepted like a complete one, because IsBad is not consulted.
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
// The recorded name is a plain string, so renaming the function does not change it; both have to
// be edited together to keep the trace readable.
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
// The envelope is not unpacked, so a sub-command inside it, such as the party command 0x06, does
// not reach its own handler from here.
PacketStatus HandleExtendedPacket(PacketReader&) {
    RecordStubCall("HandleExtendedPacket");
    return PacketStatus::Handled;
}
PacketStatus HandleGenericGumpPacket(PacketReader&) {
    RecordStubCall("HandleGenericGumpPacket");
    return PacketStatus::Handled;
}
PacketStatus HandleHuedEffectPacket(PacketReader&) {
    RecordStubCall("HandleHuedEffectPacket");
    return PacketStatus::Handled;
}
// Differs from an id without a handler: OnPacket drops that one before any call, while a packet
// that comes here leaves a trace record.
PacketStatus HandleIgnored3EPacket(PacketReader&) {
    RecordStubCall("HandleIgnored3EPacket");
    return PacketStatus::Handled;
}
PacketStatus HandleIgnored45Packet(PacketReader&) {
    RecordStubCall("HandleIgnored45Packet");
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
// The message is not shown or stored; the trace record is the only effect.
PacketStatus HandleLocalizedMessagePacket(PacketReader&) {
    RecordStubCall("HandleLocalizedMessagePacket");
    return PacketStatus::Handled;
}
PacketStatus HandleMahjongPacket(PacketReader&) {
    RecordStubCall("HandleMahjongPacket");
    return PacketStatus::Handled;
}
// No answer goes back to the server from here.
PacketStatus HandleMapBlockCheckPacket(PacketReader&) {
    RecordStubCall("HandleMapBlockCheckPacket");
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
// No window opens, so the player gets nothing to choose from and no choice is sent.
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
// The properties in the packet are discarded, so nothing here updates what is known about an
// object.
PacketStatus HandlePropertyListPacket(PacketReader&) {
    RecordStubCall("HandlePropertyListPacket");
    return PacketStatus::Handled;
}
// The revision is not compared with anything, and no newer property list is requested.
PacketStatus HandlePropertyRevisionPacket(PacketReader&) {
    RecordStubCall("HandlePropertyRevisionPacket");
    return PacketStatus::Handled;
}
PacketStatus HandleRegionPacket(PacketReader&) {
    RecordStubCall("HandleRegionPacket");
    return PacketStatus::Handled;
}
PacketStatus HandleSequencePacket(PacketReader&) {
    RecordStubCall("HandleSequencePacket");
    return PacketStatus::Handled;
}
// The list is dropped and no shop window opens from here.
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
PacketStatus HandleSoundPacket(PacketReader&) {
    RecordStubCall("HandleSoundPacket");
    return PacketStatus::Handled;
}
// No target cursor starts: ShellBeginTargeting is not called. SendTargetCancel is empty as well,
// so neither function gives the server an answer.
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
// Handled here means only that the call was recorded; no trade state changes.
PacketStatus HandleTradePacket(PacketReader&) {
    RecordStubCall("HandleTradePacket");
    return PacketStatus::Handled;
}
PacketStatus HandleTransferLogPacket(PacketReader&) {
    RecordStubCall("HandleTransferLogPacket");
    return PacketStatus::Handled;
}
// A body that reads the packet has to test IsBad after its reads and return Malformed, as
// HandleHuePickerPacket does, before it acts on the values.
PacketStatus HandleUnicodePromptPacket(PacketReader&) {
    RecordStubCall("HandleUnicodePromptPacket");
    return PacketStatus::Handled;
}
PacketStatus HandleWeatherPacket(PacketReader&) {
    RecordStubCall("HandleWeatherPacket");
    return PacketStatus::Handled;
}
// The address is not read, and ShellOpenUrlInBrowser is not called.
PacketStatus HandleWebPagePacket(PacketReader&) {
    RecordStubCall("HandleWebPagePacket");
    return PacketStatus::Handled;
}

// Installs nothing, yet InstallNetHandlersHooks calls it first, so the definition has to exist for
// the program to link. A hook set here would be overwritten by that function if it assigns the
// same one.
void InstallNetHandlersStubs() {}
