#pragma once

#include "core/event.h"

// One game session, from entering the world to a logout or a quit: whether the player is in the
// world is its answer alone. Its end clears what it kept, the world it built among them; what the
// floors above keep for a session they clear when told it ended, having subscribed at start-up.
class GameSession {
  public:
    // The player enters the world.
    void Begin();
    // The only way out, also after a login that placed the player but never entered the world.
    // Out of the world first, so that no reset below loads terrain or asks the server for anything;
    // then the session's shard and character names, the statistics, the status record's owner and
    // the party roster; then the subscribers, each in the order it subscribed, as what they keep
    // is built on the world; then the facet, the map value, the player's own light, the world's
    // objects, the terrain window, the walk and the update range back to what a first session finds.
    void End();
    // Whether the player is in the world: from Begin to End.
    bool Active() const { return active_; }

  private:
    bool active_ = false;
};

GameSession& TheGameSession();

// Raised at every end of a session, before the world goes.
struct SessionEndedEvent : Event<> {};
SessionEndedEvent& SessionEnded();
