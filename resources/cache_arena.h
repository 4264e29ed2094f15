#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>

// A fixed-size arena of cached records kept inside one buffer (the cache file): a header of six
// list ends, a directory of entries, then the data area. Every entry is in exactly one of three
// lists: used (most recently used first), free (by ascending data offset, neighbours merged) or
// spare (describing nothing). Records are found by (file id, first record id).
class CacheArena {
  public:
    struct Entry {
        int32_t size, fileId, dataOffset, next, previous, firstId;
    };
    struct Header {
        int32_t usedHead, usedTail, freeHead, freeTail, spareHead, spareTail;
    };
    static constexpr int32_t HeaderSize = 24;
    static constexpr int32_t EntrySize = 24;

    // bytes holds the whole arena of size bytes with room for entryCount directory entries.
    CacheArena(uint8_t* bytes, size_t size, int32_t entryCount);

    // Writes the empty arena: one free block over the whole data area, every other entry spare.
    void Format();

    // A new used entry of size bytes at the head of the used list, evicting the least recently
    // used records while nothing fits; -1 when size can never fit. When nothing is left to evict
    // the program ends with the "Caching Error" box.
    int32_t Allocate(int32_t fileId, int32_t firstId, int32_t size);
    // Gives an entry's space back to the free list; the result is the free entry now holding it.
    int32_t Release(int32_t entry);
    void Touch(int32_t entry);

    // The cached block of (file id, first id), made most recently used; null when not cached.
    uint8_t* Find(int32_t fileId, int32_t firstId);
    // A new block of size bytes indexed under (file id, first id); null when it cannot fit.
    uint8_t* Store(int32_t fileId, int32_t firstId, int32_t size);
    void Drop(int32_t fileId, int32_t firstId);

    Entry ReadEntry(int32_t entry) const;
    Header ReadHeader() const;
    int32_t DataStart() const { return dataStart_; }
    int32_t DataLength() const { return dataLength_; }
    int32_t EntryCount() const { return entryCount_; }
    size_t CachedCount() const { return index_.size(); }

  private:
    enum Field { SizeField, FileIdField, DataOffsetField, NextField, PreviousField, FirstIdField };
    enum List { UsedList = 0, FreeList = 2, SpareList = 4 };

    int32_t Get(int32_t entry, Field field) const;
    void Set(int32_t entry, Field field, int32_t value);
    int32_t Head(List list) const;
    int32_t Tail(List list) const;
    void SetHead(List list, int32_t entry);
    void SetTail(List list, int32_t entry);
    void Unlink(List list, int32_t entry);
    void PushFront(List list, int32_t entry);
    void InsertBefore(List list, int32_t entry, int32_t before);
    int32_t FirstFit(int32_t size) const;
    int32_t EvictLeastRecent();
    static uint64_t Key(int32_t fileId, int32_t firstId);

    uint8_t* bytes_;
    int32_t entryCount_;
    int32_t dataStart_;
    int32_t dataLength_;
    std::unordered_map<uint64_t, int32_t> index_;
};
