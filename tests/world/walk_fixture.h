#pragma once

#include "tests/world/terrain_fixture.h"

#include "core/hook_tables.h"
#include "net/account_session.h"
#include "resources/anim_info.h"
#include "testkit/fake_clock.h"
#include "world/game_session.h"
#include "world/overhead_text_requests.h"
#include "world/path_search.h"
#include "world/player_moved.h"
#include "world/world_view_requests.h"

#include <string>
#include <vector>

// A player standing at (15, 15) facing east on flat land from (0, 0) to (30, 30), out of the world
// so that acknowledged steps move the terrain centre without loading files. Overhead texts, closed
// windows and paths handed to the view are recorded as stub calls; a body of 400 steps in 4 frames
// walking and 2 running.
class WalkFixture : public TerrainFixture {
  protected:
    static constexpr int32_t StartX = 15;
    static constexpr int32_t StartY = 15;

    void SetUp() override {
        TerrainFixture::SetUp();
        ResetContextObject(TheGameSession());
        AnimInfo()[400] = {4, 2};
        PlaceFlatArea(0, 0, 30, 30);
        player = MakePlayer(StartX, StartY, 0, 2);
        player->stamina = player->maxStamina = 10;
        TheOverheadTextRequests().createOverheadText = [](StaticObject*, const char16_t* text, uint16_t,
                                                          uint16_t, uint32_t, bool, JournalLine) {
            RecordStubCall("Overhead " + std::string(text, text + std::char_traits<char16_t>::length(text)));
            return Weak<Gump>();
        };
        PlayerMoved().Subscribe([] { RecordStubCall("CloseBankBoxWindow"); });
        PlayerMoved().Subscribe([] { RecordStubCall("CloseUnreachableContainerWindows"); });
        TheWorldViewRequests().followPath = [](std::span<const PathPoint> path) {
            RecordStubCall("FollowPath " + std::to_string(path.size()));
        };
        TakeSentPackets();
        StubCalls().clear();
    }

    static int Code(int32_t direction) { return direction + 1; }

    // The move requests sent since the last call, and whether one resync request went out.
    std::vector<std::vector<uint8_t>> MoveRequests(int* resyncRequests = nullptr) {
        std::vector<std::vector<uint8_t>> moves;
        for (std::vector<uint8_t>& packet : TakeSentPackets()) {
            if (packet[0] == 0x02) {
                moves.push_back(std::move(packet));
            } else if (packet[0] == 0x22 && resyncRequests != nullptr) {
                ++*resyncRequests;
            }
        }
        return moves;
    }

    static WalkQueue& Walk() { return TheWorldModel().walk; }

    // Passes of the walk until its queue is empty, at most a few.
    static int AnimateAll() {
        int passes = 0;
        while (Walk().count > 0 && passes < 50) {
            UpdatePlayerWalk();
            ++passes;
        }
        return passes;
    }

    PlayerMobile* player = nullptr;
    testkit::FakeClock clock{1000};
};
