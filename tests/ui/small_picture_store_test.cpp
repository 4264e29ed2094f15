#include "ui/layer_picture_store.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

bool AllClear(const Image16& picture) {
    return std::all_of(picture.pixels.begin(), picture.pixels.end(),
                       [](uint16_t pixel) { return pixel == 0; });
}

std::unique_ptr<Image16> Painted(uint16_t width, uint16_t height) {
    auto picture = std::make_unique<Image16>(width, height);
    std::fill(picture->pixels.begin(), picture->pixels.end(), uint16_t{0x7FFF});
    return picture;
}

// The pictures of a window's controls come back for the next window's, cleared, in their new shape;
// tiny ones are not kept, and however many small ones are kept, the large ones stay.
TEST(SmallLayerPictures, ARowsPictureServesTheNextRowClearedAndNeverPushesALargeOneOut) {
    ReleaseKeptLayerPictures();
    auto large = Painted(640, 480);
    const uint16_t* largeStorage = large->pixels.data();
    KeepLayerPicture(std::move(large));

    std::vector<const uint16_t*> rows;
    for (size_t index = 0; index <= KeptSmallLayerPictures; ++index) {
        auto row = Painted(280, 30);
        rows.push_back(row->pixels.data());
        KeepLayerPicture(std::move(row));
    }
    KeepLayerPicture(Painted(16, 16));

    // One more row than are kept: the oldest went; the others come back, each once, cleared.
    std::vector<std::unique_ptr<Image16>> taken;
    for (size_t index = 0; index < KeptSmallLayerPictures; ++index) {
        taken.push_back(MakeLayerPicture(30, 280, PixelLayout::Rgb565));
        EXPECT_EQ(taken.back()->width, 30);
        EXPECT_EQ(taken.back()->height, 280);
        EXPECT_EQ(taken.back()->layout, PixelLayout::Rgb565);
        EXPECT_TRUE(AllClear(*taken.back()));
        EXPECT_NE(std::find(rows.begin() + 1, rows.end(), taken.back()->pixels.data()), rows.end());
    }
    const std::unique_ptr<Image16> fresh = MakeLayerPicture(280, 30, PixelLayout::Rgb555);
    EXPECT_TRUE(AllClear(*fresh));

    const std::unique_ptr<Image16> tinyAgain = MakeLayerPicture(16, 16, PixelLayout::Rgb555);
    EXPECT_TRUE(AllClear(*tinyAgain));

    const std::unique_ptr<Image16> largeAgain = MakeLayerPicture(640, 480, PixelLayout::Rgb555);
    EXPECT_EQ(largeAgain->pixels.data(), largeStorage) << "the small ones left the large one kept";
    EXPECT_TRUE(AllClear(*largeAgain));
    ReleaseKeptLayerPictures();
}

} // namespace
