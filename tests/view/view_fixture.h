#pragma once

#include "core/stub_trace.h"
#include "display/display_geometry.h"
#include "display/screen_buffer.h"
#include "gfx/painter_state.h"
#include "resources/mob_types.h"
#include "resources/tile_data.h"
#include "testkit/fresh_state.h"
#include "view/animation_records.h"
#include "view/art_lookup.h"
#include "view/view_hooks_install.h"
#include "view/world_view_frame.h"
#include "view/world_view_services.h"
#include "world/land_tiles.h"
#include "world/mobile.h"
#include "world/object_view_requests.h"
#include "world/player_mobile.h"
#include "world/static_object.h"
#include "world/terrain_services.h"
#include "world/world_grid.h"
#include "world/world_model.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string_view>
#include <type_traits>
#include <vector>

// A world view of its own size over a screen buffer of the same size, an empty grid, a fresh world
// model and the view's hooks installed; on top of the base's own set-up, which starts from a fresh
// process state and leaves one behind.
template <typename Base> class ViewFixtureOn : public Base {
    static_assert(std::is_base_of_v<testkit::FreshStateTest, Base>);

  protected:
    static constexpr int32_t Width = 96;
    static constexpr int32_t Height = 80;
    // The map cell the grid window is centred on.
    static constexpr int32_t CentreX = 1000;
    static constexpr int32_t CentreY = 1000;

    void SetUp() override {
        Base::SetUp();
        Fresh(Width, Height);
    }

    // The view of a case: also between the cases of one test, so the model, the grid and what was
    // read from the files are made afresh here.
    static void Fresh(int32_t width, int32_t height) {
        ResetWorldModel();
        ClearWorldGrid();
        StaticTileData = {};
        LandTileData = {};
        MobTypes::Clear();
        ForgetAnimationRecords();
        ForgetArtLookups();
        InstallViewHooks();
        WorldViewFrameState& frame = TheWorldViewFrame();
        frame.Reset();
        frame.viewWidth = width;
        frame.viewHeight = height;
        ScreenBufferState& buffer = ScreenBuffer();
        buffer.width = width;
        buffer.height = height;
        buffer.layout = PixelLayout::Rgb555;
        buffer.pixels.assign(static_cast<size_t>(width) * height, 0);
        TheDisplayGeometry().ScreenRingStart = 0;
        TerrainCentre() = {CentreX, CentreY, 0};
        FollowPlayerWithGrid();
        CentreViewOn(CentreX, CentreY);
        StubCalls().clear();
    }

    // The view's top-left corner so that the cell's diamond lies in the middle of the view.
    static void CentreViewOn(int32_t x, int32_t y) {
        WalkQueue& walk = TheWorldModel().walk;
        const int32_t mapWidth = TheWorldModel().terrain.mapWidth;
        walk.anchorX = (x - y + mapWidth) * 22 - TheWorldViewFrame().viewWidth / 2;
        walk.anchorY = (x + y) * 22 + 22 - TheWorldViewFrame().viewHeight / 2;
    }

    // The view pixel (x, y), read through the ring.
    static uint16_t ViewPixel(int32_t x, int32_t y) {
        const ScreenBufferState& buffer = ScreenBuffer();
        const int64_t index =
            (TheDisplayGeometry().ScreenRingStart + int64_t{y} * buffer.width + x) % buffer.PixelCount();
        return buffer.pixels[static_cast<size_t>(index)];
    }

    static std::vector<uint16_t> ViewPixels() {
        const WorldViewFrameState& frame = TheWorldViewFrame();
        std::vector<uint16_t> pixels;
        for (int32_t y = 0; y < frame.viewHeight; ++y) {
            for (int32_t x = 0; x < frame.viewWidth; ++x) {
                pixels.push_back(ViewPixel(x, y));
            }
        }
        return pixels;
    }

    // Redraws everything from scratch and gives the view's pixels.
    static std::vector<uint16_t> FullRender() {
        TheWorldViewFrame().FullRedrawPending = false;
        RequestWorldViewFullRedraw();
        RenderWorldView();
        return ViewPixels();
    }

    static size_t StubCallCount(std::string_view call) {
        return static_cast<size_t>(std::count(StubCalls().begin(), StubCalls().end(), call));
    }

    static LandTile* PlaceLand(uint16_t graphic, int16_t x, int16_t y, int16_t z = 0) {
        LandTile* tile = NewLandTile(graphic, {x, y, z});
        tile->AddToGrid();
        return tile;
    }
};

using ViewFixture = ViewFixtureOn<testkit::FreshStateTest>;
