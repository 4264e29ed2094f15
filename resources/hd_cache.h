#pragma once

#include "resources/cache_arena.h"

#include <cstdint>
#include <string>

// Opens the files of the data-file table at start-up and keeps the records read from files that
// exist only in the CD folder in a cache file on the hard disk ("cache0.qx", or "cache1.qx" and on
// when something else stands under that name), created afresh in this user's private cache folder at
// every start and deleted at exit. Without any, the program runs without the cache.
class CDHDCache {
  public:
    static constexpr int32_t CacheMegabytes = 25;
    static constexpr int32_t EntryCount = CacheMegabytes * 4000;
    static constexpr size_t FileSize = static_cast<size_t>(CacheMegabytes) * 1000000;

    static void Reset();
    static void Init();
    static void Shutdown();

    static int32_t Allocate(int32_t fileId, int32_t firstId, int32_t size);
    static int32_t Release(int32_t entry);
    static void Touch(int32_t entry);
    // The cached copy of a variable-length record, copied in from the CD on first use.
    static const uint8_t* LoadRecord(int32_t fileId, int32_t recordId, int32_t offset, int32_t length);
    // The address of a fixed-size record, its block copied in from the CD on first use.
    static const uint8_t* LoadBlock(int32_t fileId, int32_t recordId);
    static void DropRecord(int32_t fileId, int32_t recordId);

    // The cache file in use, or the first name while none is.
    static const std::string& CacheFilePath();
    // The arena while the cache is open, for inspection; null when it runs without one.
    static CacheArena* Arena();
};
