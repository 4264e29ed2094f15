/*
 * Checks the rules of the design cache, for the most part through text in memory instead of a
 * file. The cache is a list with the most recently used design at the front; uses raise a design's
 * count, saves lower it, and eviction weighs both place and count. The tests go from counting and
 * eviction through edits and the text format to damaged input, the size limits of saving and
 * loading, and the character's own file. Most first place a house, because a design is found only
 * while its house stands where the design was recorded.
 */
#include "tests/house/house_design_cache_fixture.h"

#include "net/account_session.h"
#include "settings/option_values.h"

#include <cstring>
#include <filesystem>
#include <string>

namespace {

// The count starts at 1, so the 49th use reaches 50 and the other eleven leave it there. Each of
// the three saves then takes one off, also in memory.
TEST_F(HouseDesigns, UsesCountUpToFiftyAndSavesCountDown) {
    Place(0x40000001);
    HouseDesignCache::Add(Design(0x40000001, 3), 1);
    for (int use = 0; use < 60; ++use) {
        ASSERT_TRUE(HouseDesignCache::Find(0x40000001));
    }
    EXPECT_EQ(HouseDesignCache::Designs().front()->useCount, 50);
    for (int save = 0; save < 3; ++save) {
        HouseDesignCache::SaveText();
    }
    EXPECT_EQ(HouseDesignCache::Designs().front()->useCount, 47);
}

TEST_F(HouseDesigns, EvictionSparesTheRecentTenthAndTakesTheLeastUsed) {
    struct Case {
        const char* what;
        int32_t limit;
        std::vector<int32_t> useCounts; // front first, before the new design is added at the front
        int32_t newCount;
        uint32_t evicted;
    };
    // Each case holds ten designs at a limit of ten, so the eleventh forces one out. A tenth of
    // the list is one design, the new one at the front. In the first case it has the lowest count
    // of all, 1, yet the design with count 2 goes.
    const std::vector<Case> cases = {
        {"the lowest count outside the first", 10, {5, 5, 2, 5, 5, 3, 5, 5, 5, 5}, 1, 0x40000003},
        {"equal counts: the one nearer the back", 10, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, 1, 0x4000000A},
        {"the newest design is protected even when least used",
         10,
         {2, 2, 2, 2, 2, 2, 2, 2, 2, 2},
         0,
         0x4000000A},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HouseDesignCache::Clear();
        TheOptionValues().houseCacheSize = c.limit;
        for (uint32_t i = 0; i < c.useCounts.size(); ++i) {
            Place(0x40000001 + i);
            // Adding with 0 puts a design at the back, so the list keeps the order of useCounts.
            // The new design is added with 1, which puts it at the front.
            HouseDesignCache::Add(Design(0x40000001 + i, 1, c.useCounts[i]), 0);
        }
        Place(0x40000100);
        HouseDesignCache::Add(Design(0x40000100, 1, c.newCount), 1);
        ASSERT_EQ(HouseDesignCache::Designs().size(), 10u);
        const std::vector<uint32_t> order = Order();
        // The size of 10 shows that one design went, and this shows which.
        EXPECT_EQ(std::count(order.begin(), order.end(), c.evicted), 0) << std::hex << c.evicted;
    }

    // A limit of 0 is raised to 1, so one design stays: the front one, left there by the last
    // case.
    TheOptionValues().houseCacheSize = 0;
    HouseDesignCache::ApplySizeLimit();
    EXPECT_EQ(TheOptionValues().houseCacheSize, 1);
    EXPECT_EQ(Order(), (std::vector<uint32_t>{0x40000100}));
}

TEST_F(HouseDesigns, AHouseThatMovedIsNotFoundAndLocalEditsRaiseTheRevision) {
    Place(0x40000001);
    // The revision goes from 7 to 8 with the added piece and to 9 with the removed one. The list
    // 1, 0x300, 0x300, 0x301 loses its first 0x300, and graphic 0x999 matches nothing.
    HouseDesignCache::Add(
        Design(0x40000001, 7, 1, {{1, 0, 0, 0, 0}, {0x300, 0, 1, 1, 0}, {0x300, 0, 1, 1, 0}}), 1);
    HouseDesignCache::AddComponent(0x40000001, {0x301, 0, 2, 2, 7});
    HouseDesignCache::RemoveComponent(0x40000001, {0x300, 0, 1, 1, 0});
    HouseDesignCache::RemoveComponent(0x40000001, {0x999, 0, 1, 1, 0});
    const HouseDesign& design = *HouseDesignCache::Designs().front();
    EXPECT_EQ(design.revision, 9u) << "an edit that removes nothing changes nothing";
    ASSERT_EQ(design.components.size(), 3u);
    EXPECT_EQ(design.components[1].graphic, 0x300) << "only the first equal piece went";
    EXPECT_EQ(design.components[2].graphic, 0x301);

    // The design was recorded at x 105, so with the house at 140 neither Find nor Remove takes it
    // for this house's design.
    Place(0x40000001, 140);
    EXPECT_FALSE(HouseDesignCache::Find(0x40000001));
    HouseDesignCache::Remove(0x40000001);
    EXPECT_EQ(HouseDesignCache::Designs().size(), 1u) << "the stale design stays until evicted";
    EXPECT_FALSE(HouseDesignCache::Find(0x40000055)) << "no such house in the world";
}

TEST_F(HouseDesigns, ASavedCacheLoadsBackInOrderWithUseCountsOneLower) {
    Place(0x40000001);
    Place(0x80000002);
    HouseDesignCache::Add(Design(0x40000001, 4, 6, {{1, 0, 0, 0, 0}, {0xFFFF, 0x8000, -3, 4, -20}}), 1);
    HouseDesignCache::Add(Design(0x80000002, 9, 2), 1);
    const std::string text = HouseDesignCache::SaveText();
    // A header holds serial, revision, piece count, x, y, z and use count. Serials are written as
    // signed numbers, so 0x80000002 becomes -2147483646, while graphic and hue stay unsigned. The
    // counts 2 and 6 are written as 1 and 5.
    EXPECT_EQ(text, " ver 5\n"
                    "-2147483646\t9\t1\t100\t100\t5\t1\n"
                    "1\t0\t0\t0\t0\n"
                    "1073741825\t4\t2\t105\t100\t5\t5\n"
                    "1\t0\t0\t0\t0\n"
                    "65535\t32768\t-3\t4\t-20\n");
    HouseDesignCache::LoadText(text);
    ASSERT_EQ(Order(), (std::vector<uint32_t>{0x80000002, 0x40000001}));
    // The header values are checked before Used is called, since a use raises the count.
    const HouseDesign& second = *HouseDesignCache::Designs().back();
    EXPECT_EQ(second.revision, 4u);
    EXPECT_EQ(second.useCount, 5);
    EXPECT_EQ(second.x, 105);
    const HouseDesign* used = Used(0x40000001);
    ASSERT_NE(used, nullptr);
    ASSERT_EQ(used->components.size(), 2u);
    EXPECT_EQ(used->components[1].graphic, 0xFFFF);
    EXPECT_EQ(used->components[1].hue, 0x8000);
    EXPECT_EQ(used->components[1].z, -20);
}

TEST_F(HouseDesigns, DamagedOrOddFilesLoadWhatCanBeTrusted) {
    // componentCounts has one entry for each design that survives, front first. The cut-off design
    // announces 3 pieces and has 1, so it goes and the one before it stays, while the count of
    // 2000000000 takes the good design before it along.
    const struct {
        const char* what;
        const char* text;
        std::vector<size_t> componentCounts;
    } cases[] = {
        {"an old version loads nothing", " ver 4\n7\t1\t1\t0\t0\t0\t1\n1\t0\t0\t0\t0\n", {}},
        {"no version line reads as the current one", "7\t1\t1\t0\t0\t0\t1\n1\t0\t0\t0\t0\n", {1}},
        {"a count of 0 is skipped and the next line is a header",
         " ver 5\n7\t1\t0\t0\t0\t0\t1\n8\t1\t2\t0\t0\t0\t1\n1\t0\t0\t0\t0\n2\t0\t0\t0\t0\n",
         {2}},
        {"missing trailing numbers keep the values before", " ver 5\n7\t1\t1\n1\t0\t0\t0\t0\n", {1}},
        {"lines without numbers are skipped",
         " ver 5\nnoise\n7\t1\t2\t0\t0\t0\t1\nx\n1\t0\t0\t0\t0\n\n2\t0\t0\t0\t0\n",
         {2}},
        {"a design cut off by the end is dropped",
         "7\t1\t1\t0\t0\t0\t1\n1\t0\t0\t0\t0\n8\t1\t3\t0\t0\t0\t1\n1\t0\t0\t0\t0\n",
         {1}},
        {"line ends of two characters", " ver 5\r\n7\t1\t1\t0\t0\t0\t1\r\n1\t0\t0\t0\t0\r\n", {1}},
        {"a huge count drops the whole file",
         "7\t1\t1\t0\t0\t0\t1\n1\t0\t0\t0\t0\n8\t1\t2000000000\t0\t0\t0\t1\n",
         {}},
    };
    // Their houses were recorded standing at (0, 0, 0).
    TerrainCentre() = {0, 0, 0};
    for (const auto& c : cases) {
        HouseDesignCache::LoadText(c.text);
        EXPECT_EQ(PieceCounts(), c.componentCounts) << c.what;
    }
}

TEST_F(HouseDesigns, ASaveKeepsWithinWhatALoadReadsBackAndLeavesOutTheOldest) {
    // Designs of the most pieces a design holds, each piece written as long as a line gets: a full
    // cache of them would be a file several times the size a load accepts.
    constexpr uint32_t Count = 40;
    // Each of these pieces takes 33 bytes: two numbers of 5 characters, three of 6, four tabs and
    // the line end.
    const std::vector<HouseDesignComponent> pieces(HouseDesignCache::MaxComponents - 1,
                                                   {0xFFFF, 0xFFFF, -32768, -32768, -32768});
    for (uint32_t i = 0; i < Count; ++i) {
        Place(0x40000000 + i);
        HouseDesignCache::Add(Design(0x40000000 + i, 1, 1, pieces), 1);
    }
    const std::string text = HouseDesignCache::SaveText();
    EXPECT_LE(text.size(), HouseDesignCache::MaxFileBytes);
    EXPECT_EQ(HouseDesignCache::Designs().size(), Count) << "the cache in memory keeps them all";
    HouseDesignCache::LoadText(text);
    const std::vector<uint32_t> saved = Order();
    ASSERT_FALSE(saved.empty());
    // At least one design must have been left out, or the last check of this test would prove
    // nothing.
    ASSERT_LT(saved.size(), Count);
    // The most recently added first, none skipped, and the next one would not have fitted.
    for (size_t i = 0; i < saved.size(); ++i) {
        // Each design was added at the front, so the text begins with 0x40000027, the fortieth.
        EXPECT_EQ(saved[i], 0x40000000 + Count - 1 - i) << i;
    }
    // The designs are almost equally long, so the average length of those saved stands for the
    // next one.
    EXPECT_GT(text.size() + text.size() / saved.size(), HouseDesignCache::MaxFileBytes);
}

TEST_F(HouseDesigns, ALoadMakesNoMoreDesignsThanTheCacheKeeps) {
    // A file of many one-piece designs, the most recently used first.
    TheOptionValues().houseCacheSize = 10;
    std::string text = " ver 5\n";
    for (int serial = 1; serial <= 5000; ++serial) {
        // The use counts run from 0 to 6 to show that they don't matter here: serial 7 has count 0
        // and is kept, serial 13 has 6 and is not.
        text +=
            std::to_string(serial) + "\t1\t1\t0\t0\t0\t" + std::to_string(serial % 7) + "\n1\t0\t0\t0\t0\n";
    }
    HouseDesignCache::LoadText(text);
    EXPECT_EQ(Order(), (std::vector<uint32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
}

TEST_F(HouseDesigns, TheCharacterFileIsWrittenInItsFolderAndReadBack) {
    std::strcpy(TheAccountSession().AccountName, "acct");
    std::strcpy(TheAccountSession().ShardName, "Shard");
    // The name contains path steps, which must not lead the file out of its folder. The checks at
    // the end look for it in the install folder itself and for a folder beside it.
    std::strcpy(TheAccountSession().CharacterName, "../../evil");
    Place(0x40000001);
    HouseDesignCache::Add(Design(0x40000001, 4), 1);
    HouseDesignCache::Save();
    HouseDesignCache::Clear();
    HouseDesignCache::Load();
    // The design comes back after Clear, so saving and loading arrive at the same path for this
    // name.
    ASSERT_EQ(Order(), (std::vector<uint32_t>{0x40000001}));
    // Where the character's houses stand is for this user's eyes only, as the settings are.
    int files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(Install())) {
        if (entry.path().filename() == "Multicache.dat") {
            ++files;
            // The mask leaves the permission bits for owner, group and others, which must be
            // exactly read and write for the owner.
            EXPECT_EQ(entry.status().permissions() & std::filesystem::perms::all,
                      std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
        }
    }
    EXPECT_EQ(files, 1);
    EXPECT_FALSE(std::filesystem::exists(Install() / "Multicache.dat"));
    EXPECT_FALSE(std::filesystem::exists(Install() / ".." / "evil"));
}

} // namespace
