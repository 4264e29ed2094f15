#include "testkit/allocation_counter.h"
#include "tests/ui/gump_fixture.h"
#include "ui/layer_picture_store.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

using uitest::GumpTest;
using uitest::TestGump;

bool AllClear(const Image16& picture) {
    return std::all_of(picture.pixels.begin(), picture.pixels.end(),
                       [](uint16_t pixel) { return pixel == 0; });
}

// A screen-sized window closed and another opened: the second gets the first's picture storage back,
// cleared, instead of a new mapping; the old window's pixels never show through.
TEST_F(GumpTest, AClosedWindowsPictureServesTheNextWindowClearedOfItsPixels) {
    ReleaseKeptLayerPictures();
    TestGump* first = Open("first", 0, 0, 640, 480, 0x7FFF);
    const uint16_t* storage = first->LayerPicture(0)->pixels.data();
    first->Close();
    FlushClosedGumps();

    auto* second = new TestGump("second", 0, 0, 640, 480, 0);
    Image16* picture = second->LayerPicture(0);
    ASSERT_EQ(picture, nullptr) << "a window without a colour makes no picture of its own";
    picture = second->CreateLayerPicture(0);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->pixels.data(), storage);
    EXPECT_EQ(picture->width, 640);
    EXPECT_EQ(picture->height, 480);
    EXPECT_TRUE(AllClear(*picture));
    delete second;

    // A window of another size, or a small one, gets fresh storage, cleared as always.
    TestGump other("other", 0, 0, 800, 600, 0);
    Image16* larger = other.CreateLayerPicture(0);
    ASSERT_NE(larger, nullptr);
    EXPECT_NE(larger->pixels.data(), storage);
    EXPECT_TRUE(AllClear(*larger));
    ReleaseKeptLayerPictures();
}

TEST(LayerPictureStore, KeepsAFewPicturesAndHandsThemOutClearedInTheirNewShape) {
    ReleaseKeptLayerPictures();
    std::vector<const uint16_t*> storages;
    for (size_t index = 0; index <= KeptLayerPictures; ++index) {
        auto picture = std::make_unique<Image16>(512, 256);
        picture->pixels.front() = 1;
        storages.push_back(picture->pixels.data());
        KeepLayerPicture(std::move(picture));
    }
    // One more than are kept: the oldest went; the others come back, each once, cleared.
    std::vector<std::unique_ptr<Image16>> taken;
    for (size_t index = 0; index < KeptLayerPictures; ++index) {
        taken.push_back(MakeLayerPicture(256, 512, PixelLayout::Rgb565));
        EXPECT_EQ(taken.back()->width, 256);
        EXPECT_EQ(taken.back()->height, 512);
        EXPECT_EQ(taken.back()->layout, PixelLayout::Rgb565);
        EXPECT_TRUE(AllClear(*taken.back()));
        EXPECT_NE(std::find(storages.begin() + 1, storages.end(), taken.back()->pixels.data()),
                  storages.end());
    }
    ReleaseKeptLayerPictures();
}

// Windows open and close all the time: once the lists are full, handing kept pictures out, keeping
// them again and keeping new ones in place of the oldest never asks the allocator for anything.
TEST(LayerPictureStore, FullListsServeAndKeepPicturesWithoutAllocating) {
    if (!testkit::CanCountAllocations()) {
        GTEST_SKIP() << "allocations are counted only under a sanitizer runtime";
    }
    ReleaseKeptLayerPictures();
    for (size_t index = 0; index < KeptLayerPictures; ++index) {
        KeepLayerPicture(std::make_unique<Image16>(512, 256));
    }
    for (size_t index = 0; index < KeptSmallLayerPictures; ++index) {
        KeepLayerPicture(std::make_unique<Image16>(280, 30));
    }
    constexpr size_t Rounds = 200;
    std::vector<std::unique_ptr<Image16>> newcomers;
    for (size_t index = 0; index < Rounds; ++index) {
        newcomers.push_back(std::make_unique<Image16>(280, 30));
    }

    testkit::AllocationCounter counter;
    for (size_t round = 0; round < Rounds; ++round) {
        KeepLayerPicture(MakeLayerPicture(256, 512, PixelLayout::Rgb565));
        KeepLayerPicture(MakeLayerPicture(30, 280, PixelLayout::Rgb565));
        KeepLayerPicture(std::move(newcomers[round]));
    }
    EXPECT_EQ(counter.Count(), 0u);
    ReleaseKeptLayerPictures();
}

} // namespace
