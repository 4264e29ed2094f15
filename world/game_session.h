#pragma once

#include "core/event.h"

// One game session, from entering the world to a logout or a quit. Its end clears the world it
// built; what the floors above keep for a session they clear when told it ended, having subscribed
// at start-up.
class GameSession {
  public:
    // The subscribers, each in the order it subscribed, first, as what they keep is built on the
    // world; then the facet, the map value, the player's own light, the world's objects, the terrain
    // window, the walk and the update range back to what a first session finds.
    void End();
};

GameSession& TheGameSession();

// Raised at every end of a session, before the world goes.
struct SessionEndedEvent : Event<> {};
SessionEndedEvent& SessionEnded();
