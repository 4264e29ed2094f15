/*
 * Fills the network core's hook table with routing, configuration-file and shard-session
 * functions. The stubs are installed first, so for a hook set twice the assignment here wins.
 */
#include "net/handlers/net_handlers_hooks_install.h"

#include "net/config_file_sync.h"
#include "net/handler_hooks.h"
#include "net/handlers/packet_routing.h"
#include "net/handlers/shard_sessions.h"

void InstallNetHandlersHooks() {
    InstallNetHandlersStubs();
    NetHandlerHooks& net = TheNetHandlerHooks();
    net.routedHandlerFor = RoutedHandlerFor;
    net.usesServerConfigFiles = ConfigFileSync::UsesServerFiles;
    net.resetWorldForShardSwitch = ShardSessions::ResetWorldForShardSwitch;
    net.activateShardSession = ShardSessions::ActivateShardSession;
}
