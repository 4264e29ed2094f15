/*
 * Loads world tables from small files written into a temporary install and checks how lookups
 * treat bad rows, numbers out of range and repeated loads. The mob type, body conversion and skill
 * tests write their file first, load it and then read the shared table, so the load must follow
 * the write. The facet and figurine tests need no file of their own and query the lookups
 * directly.
 */
#include "testkit/install_fixture.h"

#include "resources/body_conv.h"
#include "resources/facets.h"
#include "resources/figurines.h"
#include "resources/mob_types.h"
#include "resources/skill_names.h"
#include "testkit/body_conv_writer.h"
#include "testkit/file_bytes.h"
#include "testkit/mob_types_writer.h"
#include "testkit/skills_writer.h"

#include <cstring>

namespace {

using WorldTables = InstallFixture;

TEST_F(WorldTables, MobTypesListBodiesByTheFirstLetterOfTheirType) {
    // A row gives body, type name and flags. The two rows for body 400 differ in case and flags,
    // so the result shows both that the letter's case does not matter and that the last row wins.
    std::string text = testkit::MobTypesText({{200, "sea_whatever", 4},
                                              {201, "Xylo", 1},
                                              {0, "MONSTER", 1},
                                              {2048, "MONSTER", 1},
                                              {400, "HUMAN", 0},
                                              {401, "ANIMAL", 0x2000},
                                              {402, "EQUIPMENT", 0x1000},
                                              {400, "human", 0x4000}});
    // The overlong line is followed by a good one for body 405, which must still be read: the rest
    // of a cut line may not spoil the next.
    text += "403 monster\r\n404 " + std::string(3000, 'm') + " 1\r\n405 animal 8 # note\r\n";
    testkit::WriteText(Install() / "mobtypes.txt", text);
    MobTypes::Load();
    EXPECT_EQ(MobTypes::GetType(200), MobType::SeaMonster);
    EXPECT_TRUE(MobTypes::HasFlag4(200));
    EXPECT_FALSE(MobTypes::Entry(201).listed) << "an unknown type letter";
    EXPECT_FALSE(MobTypes::Entry(0).listed) << "body 0";
    EXPECT_FALSE(MobTypes::Entry(403).listed) << "too few fields";
    EXPECT_FALSE(MobTypes::Entry(404).listed) << "a line cut inside a long type name";
    EXPECT_TRUE(MobTypes::HasFlag8(405));
    EXPECT_TRUE(MobTypes::HasFlag4000(400)) << "a later line replaces";
    EXPECT_TRUE(MobTypes::IsHuman(400));
    EXPECT_TRUE(MobTypes::IsCreatureBody(150)) << "below 400, listed or not";
    EXPECT_TRUE(MobTypes::IsCreatureBody(401));
    EXPECT_FALSE(MobTypes::IsCreatureBody(400));
    EXPECT_TRUE(MobTypes::IsHumanOrEquipment(402));
    EXPECT_EQ(MobTypes::GetType(3000), MobTypes::GetType(0)) << "out of range reads body 0";
    EXPECT_EQ(MobTypes::GetType(999), MobType::Equipment) << "unlisted";
}

TEST_F(WorldTables, FacetsByNumberAndByName) {
    EXPECT_EQ(Facet::FindByName("welcome to Lumeth!"), 1);
    // 5 is the answer when no facet name is found. It is not a valid facet number: GetMapFileId(5)
    // ends the process, so that check uses a death test, which runs the call in a child process.
    EXPECT_EQ(Facet::FindByName(""), 5);
    EXPECT_STREQ(Facet::GetName(9), "Unknown");
    EXPECT_EQ(Facet::GetMapWidth(2), 2304);
    EXPECT_EQ(Facet::GetStaticsDiffIndexFileId(4), 25);
    EXPECT_TRUE(Facet::HasRuleFlag(0, 0));
    EXPECT_FALSE(Facet::HasRuleFlag(0, 1));
    EXPECT_TRUE(Facet::HasRuleFlag(0x04, 1));
    EXPECT_EXIT(Facet::GetMapFileId(5), testing::ExitedWithCode(1), "Unknown facet 5.");
}

TEST_F(WorldTables, BodyConversionsSkipBadLines) {
    // Bodies 16384 and -1 lie outside the table and must be skipped without harm to the row for
    // 50.
    std::string text = testkit::BodyConvText({{50, 10, -1, -1}, {16384, 1, 1, 1}, {-1, 1, 1, 1}});
    text += "60 1 2\r\n\r\n# 70 1 1 1\r\n";
    testkit::WriteText(Install() / "BodyConv.def", text);
    ASSERT_TRUE(LoadBodyConvTable());
    EXPECT_EQ(BodyConvTable()[50].anim2, 10);
    EXPECT_EQ(BodyConvTable()[50].anim3, -1);
    EXPECT_EQ(BodyConvTable()[60].anim2, -1) << "fewer than four numbers";
    EXPECT_EQ(BodyConvTable()[70].anim2, -1);
    // A failed load must also empty the table; otherwise the conversion of body 50 from the
    // earlier load would stay in force.
    std::filesystem::remove(Install() / "BodyConv.def");
    EXPECT_FALSE(LoadBodyConvTable());
    EXPECT_EQ(BodyConvTable()[50].anim2, -1);
}

TEST_F(WorldTables, SkillNamesAreNumberedWithoutGapsSortedAndReloadedAfresh) {
    testkit::WriteRequiredDataFiles(Install());
    testkit::IndexWriter skills =
        testkit::SkillsFiles({{true, "Tactics"}, {false, "alchemy"}, {false, "Anatomy"}});
    // Index entry 1 is made invalid and entry 3 is empty, so neither gets a number. Entries 0, 2
    // and 4 become skills 0, 1 and 2.
    skills.AddRawEntry(1, -1, 0);
    skills.Add(3, {});
    skills.Add(4, std::vector<uint8_t>(200, 'z'));
    skills.Write(Install() / "skills.idx", Install() / "skills.mul");
    OpenTableAsWritten();
    LoadSkillNames();
    // The second load must start from nothing; if it appended, the count would be 6.
    LoadSkillNames();
    const SkillNameTable& table = SkillNames();
    ASSERT_EQ(table.count, 3);
    EXPECT_STREQ(table.names[0].data(), "Tactics");
    EXPECT_EQ(table.hasUseButton[0], 1);
    EXPECT_STREQ(table.names[1].data(), "Anatomy");
    // 79 characters and the terminating zero fill a slot of 80.
    EXPECT_EQ(std::strlen(table.names[2].data()), 79u) << "a long name is cut to its slot";
    // The array holds skill numbers in name order, and the names themselves stay in file order.
    EXPECT_EQ(table.alphabetical[0], 1) << "Anatomy";
    EXPECT_EQ(table.alphabetical[1], 0) << "Tactics";
    EXPECT_EQ(table.alphabetical[2], 2) << "lower case sorts after upper case";
}

TEST_F(WorldTables, FigurinesOfKnownBodies) {
    EXPECT_EQ(BodyToFigurineGraphic(1), 8415);
    EXPECT_EQ(BodyToFigurineGraphic(754), 9613);
    EXPECT_EQ(BodyToFigurineGraphic(305), 9765);
    EXPECT_EQ(BodyToFigurineGraphic(747), 9770);
    // 0 means that the body has no figurine.
    EXPECT_EQ(BodyToFigurineGraphic(5), 0);
}

} // namespace
