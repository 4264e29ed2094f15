/*
 * Checks how the character list flags and the feature word together decide the number of character
 * slots and which animation sets are enabled. The state lives behind static calls, so the fixture
 * resets it after each test. Animation tests write chosen data files into the install folder and
 * open the table before asking, because a set depends on its files as well as on its bit.
 */
#include "core/hook_tables.h"
#include "testkit/install_fixture.h"

#include "resources/account_features.h"
#include "resources/data_file_table.h"
#include "settings/configuration_files.h"
#include "testkit/file_bytes.h"

namespace {

// Kept at file scope because the recorder is a free function with no test object to write to.
// SetUp empties it so that calls from an earlier test do not count.
std::vector<bool> ServerFileCalls;

void RecordServerFiles(bool uses) {
    ServerFileCalls.push_back(uses);
}

class AccountFeaturesTest : public InstallFixture {
  protected:
    void SetUp() override {
        InstallFixture::SetUp();
        ServerFileCalls.clear();
    }
    void TearDown() override {
        ResetProcessState();
        InstallFixture::TearDown();
    }

    // anim2.idx is written in either case, so anim2Data alone decides whether that pair is
    // complete. The anim3 files come both or not at all.
    void OpenWithAnimationSets(bool anim2Data, bool anim3Pair) {
        testkit::WriteRequiredDataFiles(Install());
        testkit::WriteBytes(Install() / "anim2.idx", std::vector<uint8_t>(12, 0xFF));
        if (anim2Data) {
            testkit::WriteBytes(Install() / "anim2.mul", {1});
        }
        if (anim3Pair) {
            testkit::WriteBytes(Install() / "anim3.idx", std::vector<uint8_t>(12, 0xFF));
            testkit::WriteBytes(Install() / "anim3.mul", {1});
        }
        OpenTableAsWritten();
    }
};

TEST_F(AccountFeaturesTest, CharacterSlotsFollowTheListFlagsAndTheFeatureWord) {
    struct Case {
        uint32_t listFlags;
        uint32_t featureWord;
        int32_t slots;
        const char* why;
    };
    // 0x50 is 0x10 and 0x40 together and shows which one wins. Six slots need both 0x40 in the
    // list flags and 0x20 in the feature word; either alone leaves five.
    const Case cases[] = {
        {0x00, 0x00, 5, "nothing said"},
        {0x10, 0x00, 1, "one slot"},
        {0x40, 0x00, 5, "six slots without feature bit 0x20"},
        {0x40, 0x20, 6, "six slots with feature bit 0x20"},
        {0x50, 0x20, 1, "one slot wins over six"},
        {0x00, 0x20, 5, "the feature bit alone"},
    };
    for (const Case& row : cases) {
        AccountFeatures::SetCharacterListFlags(row.listFlags);
        AccountFeatures::SetFeatureWord(row.featureWord);
        EXPECT_EQ(AccountFeatures::CharacterSlots(), row.slots) << row.why;
    }
}

TEST_F(AccountFeaturesTest, HasBitsAsksForAnySharedBit) {
    EXPECT_FALSE(AccountFeatures::HasBits(0xFFFFFFFFu)) << "no 0xB9 yet";
    // 0x13 has bits 0, 1 and 4 set. 0x06 shares just bit 1 with it, which is enough, while 0x08
    // shares none.
    AccountFeatures::SetFeatureWord(0x0013);
    EXPECT_TRUE(AccountFeatures::HasBits(0x10));
    EXPECT_TRUE(AccountFeatures::HasBits(0x06));
    EXPECT_FALSE(AccountFeatures::HasBits(0x08));
}

TEST_F(AccountFeaturesTest, AnimationSetsNeedTheirFeatureBitAndBothFiles) {
    OpenWithAnimationSets(false, true);
    EXPECT_TRUE(AccountFeatures::IsEnabled(3)) << "kind 3 before any 0xB9";
    // 0x18 carries both bits, 0x08 for kind 1 and 0x10 for kind 2, so only the missing file can
    // turn kind 1 off.
    AccountFeatures::SetFeatureWord(0x18);
    EXPECT_FALSE(AccountFeatures::IsEnabled(1)) << "anim2.mul is missing";
    EXPECT_TRUE(AccountFeatures::IsEnabled(2));
    EXPECT_FALSE(AccountFeatures::IsEnabled(0));
    EXPECT_FALSE(AccountFeatures::IsEnabled(4));
    // Closes what the first call opened, so that the second opening starts afresh with anim2.mul
    // present.
    CDHDCache::Shutdown();
    DataFile::Shutdown();

    OpenWithAnimationSets(true, true);
    EXPECT_TRUE(AccountFeatures::IsEnabled(1));
    AccountFeatures::SetFeatureWord(0x10);
    EXPECT_FALSE(AccountFeatures::IsEnabled(1)) << "without feature bit 0x08";
    EXPECT_TRUE(AccountFeatures::IsEnabled(2));
    AccountFeatures::SetFeatureWord(0);
    EXPECT_FALSE(AccountFeatures::IsEnabled(2));
    EXPECT_TRUE(AccountFeatures::IsEnabled(3));
}

TEST_F(AccountFeaturesTest, ListBitOneGoesToTheConfigurationFilesAndIsNotKept) {
    TheConfigurationFiles().setUsesServerFiles = RecordServerFiles;
    // The low byte 0x2B has bits 0, 1, 3 and 5. Dropping bit 1 leaves 0x29, and the upper 24 bits
    // are discarded. The second call has bit 1 clear and must still reach the hook, with false.
    AccountFeatures::SetCharacterListFlags(0xFFFFFF2Bu);
    EXPECT_EQ(AccountFeatures::CharacterListFlags(), 0x29u) << "bits 0 and 2 to 7 only";
    AccountFeatures::SetCharacterListFlags(0x08);
    EXPECT_EQ(AccountFeatures::CharacterListFlags(), 0x08u);
    EXPECT_EQ(ServerFileCalls, (std::vector<bool>{true, false}));
}

} // namespace
