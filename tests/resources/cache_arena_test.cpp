/*
 * Exercises an arena that keeps its header, entry table and data blocks inside one caller-supplied
 * byte buffer. Entries are linked by index into used, free and spare lists, so the tests follow
 * those links through ReadHeader and ReadEntry instead of relying on return values alone. Small
 * hand-worked layouts pin down splitting, exact fits, merging and eviction, and a long random run
 * then looks for states nobody thought of. Most tests finish with the same consistency check,
 * which rebuilds the block map from the raw entries.
 */
#include "resources/cache_arena.h"

#include <gtest/gtest.h>
#include <map>
#include <random>
#include <vector>

namespace {

constexpr int32_t Entries = 16;
constexpr size_t ArenaBytes = CacheArena::HeaderSize + Entries * CacheArena::EntrySize + 1000;

class CacheArenaTest : public testing::Test {
  protected:
    // Format must run before any list is read, because it writes the header and entries that Walk
    // follows. Each test thus starts with entry 0 as the one free block and entry 1 at the head of
    // the spare list.
    CacheArenaTest() : bytes(ArenaBytes), arena(bytes.data(), bytes.size(), Entries) { arena.Format(); }

    std::vector<int32_t> Walk(int32_t head) const {
        std::vector<int32_t> entries;
        // A negative index ends a list. The size test stops a list that loops back on itself after
        // 17 entries, one more than exist, so the count in ExpectConsistent fails instead of the
        // test hanging.
        for (int32_t entry = head; entry >= 0 && entries.size() <= Entries;
             entry = arena.ReadEntry(entry).next) {
            entries.push_back(entry);
        }
        return entries;
    }

    // Every byte of the data area belongs to exactly one used or free block; the free list is in
    // address order with no two touching blocks; every entry is on exactly one list.
    void ExpectConsistent() const {
        const CacheArena::Header header = arena.ReadHeader();
        const std::vector<int32_t> used = Walk(header.usedHead);
        const std::vector<int32_t> free = Walk(header.freeHead);
        const std::vector<int32_t> spare = Walk(header.spareHead);
        EXPECT_EQ(used.size() + free.size() + spare.size(), static_cast<size_t>(Entries));
        // The map sorts used and free blocks together by offset, whatever order their lists hold
        // them in.
        std::map<int32_t, int32_t> blocks;
        for (const int32_t entry : used) {
            blocks[arena.ReadEntry(entry).dataOffset] = arena.ReadEntry(entry).size;
        }
        int32_t lastEnd = -1;
        for (const int32_t entry : free) {
            const CacheArena::Entry block = arena.ReadEntry(entry);
            // Strictly greater matters: after a block at 100 of size 50, a free block at 150
            // touches it and should have been merged, while one at 160 has a used block between
            // them.
            EXPECT_GT(block.dataOffset, lastEnd) << "free blocks out of order or touching";
            lastEnd = block.dataOffset + block.size;
            blocks[block.dataOffset] = block.size;
        }
        // Each block must start where the one before it ended, so a gap or an overlap shows up as
        // a wrong offset, and the last block must end with the data area.
        int32_t position = arena.DataStart();
        for (const auto& [offset, size] : blocks) {
            EXPECT_EQ(offset, position);
            position = offset + size;
        }
        EXPECT_EQ(position, arena.DataStart() + arena.DataLength());
    }

    // Members are initialised in declaration order, so bytes has to stay above arena, which takes
    // its pointer and size.
    std::vector<uint8_t> bytes;
    CacheArena arena;
};

TEST_F(CacheArenaTest, TheFirstAllocationTakesTheEndOfTheDataAreaWithTheSpareHead) {
    const int32_t entry = arena.Allocate(4, 7, 100);
    EXPECT_EQ(entry, 1);
    const CacheArena::Entry block = arena.ReadEntry(entry);
    EXPECT_EQ(block.dataOffset, arena.DataStart() + arena.DataLength() - 100);
    EXPECT_EQ(block.fileId, 4);
    EXPECT_EQ(block.firstId, 7);
    EXPECT_EQ(arena.ReadEntry(0).size, arena.DataLength() - 100);
    EXPECT_EQ(arena.ReadHeader().usedHead, 1);
    EXPECT_EQ(arena.ReadHeader().spareHead, 2);
    ExpectConsistent();
}

TEST_F(CacheArenaTest, AnExactFitTakesTheFreeBlocksOwnEntry) {
    // This leaves exactly 300 bytes in entry 0, so the next allocation uses up the free block and
    // needs no spare entry.
    const int32_t first = arena.Allocate(1, 0, arena.DataLength() - 300);
    const CacheArena::Header before = arena.ReadHeader();
    const int32_t exact = arena.Allocate(1, 1, 300);
    EXPECT_EQ(exact, 0);
    EXPECT_EQ(arena.ReadHeader().spareHead, before.spareHead);
    EXPECT_EQ(arena.ReadHeader().freeHead, -1);
    // The newest allocation stands at the head of the used list.
    EXPECT_EQ(Walk(arena.ReadHeader().usedHead), (std::vector<int32_t>{exact, first}));
    ExpectConsistent();
}

TEST_F(CacheArenaTest, ReleasingBetweenTwoTouchingFreeBlocksMergesAllThree) {
    // Blocks are cut from the end: a is last, b before it, c before b.
    ASSERT_NE(arena.Store(1, 0, 100), nullptr);
    ASSERT_NE(arena.Store(1, 1, 100), nullptr);
    ASSERT_NE(arena.Store(1, 2, 100), nullptr);
    // With 1000 data bytes, a lies at 900, b at 800 and c at 700, counted from the data start.
    // Dropping c joins it to the free space below, and dropping a leaves a second free block above
    // b.
    arena.Drop(1, 2);
    arena.Drop(1, 0);
    ASSERT_EQ(Walk(arena.ReadHeader().freeHead).size(), 2u);
    const size_t spareBefore = Walk(arena.ReadHeader().spareHead).size();
    arena.Drop(1, 1);
    const std::vector<int32_t> free = Walk(arena.ReadHeader().freeHead);
    ASSERT_EQ(free.size(), 1u);
    EXPECT_EQ(arena.ReadEntry(free[0]).size, arena.DataLength());
    // Three blocks become one, so two entries are left over: b's own and that of one free
    // neighbour.
    EXPECT_EQ(Walk(arena.ReadHeader().spareHead).size(), spareBefore + 2);
    ExpectConsistent();
}

TEST_F(CacheArenaTest, TheLeastRecentlyUsedRecordIsEvictedWhenNothingFits) {
    ASSERT_NE(arena.Store(1, 10, 400), nullptr);
    ASSERT_NE(arena.Store(1, 11, 400), nullptr);
    ASSERT_NE(arena.Find(1, 10), nullptr) << "record 10 becomes the most recently used";
    // Two records of 400 leave too little room for a third, so one must go. Without the Find
    // above, that would be record 10, the older one.
    ASSERT_NE(arena.Store(1, 12, 400), nullptr);
    EXPECT_EQ(arena.Find(1, 11), nullptr) << "record 11 was the least recently used";
    EXPECT_NE(arena.Find(1, 10), nullptr);
    ExpectConsistent();
}

TEST_F(CacheArenaTest, ASizeThatCanNeverFitEvictsNothing) {
    ASSERT_NE(arena.Store(1, 1, 10), nullptr);
    EXPECT_EQ(arena.Allocate(2, 0, arena.DataLength() + 1), -1);
    EXPECT_EQ(arena.Allocate(2, 0, 0), -1);
    EXPECT_EQ(arena.Allocate(2, 0, -5), -1);
    EXPECT_NE(arena.Find(1, 1), nullptr);
}

TEST_F(CacheArenaTest, RandomWorkKeepsTheArenaConsistent) {
    // The fixed seed gives the same engine output in each run, so a failure can be repeated.
    std::mt19937 random(12345);
    for (int step = 0; step < 2000; ++step) {
        const int32_t id = static_cast<int32_t>(random() % 40);
        switch (random() % 3) {
        case 0:
            // 3 files times 40 ids make 120 possible keys for 16 entries, and sizes up to 300 fill
            // the data area quickly, so stores often have to evict or meet a key that is already
            // present.
            arena.Store(static_cast<int32_t>(random() % 3), id, static_cast<int32_t>(1 + random() % 300));
            break;
        case 1:
            arena.Find(static_cast<int32_t>(random() % 3), id);
            break;
        default:
            arena.Drop(static_cast<int32_t>(random() % 3), id);
            break;
        }
        if (step % 100 == 0) {
            ExpectConsistent();
        }
    }
    // The last check inside the loop comes at step 1900; this one covers the steps after it.
    ExpectConsistent();
}

} // namespace
