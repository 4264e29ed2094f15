#pragma once

#include "gfx/painter.h"
#include "gfx/painter_hooks.h"
#include "gfx/painter_state.h"
#include "gfx/rle_drawing.h"
#include "resources/data_file_table.h"
#include "testkit/data_file_set.h"
#include "testkit/fresh_state.h"
#include "testkit/index_writer.h"
#include "testkit/temp_install.h"
#include "view/animation_records.h"
#include "view/art_lookup.h"
#include "view/world_view_frame.h"
#include "world/world_model.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

// A small view to draw into, with its pixels preset to a colour no drawing writes, and index/data
// file pairs written into a temporary installation and mapped as the program maps them; from a fresh
// process state.
class ViewArtFixture : public testkit::FreshStateTest {
  protected:
    static constexpr int32_t Width = 96;
    static constexpr int32_t Height = 96;
    static constexpr uint16_t Untouched = 0x8000;

    void SetUp() override {
        SetViewTopLeft(0, 0);
        ClearView();
        ThePainterHooks().hueRamp = TestHueRamp;
    }
    void TearDown() override { CloseAllDataFiles(); }

    void ClearView() { view.assign(Width * Height, Untouched); }
    // A painter over the view, as the render pass hands one to the drawers.
    Painter ViewPainter() { return Painter({view.data(), Width, Height, Width}); }
    // The walk places the view; here it is placed directly.
    static void SetViewTopLeft(int32_t x, int32_t y) {
        WalkQueue& walk = TheWorldModel().walk;
        walk.anchorX = x;
        walk.anchorY = y;
    }
    uint16_t At(int32_t x, int32_t y) const { return view[static_cast<size_t>(y * Width + x)]; }

    // Writes the pair and maps both files into their rows of the data-file table.
    void Install(const testkit::IndexWriter& records, int32_t indexFileId, int32_t dataFileId) {
        const auto index = install.File("index" + std::to_string(indexFileId));
        const auto data = install.File("data" + std::to_string(dataFileId));
        records.Write(index, data);
        ASSERT_TRUE(testkit::OpenDataFile(indexFileId, index));
        ASSERT_TRUE(testkit::OpenDataFile(dataFileId, data));
    }

    // Hue entry e has shade k = e * 32 + k (+1 so that no shade is 0): every shade tells its entry.
    static const uint16_t* TestHueRamp(int32_t entry) {
        static std::array<std::array<uint16_t, 32>, 8> ramps = [] {
            std::array<std::array<uint16_t, 32>, 8> built{};
            for (size_t e = 0; e < built.size(); ++e) {
                for (size_t k = 0; k < 32; ++k) {
                    built[e][k] = static_cast<uint16_t>(e * 32 + k + 1);
                }
            }
            return built;
        }();
        return ramps[static_cast<size_t>(entry >= 0 && entry < 8 ? entry : 0)].data();
    }

    std::vector<uint16_t> view;
    testkit::TempInstall install;
};
