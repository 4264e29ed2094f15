#pragma once

#include <vector>

// One game session, from entering the world to a logout or a quit. Its end clears the world it
// built; what the floors above keep for a session they clear when told it ended, having subscribed
// at start-up.
class GameSession {
  public:
    using EndedSubscriber = void (*)();

    // Called at every end from now on; a subscriber already there is not added twice.
    void SubscribeToEnd(EndedSubscriber subscriber);
    // Each subscriber in the order it subscribed, first, as what they keep is built on the world;
    // then the facet, the map value, the player's own light, the world's objects, the terrain
    // window, the walk and the update range back to what a first session finds.
    void End();

  private:
    std::vector<EndedSubscriber> endedSubscribers_;
};

GameSession& TheGameSession();
