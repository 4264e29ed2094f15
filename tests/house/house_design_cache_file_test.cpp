/*
 * Checks how the design cache works with a file on disk that holds twelve large designs. The
 * fixture saves an empty cache to find out where the file goes, then writes its own text there
 * from the list `designs`, which the tests also use as the expected content. A load takes the
 * header lines, and a design's pieces are fetched from the file once the design is used, edited or
 * saved. The tests follow that split: what a load leaves unread, how a save carries unread designs
 * over, and what happens when the file changes between the load and the fetch.
 */
#include "tests/house/house_design_cache_fixture.h"

#include "net/account_session.h"
#include "testkit/file_bytes.h"
#include "testkit/house_design_cache_writer.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace {

namespace fs = std::filesystem;

// A character's cache file of large designs, as a player near the cache's limit has one.
class HouseDesignFile : public HouseDesigns {
  protected:
    static constexpr uint32_t Count = 12;

    // The session names are set before the save because the file's folder depends on them. The
    // search below then finds the file without having to know how that folder is named.
    void SetUp() override {
        HouseDesigns::SetUp();
        std::strcpy(TheAccountSession().AccountName, "acct");
        std::strcpy(TheAccountSession().ShardName, "Shard");
        std::strcpy(TheAccountSession().CharacterName, "Builder");
        for (uint32_t i = 0; i < Count; ++i) {
            const uint32_t serial = 0x40000001 + i;
            Place(serial);
            // The position repeats the one Place gives the house: serial 0x40000001 is 1073741825,
            // so both come to x 105. With another x the cache would not find the design for its
            // house.
            designs.push_back(testkit::LargeCachedDesign(serial, 100 + static_cast<int32_t>(serial % 10), 100,
                                                         5, 20000 + 1000 * i));
        }
        // Saving the empty cache puts its file where the program keeps it.
        HouseDesignCache::Save();
        for (const auto& entry : fs::recursive_directory_iterator(temp.Path())) {
            if (entry.path().filename() == "Multicache.dat") {
                path = entry.path();
            }
        }
        ASSERT_FALSE(path.empty());
        testkit::WriteText(path, testkit::HouseDesignCacheText(designs));
    }

    // Where design `index`'s header line begins in the file.
    size_t HeaderOffset(size_t index) const {
        // The text of all designs before this one is as long as this one's offset. For index 0
        // that is the version line alone.
        return testkit::HouseDesignCacheText(
                   {designs.begin(), designs.begin() + static_cast<ptrdiff_t>(index)})
            .size();
    }
    // Where the piece line `piece` of design `index` begins.
    size_t PieceOffset(size_t index, size_t piece) const {
        const std::string text = testkit::HouseDesignCacheText({designs[index]});
        // The first line end closes the version line and the second the header, so `at` starts at
        // piece 0. The loop then moves on by one line for each piece.
        size_t at = text.find('\n', text.find('\n') + 1) + 1;
        for (size_t line = 0; line < piece; ++line) {
            at = text.find('\n', at) + 1;
        }
        // HeaderOffset already counts the version line and the one-design text has it again, so it
        // is taken off once.
        return HeaderOffset(index) + at - std::string(" ver 5\n").size();
    }
    void Overwrite(size_t offset, const std::string& bytes) const {
        // Opening for reading and writing keeps the old content, where writing alone would empty
        // the file. The new bytes take the place of as many old ones, so offsets behind them still
        // hold.
        std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
        file.seekp(static_cast<std::streamoff>(offset));
        file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }

    static void ExpectPieces(const HouseDesign& design, const testkit::CachedDesign& saved) {
        EXPECT_EQ(design.serial, saved.serial);
        EXPECT_EQ(design.revision, saved.revision);
        // The sizes must agree before the loop indexes both lists. A failed ASSERT leaves this
        // helper but not the test that called it.
        ASSERT_EQ(design.components.size(), saved.pieces.size()) << std::hex << saved.serial;
        for (size_t i = 0; i < saved.pieces.size(); ++i) {
            const HouseDesignComponent& piece = design.components[i];
            const testkit::CachedDesignPiece& expected = saved.pieces[i];
            ASSERT_TRUE(piece.graphic == expected.graphic && piece.hue == expected.hue &&
                        piece.x == expected.x && piece.y == expected.y && piece.z == expected.z)
                << std::hex << saved.serial << " piece " << std::dec << i;
        }
    }

    std::vector<testkit::CachedDesign> designs;
    fs::path path;
};

TEST_F(HouseDesignFile, ALoadReadsTheHeadersOnlyAndADesignIsReadWhenItsHouseNeedsIt) {
    HouseDesignCache::Load();
    const std::vector<const HouseDesign*> loaded = HouseDesignCache::Designs();
    ASSERT_EQ(loaded.size(), Count);
    EXPECT_EQ(HouseDesignCache::WaitingCount(), Count);
    for (size_t i = 0; i < Count; ++i) {
        EXPECT_EQ(loaded[i]->serial, designs[i].serial);
        EXPECT_EQ(loaded[i]->x, designs[i].x);
        EXPECT_EQ(loaded[i]->useCount, 1);
        EXPECT_EQ(loaded[i]->components.capacity(), 0u) << "no room is taken for pieces not read";
    }

    const testkit::CachedDesign& wanted = designs[7];
    // This use reads the design's pieces, raises its count from 1 to 2 and moves it to the front.
    // The design loaded first is then at index 1, still without pieces.
    HouseDesignCache::ApplyToObject(wanted.serial);
    EXPECT_EQ(HouseDesignCache::WaitingCount(), Count - 1);
    const HouseDesign& read = *HouseDesignCache::Designs().front();
    ExpectPieces(read, wanted);
    EXPECT_EQ(read.useCount, 2);
    EXPECT_EQ(FindObjectBySerial(wanted.serial)->graphic, 1) << "the house took the design's own piece";
    EXPECT_EQ(HouseDesignCache::Designs()[1]->components.capacity(), 0u);
}

TEST_F(HouseDesignFile, APartlyReadCacheWritesEveryDesignBack) {
    HouseDesignCache::Load();
    HouseDesignCache::ApplyToObject(designs[3].serial);
    // An edit has to read the waiting pieces first, and it counts as a use that moves the design
    // to the front. The expected copy gets the same piece and a revision one higher.
    HouseDesignCache::AddComponent(designs[9].serial, {0x0104, 0, 2, 2, 7});
    designs[9].pieces.push_back({0x0104, 0, 2, 2, 7});
    ++designs[9].revision;
    HouseDesignCache::Save();

    HouseDesignCache::Clear();
    HouseDesignCache::Load();
    // Design 9 was touched last and design 3 before it; the untouched ones follow in file order.
    std::vector<uint32_t> order{designs[9].serial, designs[3].serial};
    for (const testkit::CachedDesign& design : designs) {
        if (design.serial != designs[3].serial && design.serial != designs[9].serial) {
            order.push_back(design.serial);
        }
    }
    ASSERT_EQ(Order(), order);
    EXPECT_EQ(HouseDesignCache::WaitingCount(), Count);
    // The counts are compared before the loop below, whose uses would raise them. A touched design
    // went from 1 to 2 and back to 1 with the save, an untouched one from 1 to 0.
    for (const HouseDesign* design : HouseDesignCache::Designs()) {
        const bool used = design->serial == designs[3].serial || design->serial == designs[9].serial;
        EXPECT_EQ(design->useCount, used ? 1 : 0) << std::hex << design->serial;
    }
    for (const testkit::CachedDesign& design : designs) {
        const HouseDesign* read = Used(design.serial);
        ASSERT_NE(read, nullptr) << std::hex << design.serial;
        ExpectPieces(*read, design);
    }
    EXPECT_EQ(HouseDesignCache::WaitingCount(), 0u);
}

TEST_F(HouseDesignFile, ADesignTheFileNoLongerHoldsIsDroppedWhenNeededOrSaved) {
    constexpr size_t Damaged = 8;
    // The overwrites leave the file's length alone, so designs 9 to 11 stay where their headers
    // were found and lostFrom is Count. A cut also takes what lies behind it.
    const struct {
        const char* what;
        std::function<void()> damage;
        // The designs from this one on are gone too.
        size_t lostFrom;
    } cases[] = {
        {"a piece line made text", [this] { Overwrite(PieceOffset(Damaged, 500), "x"); }, Count},
        {"an old version line among the pieces", [this] { Overwrite(PieceOffset(Damaged, 30), "ver 4\n"); },
         Count},
        {"a piece line blanked",
         [this] {
             const size_t offset = PieceOffset(Damaged, 2);
             // The length stops short of the line end, so the line stays a line, but one without
             // numbers.
             const size_t length = testkit::ReadText(path).find('\n', offset) - offset;
             Overwrite(offset, std::string(length, ' '));
         },
         Count},
        {"the file cut off among the pieces", [this] { fs::resize_file(path, PieceOffset(Damaged, 100)); },
         Damaged + 1},
        {"the file cut off before the design", [this] { fs::resize_file(path, HeaderOffset(Damaged)); },
         Damaged},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const bool foundBySave : {false, true}) {
            SCOPED_TRACE(foundBySave ? "found by a save" : "found by a use");
            // The file still has the damage of the round before, so each round writes it anew.
            testkit::WriteText(path, testkit::HouseDesignCacheText(designs));
            HouseDesignCache::Load();
            ASSERT_EQ(HouseDesignCache::Designs().size(), Count);
            c.damage();
            if (!foundBySave) {
                EXPECT_EQ(Used(designs[Damaged].serial), nullptr);
                // Only design 8 was asked for. Where a cut took designs 9 to 11 as well, that
                // shows when the save needs their pieces.
                EXPECT_EQ(HouseDesignCache::Designs().size(), Count - 1);
            }
            const std::string saved = HouseDesignCache::SaveText();
            HouseDesignCache::LoadText(saved);
            std::vector<uint32_t> kept;
            for (size_t i = 0; i < Count; ++i) {
                // With lostFrom 12, designs 0 to 7 and 9 to 11 remain; with 9 or 8, just 0 to 7.
                if (i != Damaged && i < c.lostFrom) {
                    kept.push_back(designs[i].serial);
                }
            }
            EXPECT_EQ(Order(), kept);
            const HouseDesign* first = Used(designs[0].serial);
            ASSERT_NE(first, nullptr);
            ExpectPieces(*first, designs[0]);
        }
    }
}

} // namespace
