/*
 * Manages cached blocks inside a caller's buffer, with all list ends, links and sizes stored in
 * the buffer as little-endian numbers; only the lookup index lives outside it. Store drops an old
 * record, lets Allocate carve or evict space, and indexes the result, while Find looks a record up
 * and moves it to the front of the used list. Space given up by Drop or by eviction passes through
 * Release, which merges it with its free neighbours. Format must run on a new buffer before
 * anything else, since the constructor writes nothing to it.
 */
#include "resources/cache_arena.h"

#include "core/little_endian.h"
#include "core/message_box.h"

// The data area follows the directory: 100 entries put its start at 24 + 100 * 24 = 2424, and a
// size of 10000 leaves 7576 bytes. dataStart_ must stay declared before dataLength_, whose
// initialiser reads it.
CacheArena::CacheArena(uint8_t* bytes, size_t size, int32_t entryCount)
    : bytes_(bytes), entryCount_(entryCount), dataStart_(HeaderSize + entryCount * EntrySize),
      dataLength_(static_cast<int32_t>(size) - dataStart_) {}

void CacheArena::Format() {
    index_.clear();
    SetHead(UsedList, -1);
    SetTail(UsedList, -1);
    // Entry 0 becomes the single free block, so the arena needs at least one entry. The rest are
    // chained as spares in ascending order.
    SetHead(FreeList, 0);
    SetTail(FreeList, 0);
    SetHead(SpareList, entryCount_ > 1 ? 1 : -1);
    SetTail(SpareList, entryCount_ > 1 ? entryCount_ - 1 : -1);
    Set(0, SizeField, dataLength_);
    Set(0, FileIdField, -1);
    Set(0, DataOffsetField, dataStart_);
    Set(0, NextField, -1);
    Set(0, PreviousField, -1);
    Set(0, FirstIdField, -1);
    for (int32_t entry = 1; entry < entryCount_; ++entry) {
        Set(entry, SizeField, 0);
        Set(entry, FileIdField, -1);
        Set(entry, DataOffsetField, 0);
        Set(entry, NextField, entry + 1 < entryCount_ ? entry + 1 : -1);
        Set(entry, PreviousField, entry > 1 ? entry - 1 : -1);
        Set(entry, FirstIdField, -1);
    }
}

int32_t CacheArena::Allocate(int32_t fileId, int32_t firstId, int32_t size) {
    // A size from a damaged index must not empty the whole cache before failing anyway.
    if (size <= 0 || size > dataLength_) {
        return -1;
    }
    for (;;) {
        int32_t candidate = FirstFit(size);
        // Every other free block was already too small, so only the block that eviction has just
        // freed or enlarged needs testing. This repeats until that block is large enough.
        while (candidate < 0 || Get(candidate, SizeField) < size) {
            candidate = EvictLeastRecent();
        }
        int32_t entry = candidate;
        if (Get(candidate, SizeField) == size) {
            Unlink(FreeList, candidate);
        } else {
            entry = Head(SpareList);
            if (entry < 0) {
                // Splitting needs a spare entry: free one by evicting, then search again.
                EvictLeastRecent();
                // The eviction may have merged or enlarged free blocks, so the candidate is no
                // longer reliable and the search starts over.
                continue;
            }
            Unlink(SpareList, entry);
            const int32_t remaining = Get(candidate, SizeField) - size;
            // The new block is cut from the end of the free one, which keeps its offset and so its
            // place in the sorted list. Taking 120 bytes from a free block at 1000 of size 500
            // leaves 380 there and puts the new block at 1380.
            Set(entry, DataOffsetField, Get(candidate, DataOffsetField) + remaining);
            Set(entry, SizeField, size);
            Set(candidate, SizeField, remaining);
        }
        PushFront(UsedList, entry);
        Set(entry, FileIdField, fileId);
        Set(entry, FirstIdField, firstId);
        return entry;
    }
}

// The entry must already be off the used list, because its links are overwritten here. Callers
// must go on with the returned entry, as the one passed in may have become spare.
int32_t CacheArena::Release(int32_t entry) {
    const int32_t offset = Get(entry, DataOffsetField);
    int32_t next = Head(FreeList);
    while (next >= 0 && Get(next, DataOffsetField) <= offset) {
        next = Get(next, NextField);
    }
    const int32_t previous = next >= 0 ? Get(next, PreviousField) : Tail(FreeList);
    if (previous >= 0 && Get(previous, DataOffsetField) + Get(previous, SizeField) == offset) {
        Set(previous, SizeField, Get(previous, SizeField) + Get(entry, SizeField));
        PushFront(SpareList, entry);
        // The block may close the gap between two free ones. With free blocks at 100 and 200, both
        // 50 long, releasing 150 to 199 leaves one block at 100 of size 150 and two more spare
        // entries.
        if (next >= 0 &&
            Get(previous, DataOffsetField) + Get(previous, SizeField) == Get(next, DataOffsetField)) {
            Set(previous, SizeField, Get(previous, SizeField) + Get(next, SizeField));
            Unlink(FreeList, next);
            PushFront(SpareList, next);
        }
        return previous;
    }
    if (next >= 0 && offset + Get(entry, SizeField) == Get(next, DataOffsetField)) {
        // The following block grows downwards over the released space. It still lies after the
        // previous free block, so the list order holds.
        Set(next, DataOffsetField, offset);
        Set(next, SizeField, Get(next, SizeField) + Get(entry, SizeField));
        PushFront(SpareList, entry);
        return next;
    }
    InsertBefore(FreeList, entry, next);
    return entry;
}

void CacheArena::Touch(int32_t entry) {
    if (Head(UsedList) == entry) {
        return;
    }
    Unlink(UsedList, entry);
    PushFront(UsedList, entry);
}

// The pointer leads into the arena and holds only while the record stays cached; a later Store may
// evict it and reuse its bytes.
uint8_t* CacheArena::Find(int32_t fileId, int32_t firstId) {
    const auto found = index_.find(Key(fileId, firstId));
    if (found == index_.end()) {
        return nullptr;
    }
    Touch(found->second);
    return bytes_ + Get(found->second, DataOffsetField);
}

uint8_t* CacheArena::Store(int32_t fileId, int32_t firstId, int32_t size) {
    // Dropping first keeps one entry per key. The old record is therefore gone even when the new
    // size cannot fit.
    Drop(fileId, firstId);
    const int32_t entry = Allocate(fileId, firstId, size);
    if (entry < 0) {
        return nullptr;
    }
    index_[Key(fileId, firstId)] = entry;
    // The block's bytes are not initialised here; the caller fills them.
    return bytes_ + Get(entry, DataOffsetField);
}

void CacheArena::Drop(int32_t fileId, int32_t firstId) {
    const auto found = index_.find(Key(fileId, firstId));
    if (found == index_.end()) {
        return;
    }
    const int32_t entry = found->second;
    index_.erase(found);
    Unlink(UsedList, entry);
    Release(entry);
}

CacheArena::Entry CacheArena::ReadEntry(int32_t entry) const {
    return {Get(entry, SizeField), Get(entry, FileIdField),   Get(entry, DataOffsetField),
            Get(entry, NextField), Get(entry, PreviousField), Get(entry, FirstIdField)};
}

CacheArena::Header CacheArena::ReadHeader() const {
    return {Head(UsedList), Tail(UsedList), Head(FreeList), Tail(FreeList), Head(SpareList), Tail(SpareList)};
}

int32_t CacheArena::Get(int32_t entry, Field field) const {
    // Entry 2's data offset, field 2, is at byte 24 + 2 * 24 + 2 * 4 = 80.
    return ReadI32Le(bytes_ + HeaderSize + entry * EntrySize + field * 4);
}

void CacheArena::Set(int32_t entry, Field field, int32_t value) {
    WriteI32Le(bytes_ + HeaderSize + entry * EntrySize + field * 4, value);
}

// A List value is the position of its head in the header, with the tail one place later: the free
// list has its head at byte 8 and its tail at byte 12.
int32_t CacheArena::Head(List list) const {
    return ReadI32Le(bytes_ + list * 4);
}
int32_t CacheArena::Tail(List list) const {
    return ReadI32Le(bytes_ + (list + 1) * 4);
}
void CacheArena::SetHead(List list, int32_t entry) {
    WriteI32Le(bytes_ + list * 4, entry);
}
void CacheArena::SetTail(List list, int32_t entry) {
    WriteI32Le(bytes_ + (list + 1) * 4, entry);
}

// The list must be the one holding the entry, because removing an end entry rewrites that list's
// head or tail.
void CacheArena::Unlink(List list, int32_t entry) {
    const int32_t previous = Get(entry, PreviousField);
    const int32_t next = Get(entry, NextField);
    if (previous >= 0) {
        Set(previous, NextField, next);
    } else {
        SetHead(list, next);
    }
    if (next >= 0) {
        Set(next, PreviousField, previous);
    } else {
        SetTail(list, previous);
    }
    Set(entry, NextField, -1);
    Set(entry, PreviousField, -1);
}

void CacheArena::PushFront(List list, int32_t entry) {
    const int32_t head = Head(list);
    Set(entry, NextField, head);
    Set(entry, PreviousField, -1);
    if (head >= 0) {
        Set(head, PreviousField, entry);
    } else {
        SetTail(list, entry);
    }
    SetHead(list, entry);
}

void CacheArena::InsertBefore(List list, int32_t entry, int32_t before) {
    // A before of -1 appends the entry at the tail.
    const int32_t previous = before >= 0 ? Get(before, PreviousField) : Tail(list);
    Set(entry, NextField, before);
    Set(entry, PreviousField, previous);
    if (before >= 0) {
        Set(before, PreviousField, entry);
    } else {
        SetTail(list, entry);
    }
    if (previous >= 0) {
        Set(previous, NextField, entry);
    } else {
        SetHead(list, entry);
    }
}

int32_t CacheArena::FirstFit(int32_t size) const {
    for (int32_t entry = Head(FreeList); entry >= 0; entry = Get(entry, NextField)) {
        if (Get(entry, SizeField) >= size) {
            return entry;
        }
    }
    return -1;
}

int32_t CacheArena::EvictLeastRecent() {
    const int32_t victim = Tail(UsedList);
    if (victim < 0) {
        ShowMessageBox(
            "Cache is entirely filled with versioned data.  Please increase your cache size, or buy an "
            "updated cd.",
            "Caching Error", true);
        return -1;
    }
    // The key is erased while the entry still holds its ids, so Find cannot return a block whose
    // space was given away.
    index_.erase(Key(Get(victim, FileIdField), Get(victim, FirstIdField)));
    Unlink(UsedList, victim);
    return Release(victim);
}

uint64_t CacheArena::Key(int32_t fileId, int32_t firstId) {
    // Going through uint32_t stops a negative first id from spreading its sign into the file id's
    // half. File 3 with first id 5 gives 0x0000000300000005.
    return (static_cast<uint64_t>(static_cast<uint32_t>(fileId)) << 32) | static_cast<uint32_t>(firstId);
}
