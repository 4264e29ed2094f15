/*
 * Checks that asking for land art or an animation the files lack writes one missing-resource line
 * to stderr, and that asking for one they hold writes nothing. The test installs a tiny art index
 * and a tiny animation index, then runs both lookups through the same table of cases.
 */
#include "tests/view/view_art_fixture.h"

#include "core/missing_resources.h"
#include "testkit/animation_writer.h"
#include "testkit/land_art_writer.h"

#include <functional>
#include <string>

namespace {

class MissingWorldArt : public ViewArtFixture {};

struct WorldArtCase {
    const char* what;
    std::function<bool(int32_t)> found;
    int32_t held;
    int32_t lacking;
    const char* report;
};

TEST_F(MissingWorldArt, LandArtAndAnimationsTheFileLacksAreReportedOnce) {
    testkit::IndexWriter art;
    art.Add(0, testkit::EncodeLandArt([](int, int) { return uint16_t{0x7C00}; }));
    Install(art, 3, 4);
    testkit::IndexWriter anims;
    anims.Add(10,
              testkit::WriteAnimationRecord({}, {testkit::AnimationFrameSpec{0, 0, 1, 1, {{0, -1, {1}}}}}));
    Install(anims, 5, 6);
    const WorldArtCase cases[] = {
        {"land art", [](int32_t id) { return GetLandArtOrDefault(id) != nullptr; }, 0, 3,
         "missing resource: land art 0x0003\n"},
        {"animation", [](int32_t id) { return GetAnimationRecord(id) != nullptr; }, 10, 0x2A,
         "missing resource: animation 0x002A\n"},
    };
    ReportAllMissingResources(true);
    for (const WorldArtCase& c : cases) {
        testing::internal::CaptureStderr();
        EXPECT_TRUE(c.found(c.held)) << c.what;
        // The lacking id is asked for twice, yet the captured text must be exactly one line: 0x2A
        // gives "animation 0x002A" a single time.
        c.found(c.lacking);
        c.found(c.lacking);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.report) << c.what;
    }
}

} // namespace
