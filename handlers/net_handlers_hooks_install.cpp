/*
 * Connects lower layers to the packet handlers by storing function pointers in them, so that the
 * connection pump, the chat commands and the configuration settings can call upward without
 * including handler headers. It has to run before those layers use their hooks.
 */
#include "handlers/net_handlers_hooks_install.h"

#include "chat/shard_session_commands.h"
#include "handlers/packet_routing.h"
#include "handlers/shard_sessions.h"
#include "handlers/world_entry_handlers.h"
#include "net/config_file_sync.h"
#include "net/connection_pump.h"
#include "settings/configuration_files.h"
#include "world/terrain_events.h"

void InstallNetHandlersHooks() {
    ConnectionPump& pump = TheConnectionPump();
    pump.routedHandlerFor = RoutedHandlerFor;
    pump.resetWorldForShardSwitch = ShardSessions::ResetWorldForShardSwitch;
    pump.activateShardSession = ShardSessions::ActivateShardSession;
    ShardSessionCommands& commands = TheShardSessionCommands();
    commands.connectToShard = ConnectToShard;
    commands.closeShardSession = CloseShardSessionFromMenu;
    commands.switchShard = SwitchShard;
    commands.saveShardSessionState = SaveShardSessionState;
    // An event subscription, unlike the plain assignments around it: a second run would store the
    // same pointers again but also subscribe again.
    FacetChanged().Subscribe(ReleaseViewCachesForSeason);
    // The handlers switch the server-kept configuration on and off; the floors below ask about it.
    ConfigurationFiles& files = TheConfigurationFiles();
    files.usesServerFiles = ConfigFileSync::UsesServerFiles;
    files.setUsesServerFiles = ConfigFileSync::SetUsesServerFiles;
}
