/*
 * Runs the demo world as a player would see it: data files are written and loaded, a player and
 * four neighbours enter, and the view is rendered to pixels. Some tests judge a single picture,
 * while others compare two renders of the same state, incremental against full or lit against
 * dark. EnterWorld relies on the tile data, terrain and session that SetUp has prepared.
 */
#include "net/account_session.h"
#include "net/connection_registry.h"
#include "testkit/demo_art_and_text.h"
#include "testkit/demo_facet.h"
#include "testkit/demo_world_art.h"
#include "testkit/install_fixture.h"
#include "testkit/png_writer.h"
#include "tests/view/view_fixture.h"
#include "view/animation_records.h"
#include "view/lighting.h"
#include "view/mobile_bounds.h"
#include "world/game_session.h"
#include "world/player_services.h"
#include "world/walk_queue.h"
#include "world/walk_services.h"
#include "world/world_startup.h"

#include <cstdlib>
#include <string>

namespace {

class DemoWorld : public ViewFixtureOn<InstallFixture> {
  protected:
    void SetUp() override {
        ViewFixtureOn<InstallFixture>::SetUp();
        testkit::WriteDemoDataFilesAndArt(Install().string());
        OpenTableAsWritten();
        // A fresh view forgets the tile data and body types, so it comes before they are read.
        Fresh(640, 480);
        LoadTileData();
        MobTypes::Load();
        InitTerrainState();
        TheGameSession().Begin();
        CreateMainConnection();
    }

    static PlayerMobile* EnterWorld() {
        using testkit::DemoFacet::StartX;
        using testkit::DemoFacet::StartY;
        using testkit::DemoFacet::StartZ;
        // The player must exist before ThePlayer can return it. Its position is then set both for
        // walking and for the object on the map, and the drawing height is updated from that
        // position.
        CreatePlayerMobile(0x100);
        PlayerMobile* player = ThePlayer();
        player->graphic = 400;
        player->direction = 2;
        SetPlayerPosition(StartX, StartY, StartZ, 0);
        player->PlaceAt(StartX, StartY, StartZ);
        UpdatePlayerWalkDrawZ();
        const std::vector<std::tuple<int32_t, int32_t, uint16_t, uint8_t>> others{
            {2, -1, 400, 4},
            {-2, 2, 401, 6},
            {3, 3, testkit::DemoAnimations::MonsterBody, 1},
            {-4, -1, testkit::DemoAnimations::MonsterBody, 3}};
        // The neighbours get serials 0x200 to 0x203, apart from the player's 0x100.
        uint32_t serial = 0x200;
        for (const auto& [dx, dy, body, direction] : others) {
            auto* mobile = new Mobile(serial++, body, 0);
            mobile->x = static_cast<int16_t>(StartX + dx);
            mobile->y = static_cast<int16_t>(StartY + dy);
            mobile->z = static_cast<int16_t>(StartZ);
            mobile->direction = direction;
            mobile->AddToGrid();
        }
        return player;
    }

    static size_t CountZero(const std::vector<uint16_t>& pixels) {
        return static_cast<size_t>(std::count(pixels.begin(), pixels.end(), uint16_t{0}));
    }
};

TEST_F(DemoWorld, TheWorldIsDrawnAroundThePlayer) {
    PlayerMobile* player = EnterWorld();
    const std::vector<uint16_t> pixels = FullRender();
    // Pixels still 0 were left black. Of 640 * 480 = 307200 pixels, fewer than 30720 may be so.
    EXPECT_LT(CountZero(pixels), pixels.size() / 10) << "land covers the view";
    // The player stands in the middle of the view, drawn over the land it stands on.
    int32_t x = 0;
    int32_t y = 0;
    GetMobileOverheadAnchor(*player, x, y);
    const Point topLeft = ViewTopLeft();
    // The anchor is in world pixels, so the view's top-left is subtracted before it is compared
    // with the view's half width.
    EXPECT_EQ(x - topLeft.x, GetViewHalfWidth());
    EXPECT_NE(ViewPixel(x - topLeft.x, y - topLeft.y - 5), 0);
    if (const char* folder = std::getenv("QX_TEST_PICTURES")) {
        EXPECT_TRUE(testkit::WriteFramePng(std::string(folder) + "/demo_world.png", pixels, 640, 480,
                                           PixelLayout::Rgb555));
    }
}

TEST_F(DemoWorld, WalkingScrollsThePictureAsARedrawFromScratchWouldShowIt) {
    EnterWorld();
    FullRender();
    for (int32_t step = 0; step < 3; ++step) {
        // The confirmation carries the number of the step, 0 to 2, in the order the requests were
        // queued. Without it the queued step would stay unanswered.
        QueueWalkRequest(3, 0, 1);
        ConfirmWalk(step);
        // Stops when the walk queue is empty; the limit of 12 keeps a walk that never finishes
        // from hanging the test.
        for (int32_t frame = 0; frame < 12 && TheWorldModel().walk.count > 0; ++frame) {
            UpdatePlayerWalk();
            RenderWorldView();
            // The incremental picture is copied first because FullRender overwrites the view. That
            // full picture is then what the next frame scrolls from, so a difference belongs to
            // the frame it is reported for.
            const std::vector<uint16_t> incremental = ViewPixels();
            const std::vector<uint16_t> full = FullRender();
            const auto differs = std::mismatch(incremental.begin(), incremental.end(), full.begin());
            ASSERT_EQ(differs.first, incremental.end())
                << "step " << step << " frame " << frame << " first at "
                << (differs.first - incremental.begin()) % 640 << ","
                << (differs.first - incremental.begin()) / 640;
        }
    }
    EXPECT_EQ(ThePlayer()->x, testkit::DemoFacet::StartX + 3);
}

// Someone left standing turns to its idle actions, and a missing record leaves it undrawn: every
// action of the demo's people, monster and animal has its pictures.
TEST_F(DemoWorld, EveryActionOfTheDemoBodiesHasItsPictures) {
    using namespace testkit::DemoAnimations;
    const struct {
        int32_t firstRecord;
        int32_t actions;
    } layouts[] = {{35000 + 175 * (MaleBody - 400), 35},
                   {35000 + 175 * (FemaleBody - 400), 35},
                   {110 * MonsterBody, 22},
                   {22000 + 65 * (MountBody - 200), 13},
                   {22000 + 65 * (HorseBody - 200), 13},
                   {22000 + 65 * (DogBody - 200), 13}};
    for (const auto& layout : layouts) {
        // Five directions per action make 175, 110 or 65 records, a body's whole block. EXPECT
        // rather than ASSERT lets one run list every gap.
        for (int32_t record = layout.firstRecord; record < layout.firstRecord + layout.actions * 5;
             ++record) {
            EXPECT_NE(GetAnimationRecord(record), nullptr) << record;
        }
    }
}

TEST_F(DemoWorld, TheTorchesBesideTheRoadsLightTheNight) {
    LoadLightData();
    EnterWorld();
    TheLightLevels().global = 28;
    const std::vector<uint16_t> lit = FullRender();
    // Both renders use the same light level and scene; only the light data differs, so any change
    // in a pixel comes from the lights.
    ReleaseLightData();
    const std::vector<uint16_t> dark = FullRender();
    // The levels are shared state, so they are put back for whatever runs next.
    TheLightLevels() = {};
    // Adds the three 5-bit colour channels: 0x2108 gives 8 + 8 + 8 = 24, and white, 0x7FFF, gives
    // 93.
    const auto sum = [](uint16_t p) { return (p >> 10) + ((p >> 5) & 31) + (p & 31); };
    size_t brighter = 0;
    for (size_t i = 0; i < lit.size(); ++i) {
        // A light may add brightness but must not darken a pixel anywhere.
        ASSERT_GE(sum(lit[i]), sum(dark[i])) << i % 640 << "," << i / 640;
        brighter += lit[i] != dark[i] ? 1 : 0;
    }
    EXPECT_GT(brighter, 5000u);
}

} // namespace
