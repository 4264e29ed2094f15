/*
 * Checks loading and patching of the hue table and the two functions that interpret a hue value.
 * LoadHues fills a process-wide table of 3000 entries, stored in groups of eight, and
 * ReplaceHueGroup overwrites one group of it. DataFile has to be initialised before each load.
 */
#include "core/hook_tables.h"
#include "testkit/install_fixture.h"

#include "resources/hue_table.h"
#include "resources/hues.h"
#include "resources/table_patches.h"
#include "testkit/file_bytes.h"
#include "testkit/hues_writer.h"

namespace {

class Hues : public InstallFixture {
  protected:
    void TearDown() override {
        // The hue table outlives a test, so it is reset before the base clean-up.
        ResetProcessState();
        InstallFixture::TearDown();
    }
};

TEST_F(Hues, LoadReadsEveryEntryAndRepairsTransparentColours) {
    testkit::HuesWriter hues;
    std::array<uint16_t, 32> ramp = testkit::RampTo(0x7C00);
    ramp[5] = 0x8000;
    hues.SetRamp(0, ramp, "first");
    hues.SetRamp(2999, testkit::RampTo(0x001F), "last");
    testkit::WriteBytes(Install() / "hues.mul", hues.Bytes());
    DataFile::Init();
    LoadHues();
    const auto& table = HueTable();
    EXPECT_EQ(table[0].colours[31], 0x7C00);
    EXPECT_EQ(table[0].colours[0], 1) << "0 becomes 1";
    EXPECT_EQ(table[0].colours[5], 1) << "bit 15 becomes 1";
    EXPECT_STREQ(table[0].name.data(), "first");
    EXPECT_EQ(table[2999].colours[31], 0x001F);
    // This entry was never given a ramp, so its zeros were raised to 1 as well.
    EXPECT_EQ(table[1500].colours[10], 1);
}

TEST_F(Hues, MissingOrShortFileLeavesColoursOne) {
    DataFile::Init();
    LoadHues();
    EXPECT_EQ(HueTable()[0].colours[0], 1);
    testkit::HuesWriter hues;
    hues.SetRamp(8, testkit::RampTo(0x03E0));
    std::vector<uint8_t> bytes = hues.Bytes();
    // One group takes 708 bytes, so group 0 is complete and group 1, which starts with entry 8, is
    // cut after 100.
    bytes.resize(708 + 100);
    testkit::WriteBytes(Install() / "hues.mul", bytes);
    // Closing and initialising again lets the second load see the newly written file.
    DataFile::Shutdown();
    DataFile::Init();
    LoadHues();
    EXPECT_EQ(HueTable()[8].colours[31], 1) << "a cut-off group is not read";
}

TEST_F(Hues, OverlayReplacesAGroup) {
    DataFile::Init();
    LoadHues();
    testkit::HuesWriter hues;
    // Entry 3 * 8 + 2 = 26 gets a 22-character name, of which 19 fit before the terminator.
    hues.SetRamp(3 * 8 + 2, testkit::RampTo(0x7FFF), "0123456789012345678901");
    ReplaceHueGroup(3, hues.GroupBytes(3));
    EXPECT_EQ(HueTable()[26].colours[31], 0x7FFF);
    EXPECT_EQ(HueTable()[26].name[19], 0) << "the name always ends";
    ReplaceHueGroup(3, std::vector<uint8_t>(10, 0xFF));
    EXPECT_EQ(HueTable()[26].colours[31], 0x7FFF) << "a short patch changes nothing";
}

TEST(NormalizeHueValues, FoldsFlagsAndOutOfRangeNumbers) {
    struct Case {
        uint16_t value, expected;
    };
    // The number is in the low 14 bits, and anything from 3000 up becomes 1. Bit 15 is kept; bit
    // 14 is kept only with a non-zero number. So 0x8BB8, bit 15 plus 3000, gives 0x8001, 0xFFFF
    // gives 0xC001, and 0xC000 gives 0x8000.
    const Case cases[] = {{0x4000, 0}, {0x8BB8, 0x8001}, {0x83E9, 0x83E9}, {0, 0},          {0x8000, 0x8000},
                          {3000, 1},   {2999, 2999},     {0xC000, 0x8000}, {0xFFFF, 0xC001}};
    for (const Case& c : cases) {
        EXPECT_EQ(NormalizeHue(c.value), c.expected) << std::hex << c.value;
    }
}

} // namespace

TEST(HueEntryOf, NumbersCountFromOneAndFlagsAreDropped) {
    struct Case {
        uint16_t value;
        int32_t entry;
    };
    // Number 0 means no hue and gives -1. Out-of-range numbers count as 1 and so give entry 0.
    const Case cases[] = {{0, -1},   {0x8000, -1}, {1, 0}, {0x8001, 0}, {0x4000 | 2999, 2998},
                          {3000, 0}, {0x3FFF, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(HueEntryOf(c.value), c.entry) << std::hex << c.value;
    }
}
