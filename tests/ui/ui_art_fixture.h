#pragma once

#include "core/hook_tables.h"
#include "resources/hue_table.h"
#include "testkit/gump_art_writer.h"
#include "testkit/index_writer.h"
#include "testkit/install_fixture.h"
#include "ui/gump.h"
#include "ui/gump_list.h"
#include "ui/gump_manager.h"

#include <functional>
#include <vector>

namespace uitest {

// A piece of interface art of one colour, or with a colour per pixel.
inline std::vector<uint16_t> Solid(int width, int height, uint16_t colour) {
    return std::vector<uint16_t>(static_cast<size_t>(width * height), colour);
}
inline std::vector<uint16_t> Painted(int width, int height, const std::function<uint16_t(int, int)>& paint) {
    std::vector<uint16_t> pixels;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            pixels.push_back(paint(x, y));
        }
    }
    return pixels;
}

// An install folder whose interface art the test lays out itself, with an empty window list.
class ArtFixture : public InstallFixture {
  protected:
    void SetUp() override {
        InstallFixture::SetUp();
        testkit::WriteRequiredDataFiles(Install());
    }
    void TearDown() override {
        ResetProcessState();
        HueTable().fill(HueEntry{});
        InstallFixture::TearDown();
    }
    void AddArt(int32_t id, int width, int height, const std::vector<uint16_t>& pixels) {
        testkit::AddGumpArt(gumps, id, width, height, pixels);
    }
    // Writes the art added so far and opens the data files.
    void WriteArt() {
        gumps.Write(Install() / "gumpidx.mul", Install() / "gumpart.mul");
        OpenTableAsWritten();
    }
    testkit::IndexWriter gumps;
};

} // namespace uitest
