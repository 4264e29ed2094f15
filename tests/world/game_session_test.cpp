/*
 * Checks what ending a game session undoes and who is told about it. The fixture builds a world in
 * mid-session, End is called on the shared session, and the world model and player are then read
 * back. Subscribers to SessionEnded write what they see into a shared list, which shows both their
 * order and the state of the world when they ran. A last test without the fixture follows the
 * active state through Begin, End and a process reset.
 */
#include "tests/world/terrain_fixture.h"

#include "core/hook_tables.h"
#include "settings/session_facts.h"
#include "world/game_session.h"
#include "world/static_object.h"
#include "world/update_range.h"

#include <string>
#include <vector>

namespace {

// A world in the middle of a session: on facet 2 at map value 3, the player giving light and
// asking for a smaller update range, a static loaded around them and a walk under way.
class GameSessionEnd : public TerrainFixture {
  protected:
    void SetUp() override {
        TerrainFixture::SetUp();
        ended().clear();
        testkit::FacetWriter facet(2);
        facet.FillLand(90, 90, 110, 110, Plain, 0);
        facet.AddStatic(100, 100, Wall, 0);
        OpenFacet(facet);
        PlayerMobile* player = MakePlayer(100, 100, 0);
        SetPlayerPosition(100, 100, 0, 3);
        // Each value set from here on differs from the one expected after End (light 5 against 0,
        // walk count 2 against 0), so state that End leaves behind fails a check.
        player->personalLight = 5;
        player->SetUpdateRange(10);
        TheWorldModel().updateRange.PendingUpdateRange = true;
        TheWorldModel().walk.count = 2;
    }

    // What the subscribers saw, in the order they ran.
    static std::vector<std::string>& ended() {
        // The list outlives a single test, which lets lambdas without captures reach it; SetUp has
        // to clear it, or calls from an earlier test would be counted.
        static std::vector<std::string> calls;
        return calls;
    }

    static size_t PlacedStatics() {
        size_t count = 0;
        for (const StaticObject& object : TheWorldModel().placedObjects) {
            count += object.IsTransient() ? 0 : 1;
        }
        return count;
    }
};

TEST_F(GameSessionEnd, LeavesTheWorldAsAFirstSessionFindsIt) {
    ASSERT_EQ(TheWorldModel().terrain.facet, 2);
    ASSERT_EQ(PlacedStatics(), 1u);
    ASSERT_GT(GridObjectCount(), 0u);

    TheGameSession().End();

    const WorldModel& model = TheWorldModel();
    EXPECT_EQ(model.terrain.facet, 0) << "the first facet";
    EXPECT_EQ(model.terrain.CurrentMapValue, -1) << "no map value until the next position";
    ASSERT_NE(ThePlayer(), nullptr) << "the player's object stays for the next session";
    EXPECT_EQ(ThePlayer()->personalLight, 0);
    EXPECT_TRUE(ThePlayer()->detached) << "out of the world";
    EXPECT_EQ(PlacedStatics(), 0u) << "the terrain window's statics go";
    EXPECT_EQ(GridObjectCount(), 0u);
    EXPECT_EQ(model.walk.count, 0) << "no steps left over";
    EXPECT_EQ(ThePlayer()->GetUpdateRange(), PlayerMobile::DefaultUpdateRange);
    EXPECT_FALSE(model.updateRange.PendingUpdateRange) << "no request left to send";
}

TEST_F(GameSessionEnd, EachSubscriberRunsInItsOrderBeforeTheWorldGoes) {
    GameSession& session = TheGameSession();
    SessionEnded().Subscribe([] {
        // The map value is read when the subscriber runs: 3 shows that the terrain still has its
        // position, since End leaves -1 there.
        ended().push_back("first at map value " + std::to_string(TheWorldModel().terrain.CurrentMapValue) +
                          (TheGameSession().Active() ? ", in the world" : ", out of it"));
    });
    SessionEnded().Subscribe([] { ended().push_back("second"); });

    session.End();

    EXPECT_EQ(ended(), (std::vector<std::string>{"first at map value 3, out of it", "second"}));
    // Ending an already ended session still notifies: two subscribers and two ends make four
    // entries.
    session.End();
    EXPECT_EQ(ended().size(), 4u) << "every end tells them again";
}

TEST_F(GameSessionEnd, AFreshProcessStateHasNoSubscribers) {
    SessionEnded().Subscribe([] { ended().push_back("ended"); });
    // The reset comes after subscribing, so a subscription that survived it would add an entry
    // during End.
    ResetProcessState();
    TheGameSession().End();
    EXPECT_TRUE(ended().empty()) << "the floors above subscribe again when their hooks are installed";
}

TEST(GameSession, ThePlayerIsInTheWorldFromBeginToEnd) {
    GameSession& session = TheGameSession();
    EXPECT_FALSE(session.Active()) << "no session has begun";
    EXPECT_FALSE(SessionInWorld());
    session.Begin();
    EXPECT_TRUE(session.Active());
    EXPECT_TRUE(SessionInWorld()) << "the floors below the world read the session's answer";
    session.End();
    EXPECT_FALSE(session.Active());
    EXPECT_FALSE(SessionInWorld());
    session.Begin();
    // Begin comes first so that the reset has an active session to clear.
    ResetProcessState();
    EXPECT_FALSE(session.Active()) << "a fresh process state is out of the world";
}

} // namespace
