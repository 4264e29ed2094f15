#pragma once

#include "world/multi_records.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class HouseDesign;

// The house designs the server has sent, kept so that a house whose revision is known need not be
// asked for again: in memory up to the "HouseCacheSize" option, most recently used first, and from
// one run to the next in the character's "Multicache.dat". A design is only used for a house that
// still stands where the design was recorded. Loading the file reads only the designs' headers; a
// design's pieces are read from the file when its house first needs them, so that entering the world
// never waits for every design of a large cache to be built.
class HouseDesignCache {
  public:
    // Files larger than this are no cache the program wrote.
    static constexpr uint64_t MaxFileBytes = 64ULL * 1024 * 1024;
    // A design holds at most what a design packet can carry, and its own piece.
    static constexpr int64_t MaxComponents = 65536;
    static constexpr int32_t MaxUseCount = 50;

    // Evicts designs while the cache holds more than its limit; a limit below 1 becomes 1.
    static void ApplySizeLimit();

    // What the cache holds for a house standing where its design was recorded; finding it counts as
    // a use and moves it to the front. A design whose pieces can no longer be read from the file is
    // dropped and not found.
    struct Entry {
        uint32_t key = 0;
        uint32_t revision = 0;
    };
    static std::optional<Entry> Find(uint32_t houseSerial);
    // Drops the design of the house that Find would give.
    static void Remove(uint32_t houseSerial);
    // Drops one design: the least used one outside the most recent tenth.
    static void EvictOne();
    // Takes the design, at the front (atFront non-zero) or the back, then applies the limit.
    static void Add(std::unique_ptr<HouseDesign> design, int32_t atFront);
    // The cached design replaces the components of the house object with that serial.
    static void ApplyToObject(uint32_t houseSerial);
    // Local edits of the designed house; each raises the design's revision.
    static void AddComponent(uint32_t houseSerial, const HouseDesignComponent& component);
    static void RemoveComponent(uint32_t houseSerial, const HouseDesignComponent& component);

    // The character's file, read when its window layout is loaded and written when it is saved. The
    // file read stays open until the next load, for the designs that wait in it.
    static void Load();
    static void Save();
    // The file's text; each save lowers every use count by 1. A design still waiting in the file is
    // written back as it stands there, or dropped when the file no longer holds it.
    static std::string SaveText();
    static void LoadText(std::string_view text);

    // Front first; a design waiting in the file has no pieces yet.
    static std::vector<const HouseDesign*> Designs();
    // How many designs still wait in the file for their pieces to be read.
    static size_t WaitingCount();
    static void Clear();
};
