/*
 * Covers the text tables that replace one graphic, body or sound id with another, from the grammar
 * of a single line up to loading the whole set from an installation folder. A line is parsed into
 * an id, a list of replacements and a value; a table keeps the accepted lines and picks a
 * replacement by seed. Loading also consults other data, namely body conversions, the art and
 * sound indexes and the tile flags, so those are put in place before the tables are loaded.
 */
#include "core/hook_tables.h"
#include "testkit/install_fixture.h"

#include "resources/def_line.h"
#include "resources/def_tables.h"
#include "resources/tile_data.h"
#include "testkit/body_conv_writer.h"
#include "testkit/def_file_writer.h"
#include "testkit/file_bytes.h"
#include "testkit/index_writer.h"

#include <set>

namespace {

TEST(DefLines, TheGrammarOfADefinition) {
    struct Case {
        const char* line;
        bool isDefinition;
        uint16_t id;
        std::vector<uint16_t> replacements;
        int32_t value;
    };
    // Inside the braces only digits count, so "-5,x9" gives 5 and 9, whereas the value keeps its
    // sign. An id of -1 wraps to 65535, but 70000 does not fit 16 bits and rejects the whole line,
    // as does a value too large for 32 bits. Text after the value is accepted only as a # remark.
    const Case cases[] = {
        {"12 {5, 6} 0", true, 12, {5, 6}, 0},
        {"   400 {401} 1161  # hue", true, 400, {401}, 1161},
        {"7\t{-5,x9} -3", true, 7, {5, 9}, -3},
        {"-1 {2} 0", true, 65535, {2}, 0},
        {"", false, 0, {}, 0},
        {"  # a remark {1} 2", false, 0, {}, 0},
        {"12 5 6 0", false, 0, {}, 0},
        {"12 {5} 0 x", false, 0, {}, 0},
        {"12 {5 0", false, 0, {}, 0},
        {"12 {5}", false, 0, {}, 0},
        {"12 {} 0", false, 0, {}, 0},
        {"70000 {1} 0", false, 0, {}, 0},
        {"1 {70000} 0", false, 0, {}, 0},
        {"1 {2} 99999999999", false, 0, {}, 0},
        {"x {1} 0", false, 0, {}, 0},
    };
    for (const Case& test : cases) {
        const std::optional<DefLine> parsed = ParseDefLine(test.line);
        ASSERT_EQ(parsed.has_value(), test.isDefinition) << test.line;
        if (parsed) {
            EXPECT_EQ(parsed->id, test.id) << test.line;
            EXPECT_EQ(parsed->replacements, test.replacements) << test.line;
            EXPECT_EQ(parsed->value, test.value) << test.line;
        }
    }
}

class DefTablesTest : public InstallFixture {
  protected:
    void TearDown() override {
        // The tables and tile data outlive a single test, so they are reset before the base class
        // takes the installation away.
        ResetProcessState();
        InstallFixture::TearDown();
    }
};

TEST_F(DefTablesTest, TheFirstDefinitionWinsAndLookupsAreStablePerSeed) {
    DefTable table;
    // The second line for 12 must be ignored as a whole: its 7 is not added to the choices, which
    // is why the picks below are exactly 5 and 6.
    table.LoadText(
        testkit::DefFileText({testkit::DefDefinition(12, {5, 6}, 0), "  # remark", "",
                              testkit::DefDefinition(12, {7}, 0), testkit::DefDefinition(3000, {1}, 44)}));
    std::set<uint16_t> picks;
    // The same seed must give the same pick, and 50 seeds are enough here to reach both
    // replacements.
    for (uint32_t seed = 0; seed < 50; ++seed) {
        const uint16_t pick = table.Lookup(12, seed);
        EXPECT_EQ(pick, table.Lookup(12, seed)) << "seed " << seed;
        picks.insert(pick);
    }
    EXPECT_EQ(picks, (std::set<uint16_t>{5, 6}));
    EXPECT_EQ(table.Lookup(13, 0), 13) << "not in the table";
    ASSERT_NE(table.Find(3000), nullptr);
    EXPECT_EQ(table.Find(3000)->value, 44);
    EXPECT_EQ(table.Find(13), nullptr);
}

TEST_F(DefTablesTest, ABodyThatAnAlternativeAnimationFileDrawsIsNeverConverted) {
    // After the body, each row lists its number in anim2, anim3 and anim4, with -1 for none: body
    // 50 has 7 in anim4, body 51 has 3 in anim2.
    testkit::WriteText(Install() / "bodyconv.def", testkit::BodyConvText({{50, -1, -1, 7}, {51, 3, -1, -1}}));
    LoadBodyConvTable();
    DefTable table;
    table.LoadText(
        testkit::DefFileText({testkit::DefDefinition(50, {9}, 0), testkit::DefDefinition(51, {9}, 0)}));
    EXPECT_FALSE(table.Contains(50)) << "the anim4 pair needs no feature";
    EXPECT_EQ(table.Lookup(50, 0), 50);
    EXPECT_TRUE(table.Contains(51)) << "the anim2 pair is not enabled for this account";
}

TEST_F(DefTablesTest, AllTenTablesLoadFromTheInstallFolder) {
    testkit::WriteRequiredDataFiles(Install());
    testkit::IndexWriter art;
    // Only this art exists, so the definition for 0x4001 must be dropped, while those for 0x4003
    // and 0x4004 stay.
    art.Add(0x4001, {1, 2, 3});
    art.Write(Install() / "artidx.mul", Install() / "art.mul");
    testkit::IndexWriter sounds;
    // The two sizes sit on either side of the limit: 41 bytes count as a sound, 40 do not.
    sounds.Add(1, std::vector<uint8_t>(41, 0));
    sounds.Add(2, std::vector<uint8_t>(40, 0));
    sounds.Write(Install() / "soundidx.mul", Install() / "sound.mul");
    testkit::WriteText(Install() / "Art.def",
                       testkit::DefFileText({testkit::DefDefinition(0x4001, {0x4002}, 0),
                                             testkit::DefDefinition(0x4003, {0x4002}, 0),
                                             testkit::DefDefinition(0x4004, {0x10}, 0)}));
    testkit::WriteText(Install() / "sound.def", testkit::DefFileText({testkit::DefDefinition(1, {9}, 0),
                                                                      testkit::DefDefinition(2, {9}, 0),
                                                                      testkit::DefDefinition(3, {9}, 0)}));
    testkit::WriteText(Install() / "body.def",
                       testkit::DefFileText({testkit::DefDefinition(1000, {400}, 33)}));
    OpenTableAsWritten();
    ApplyTileData({});
    // Static graphics start at 0x4000 in the art ids, so entries 3 and 4 belong to 0x4003 and
    // 0x4004. The flags are set after ApplyTileData and before LoadAll, which compares them with
    // those of the replacements.
    StaticTileData[3].flags = TileFlags::PartialHue;
    StaticTileData[4].flags = TileFlags::PartialHue;
    ASSERT_TRUE(DefTables::LoadAll());
    for (int slot = 0; slot < DefTables::SlotCount; ++slot) {
        EXPECT_NE(DefTables::Get(static_cast<DefTableSlot>(slot)), nullptr);
    }
    DefTable& artTable = *DefTables::Get(DefTableSlot::Art);
    EXPECT_EQ(artTable.Lookup(0x4001, 0), 0x4001) << "art that exists is never replaced";
    EXPECT_EQ(artTable.Lookup(0x4003, 0), 0x4002);
    // 0x4003 is drawn as 0x4002, whose static entry 2 lacks the flag, so entry 3 loses it. 0x4004
    // is replaced by 0x10, which is below 0x4000 and so a land tile, and keeps its own.
    EXPECT_EQ(StaticTileData[3].flags & TileFlags::PartialHue, 0u) << "its replacement has no partial hue";
    EXPECT_EQ(StaticTileData[4].flags, TileFlags::PartialHue) << "a land replacement is left alone";
    DefTable& soundTable = *DefTables::Get(DefTableSlot::Sound);
    EXPECT_EQ(soundTable.Lookup(1, 0), 1) << "a real sound";
    EXPECT_EQ(soundTable.Lookup(2, 0), 9) << "40 bytes or less is no sound";
    EXPECT_EQ(soundTable.Lookup(3, 0), 9) << "a missing sound";
    EXPECT_EQ(DefTables::Get(DefTableSlot::Body)->Find(1000)->value, 33);
    // No corpse definitions were written above, yet LoadAll succeeded and Get returns a table, so
    // callers need not treat an absent file as a special case.
    EXPECT_EQ(DefTables::Get(DefTableSlot::Corpse)->Size(), 0u) << "a missing file leaves its table empty";
    DefTables::Destroy();
    // After Destroy, Get gives null, so pointers and references taken earlier, such as artTable,
    // must not be used any more.
    EXPECT_EQ(DefTables::Get(DefTableSlot::Body), nullptr);
}

} // namespace
