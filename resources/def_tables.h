#pragma once

#include "resources/body_conv.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// One replacement rule of a conversion table: the ids to pick from and a value that travels with
// them (a hue for "body.def" and "art.def").
struct DefEntry {
    std::vector<uint16_t> replacements;
    int32_t value = 0;
};

// A ".def" conversion table: an id maps to one of several replacement ids.
class DefTable {
  public:
    explicit DefTable(size_t initialBuckets = 100);
    virtual ~DefTable() = default;

    // Reads the file; false when it cannot be opened (the table stays empty).
    virtual bool Load(const std::string& path);
    virtual bool Contains(uint16_t id) const;
    virtual void Insert(uint16_t id, const DefEntry& entry);

    // Adds the definitions of a text; each id keeps its first definition.
    void LoadText(std::string_view text);
    // The id to use instead of id; the seed picks among several replacements, the same seed
    // always giving the same pick.
    uint16_t Lookup(uint16_t id, uint32_t seed) const;
    const DefEntry* Find(uint16_t id) const;
    size_t Size() const { return entries_.size(); }
    const std::string& FileName() const { return fileName_; }

  protected:
    std::unordered_map<uint16_t, DefEntry> entries_;
    std::string fileName_;
};

// "art.def": only art that the art file lacks is replaced.
class ArtDefTable : public DefTable {
  public:
    bool Load(const std::string& path) override;
    void Insert(uint16_t id, const DefEntry& entry) override;
};

// "sound.def": only sounds that the sound file lacks are replaced.
class SoundDefTable : public DefTable {
  public:
    void Insert(uint16_t id, const DefEntry& entry) override;
};

enum class DefTableSlot : int {
    Sound,
    Gump,
    Anim1,
    Anim2,
    Anim3,
    Anim4,
    Art,
    TextureError,
    Body,
    Corpse,
};

class DefTables {
  public:
    static constexpr int SlotCount = 10;

    // Creates and loads the ten tables from the install folder; true when all ten exist.
    static bool LoadAll();
    static void Destroy();
    // The table of a slot, or null before LoadAll.
    static DefTable* Get(DefTableSlot slot);
    static const char* FileName(DefTableSlot slot);
};
