/*
 * Checks loading of the animation pair table from a whole file, a damaged one and none at all.
 * Unusable pairs become 4 and 2; only a damaged file brings up a message box, while a missing one
 * is silent.
 */
#include "testkit/install_fixture.h"

#include "resources/anim_info.h"
#include "testkit/animdata_writer.h"
#include "testkit/file_bytes.h"

namespace {

using AnimInfoFile = InstallFixture;

TEST_F(AnimInfoFile, AWholeFileIsReadWithoutABox) {
    std::vector<std::pair<int8_t, int8_t>> pairs(1000, {3, -1});
    pairs[7] = {5, 6};
    testkit::WriteBytes(Install() / "animinfo.mul", testkit::AnimInfoBytes(pairs));
    LoadAnimInfo();
    EXPECT_EQ(AnimInfo()[7].first, 5);
    EXPECT_EQ(AnimInfo()[0].second, -1);
    EXPECT_TRUE(display->messageBoxes.empty());
}

TEST_F(AnimInfoFile, AShortOrZeroFilledFileIsRepairedWithOneWarning) {
    std::vector<std::pair<int8_t, int8_t>> pairs(10, {3, 3});
    // A zero first number makes the whole pair invalid, so the 9 is replaced as well. Pair 1 is
    // sound and keeps its 3, and pair 999 lies past the ten stored ones and gets the default.
    pairs[2] = {0, 9};
    testkit::WriteBytes(Install() / "animinfo.mul", testkit::AnimInfoBytes(pairs));
    LoadAnimInfo();
    EXPECT_EQ(AnimInfo()[2].first, 4);
    EXPECT_EQ(AnimInfo()[2].second, 2);
    EXPECT_EQ(AnimInfo()[999].first, 4);
    EXPECT_EQ(AnimInfo()[1].first, 3);
    ASSERT_EQ(display->messageBoxes.size(), 1u);
    EXPECT_EQ(display->messageBoxes[0].caption, "File Error");
    EXPECT_NE(display->messageBoxes[0].text.find("animinfo.mul"), std::string::npos);
}

TEST_F(AnimInfoFile, WithoutTheFileEveryPairIsTheDefaultAndNothingIsShown) {
    LoadAnimInfo();
    EXPECT_EQ(AnimInfo()[500].first, 4);
    EXPECT_EQ(AnimInfo()[500].second, 2);
    EXPECT_TRUE(display->messageBoxes.empty());
}

} // namespace
