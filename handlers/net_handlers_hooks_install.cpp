#include "handlers/net_handlers_hooks_install.h"

#include "chat/gm_page_hooks.h"
#include "handlers/packet_routing.h"
#include "handlers/shard_sessions.h"
#include "handlers/world_entry_handlers.h"
#include "net/config_file_sync.h"
#include "net/handler_hooks.h"
#include "resources/account_features.h"
#include "settings/preference_hooks.h"
#include "world/terrain_events.h"

void InstallNetHandlersHooks() {
    NetHandlerHooks& net = TheNetHandlerHooks();
    net.routedHandlerFor = RoutedHandlerFor;
    net.resetWorldForShardSwitch = ShardSessions::ResetWorldForShardSwitch;
    net.activateShardSession = ShardSessions::ActivateShardSession;
    TheGmPageHooks().saveShardSessionState = SaveShardSessionState;
    FacetChanged().Subscribe(ReleaseViewCachesForSeason);
    // The handlers switch the server-kept configuration on and off; the floors below ask about it.
    ThePreferenceHooks().usesServerFiles = ConfigFileSync::UsesServerFiles;
    TheAccountFeatureHooks().setUsesServerFiles = ConfigFileSync::SetUsesServerFiles;
}
