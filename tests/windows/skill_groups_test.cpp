/*
 * Checks the skill group model against real files: a test writes a "skillgrp.mul", loads it,
 * changes groups through the static SkillGroups functions and compares the model or the saved
 * bytes. The file comes in an 8-bit and a UTF-16 form, and saving writes the 8-bit one. The model
 * is shared by the whole process and the file is found through the current folder, so the fixture
 * resets the one and redirects the other around each test.
 */
#include "core/hook_tables.h"
#include "net/account_session.h"
#include "testkit/file_bytes.h"
#include "testkit/skill_groups_writer.h"
#include "testkit/temp_install.h"
#include "ui/gump.h"
#include "ui/gump_list.h"
#include "ui/waiting_gump.h"
#include "windows/character/skill_groups.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// Each test reads and writes "skillgrp.mul" in a fresh folder of its own, without character names, so
// the plain file name is used.
class SkillGroupsTest : public ::testing::Test {
  protected:
    // The old folder is remembered before switching. The model opens its file by a relative name,
    // so the current folder decides which file it reads and writes.
    void SetUp() override {
        previousFolder_ = std::filesystem::current_path();
        std::filesystem::current_path(folder_.Path());
        ResetProcessState();
    }
    void TearDown() override {
        // Leaving the folder comes first, because folder_ is destroyed after TearDown and Windows
        // does not delete a directory that is some process's current one.
        std::filesystem::current_path(previousFolder_);
        ResetProcessState();
    }
    void WriteFile(const std::vector<uint8_t>& bytes) {
        testkit::WriteBytes(folder_.File("skillgrp.mul"), bytes);
    }
    std::vector<uint8_t> FileBytes() const { return testkit::ReadBytes(folder_.File("skillgrp.mul")); }
    bool FileExists() const { return std::filesystem::exists(folder_.File("skillgrp.mul")); }

    testkit::TempInstall folder_;

  private:
    std::filesystem::path previousFolder_;
};

// Copies the names into strings, so a result can still be compared after another Load has replaced
// the model.
std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (int32_t group = 0; group < SkillGroups::Count(); ++group) {
        names.emplace_back(SkillGroups::Name(group));
    }
    return names;
}

// The 8-bit form is a four-byte count, 17 bytes for each name and 54 four-byte indexes: 4 + 216 =
// 220 with no names, 254 with two. The UTF-16 form puts a four-byte marker in front and doubles
// the names: 8 + 68 + 216 = 292.
TEST_F(SkillGroupsTest, BothFormsLoadAndSavingWritesTheEightBitForm) {
    testkit::SkillGroupsFile one;
    WriteFile(testkit::SkillGroupsBytes(one));
    EXPECT_EQ(FileBytes().size(), 220u) << "count 1 and 54 zeros";
    SkillGroups::Load();
    EXPECT_EQ(Names(), std::vector<std::string>{"Miscellaneous"});
    EXPECT_EQ(SkillGroups::SkillsIn(0), 54);

    testkit::SkillGroupsFile three;
    // Group 0 has no name in the file but is included in the count, so these two names become
    // groups 1 and 2.
    three.names = {"Combat", "Crafts"};
    three.groupOfSkill[5] = 1;
    three.groupOfSkill[53] = 2;
    WriteFile(testkit::WideSkillGroupsBytes(three));
    EXPECT_EQ(FileBytes().size(), 292u);
    SkillGroups::Load();
    EXPECT_EQ(Names(), (std::vector<std::string>{"Miscellaneous", "Combat", "Crafts"}));
    EXPECT_EQ(SkillGroups::GroupOf(5), 1);
    EXPECT_EQ(SkillGroups::GroupOf(53), 2);

    SkillGroups::Save();
    // The loaded file was the UTF-16 one, so equal bytes here show that saving converts the form
    // and loses neither names nor indexes.
    EXPECT_EQ(FileBytes(), testkit::SkillGroupsBytes(three)) << "254 bytes of the 8-bit form";
    EXPECT_EQ(FileBytes().size(), 254u);
    SkillGroups::Load();
    const std::vector<std::string> once = Names();
    SkillGroups::Load();
    EXPECT_EQ(Names(), once) << "loading twice gives the same model";
}

// A name of 17 characters fills its field and leaves no room for a closing zero. Reading must stop
// at 16 so that it does not run on into the next name, here "Short".
TEST_F(SkillGroupsTest, NamesAreCutToSixteenCharactersAndGroupZeroIsAlwaysMiscellaneous) {
    testkit::SkillGroupsFile file;
    file.names = {std::string(17, 'x'), "Short"};
    WriteFile(testkit::SkillGroupsBytes(file));
    SkillGroups::Load();
    EXPECT_EQ(SkillGroups::Name(1), std::string(16, 'x')) << "a name filling all 17 bytes";
    EXPECT_EQ(SkillGroups::Name(2), "Short");
    EXPECT_EQ(SkillGroups::Name(0), "Miscellaneous");

    file.names = {std::string(17, 'w')};
    WriteFile(testkit::WideSkillGroupsBytes(file));
    SkillGroups::Load();
    EXPECT_EQ(SkillGroups::Name(1), std::string(16, 'w')) << "the 17th UTF-16 unit reads as 0";
}

// A count outside the valid range or a file of the wrong length leaves just group 0. Indexes that
// point at no group are corrected one by one, while the groups themselves are kept.
TEST_F(SkillGroupsTest, HostileFilesLeaveOnlyGroupZeroOrBoundedIndexes) {
    struct Case {
        const char* edge;
        std::vector<uint8_t> bytes;
        int32_t count;
    };
    testkit::SkillGroupsFile tooMany;
    // countOverride changes the count field and leaves the rest of the file as it was. 13 is one
    // above the largest number of groups, 12.
    tooMany.countOverride = 13;
    testkit::SkillGroupsFile zero;
    zero.countOverride = 0;
    testkit::SkillGroupsFile negative;
    negative.countOverride = -5;
    testkit::SkillGroupsFile wideHuge;
    wideHuge.countOverride = 0x7FFFFFFF;
    testkit::SkillGroupsFile good;
    good.names = {"A"};
    std::vector<uint8_t> shortFile = testkit::SkillGroupsBytes(good);
    shortFile.resize(shortFile.size() - 1);
    testkit::SkillGroupsFile badIndexes;
    badIndexes.names = {"A"};
    // The file has groups 0 and 1, so 2 is just past the end, -1 lies below the start and 1 is the
    // last valid index.
    badIndexes.groupOfSkill[0] = 2;
    badIndexes.groupOfSkill[1] = -1;
    badIndexes.groupOfSkill[2] = 1;
    const std::vector<Case> cases = {
        {"count 13", testkit::SkillGroupsBytes(tooMany), 1},
        {"count 0", testkit::SkillGroupsBytes(zero), 1},
        {"count below 0 other than the marker", testkit::SkillGroupsBytes(negative), 1},
        {"UTF-16 count far too large", testkit::WideSkillGroupsBytes(wideHuge), 1},
        {"one byte short", shortFile, 1},
        {"empty file", {}, 1},
        {"only the marker", {0xFF, 0xFF, 0xFF, 0xFF}, 1},
        {"indexes outside the groups", testkit::SkillGroupsBytes(badIndexes), 2},
    };
    for (const Case& c : cases) {
        // Starting from a reset model keeps the groups of one case from showing up in the next.
        SkillGroups::Reset();
        WriteFile(c.bytes);
        SkillGroups::Load();
        EXPECT_EQ(SkillGroups::Count(), c.count) << c.edge;
        EXPECT_EQ(SkillGroups::Name(0), "Miscellaneous") << c.edge;
        for (int32_t skill = 0; skill < SkillGroups::SkillCount; ++skill) {
            EXPECT_GE(SkillGroups::GroupOf(skill), 0) << c.edge;
            EXPECT_LT(SkillGroups::GroupOf(skill), SkillGroups::Count()) << c.edge;
        }
    }
    // Depends on the file with the bad indexes being the last case, since its model is the one
    // still loaded here.
    EXPECT_EQ(SkillGroups::GroupOf(2), 1) << "an index inside the groups is kept";
}

// Removing group 2 sends its skill 11 to group 0. Group 3 becomes group 2, so skill 12 follows it
// from 3 to 2, and skill 10 in group 1 is untouched.
TEST_F(SkillGroupsTest, RemovingAGroupMovesItsSkillsToGroupZeroAndShiftsTheLaterOnes) {
    testkit::SkillGroupsFile file;
    file.names = {"One", "Two", "Three"};
    file.groupOfSkill[10] = 1;
    file.groupOfSkill[11] = 2;
    file.groupOfSkill[12] = 3;
    WriteFile(testkit::SkillGroupsBytes(file));
    SkillGroups::Load();
    SkillGroups::RemoveGroup(2);
    EXPECT_EQ(Names(), (std::vector<std::string>{"Miscellaneous", "One", "Three"}));
    EXPECT_EQ(SkillGroups::GroupOf(10), 1);
    EXPECT_EQ(SkillGroups::GroupOf(11), 0);
    EXPECT_EQ(SkillGroups::GroupOf(12), 2);
    testkit::SkillGroupsFile saved;
    saved.names = {"One", "Three"};
    saved.groupOfSkill[10] = 1;
    saved.groupOfSkill[12] = 2;
    // No Save is called here: RemoveGroup has written the file itself, with the indexes already
    // shifted.
    EXPECT_EQ(FileBytes(), testkit::SkillGroupsBytes(saved)) << "the removal is saved";

    SkillGroups::RemoveGroup(0);
    EXPECT_EQ(SkillGroups::Count(), 3) << "group 0 cannot be removed";
    SkillGroups::MoveSkill(11, 2);
    EXPECT_EQ(SkillGroups::GroupOf(11), 2);
    SkillGroups::MoveSkill(11, 7);
    EXPECT_EQ(SkillGroups::GroupOf(11), 2) << "a group that does not exist is refused";
    SkillGroups::RenameGroup(1, "");
    EXPECT_EQ(SkillGroups::Name(1), "One") << "an empty name keeps the old one";
    SkillGroups::RenameGroup(1, "A name far longer than sixteen");
    EXPECT_EQ(SkillGroups::Name(1), "A name far longe");
}

TEST_F(SkillGroupsTest, AddingAThirteenthGroupSaysSoAndSavesNothing) {
    // Starts at 1 because group 0 is already there: eleven additions reach the limit of 12.
    for (int32_t added = 1; added < SkillGroups::MaxGroups; ++added) {
        SkillGroups::AddGroup();
    }
    EXPECT_EQ(SkillGroups::Count(), 12);
    EXPECT_EQ(SkillGroups::Name(11), "New Group");
    // The successful additions have saved the file. Deleting it first means that its absence
    // afterwards proves the refused one wrote nothing.
    std::filesystem::remove(folder_.File("skillgrp.mul"));
    SkillGroups::AddGroup();
    EXPECT_EQ(SkillGroups::Count(), 12);
    EXPECT_FALSE(FileExists()) << "nothing is saved";
    Gump* box = GumpList().front;
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->Is(WaitingGump::kKind));
    // The message window is in the process-wide list, so it is closed and freed here instead of
    // being left for a later test.
    box->Close();
    FlushClosedGumps();
}

// Loading without a file must also replace the indexes. With 54 skills still in group 1 and one
// group left, they would point past the end.
TEST_F(SkillGroupsTest, NoFileLeavesOnlyGroupZeroWithEverySkillInIt) {
    testkit::SkillGroupsFile file;
    file.names = {"Other"};
    file.groupOfSkill.assign(54, 1);
    WriteFile(testkit::SkillGroupsBytes(file));
    SkillGroups::Load();
    EXPECT_EQ(SkillGroups::SkillsIn(1), 54);
    std::filesystem::remove(folder_.File("skillgrp.mul"));
    SkillGroups::Load();
    EXPECT_EQ(SkillGroups::Count(), 1);
    EXPECT_EQ(SkillGroups::SkillsIn(0), 54) << "indexes of the previous character would name no group";
}

// The slash in the shard name is replaced by an underscore, which makes ".._.." a single folder
// name. Taken as it stands, "Desktop/acct/../../Hero" would lead to "Hero" outside Desktop.
TEST_F(SkillGroupsTest, AHostileShardNameKeepsTheFileUnderDesktop) {
    std::snprintf(TheAccountSession().AccountName, sizeof TheAccountSession().AccountName, "%s", "acct");
    std::snprintf(TheAccountSession().ShardName, sizeof TheAccountSession().ShardName, "%s", "../..");
    std::snprintf(TheAccountSession().CharacterName, sizeof TheAccountSession().CharacterName, "%s", "Hero");
    std::filesystem::create_directories(folder_.File("Desktop/acct/.._../Hero"));
    SkillGroups::AddGroup();
    EXPECT_TRUE(std::filesystem::exists(folder_.File("Desktop/acct/.._../Hero/skillgrp.mul")));
    EXPECT_FALSE(FileExists());
    // The account session is shared by the process, so the unusual shard name is cleared before
    // another test builds a path from it.
    TheAccountSession().ShardName[0] = 0;
}

} // namespace
