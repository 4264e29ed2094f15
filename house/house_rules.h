#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

// The pieces a house owner may build with, as seven text files list them. The kind number is also
// what the pick tool reports.
enum class HouseRuleKind : int32_t {
    Walls = 1,
    Floors = 2,
    Doors = 3,
    Stairs = 4,
    Misc = 5,
    Teleporters = 6,
    Roof = 7,
};

// One line of a rule file: a page of the catalogue. Every field is 0 until parsed.
struct HouseRuleEntry {
    static constexpr size_t GraphicSlots = 16;
    // Where a stair entry keeps its block piece.
    static constexpr size_t StairBlockSlot = 8;

    virtual ~HouseRuleEntry() = default;
    // Reads the line's columns; false when too few were read.
    virtual bool Parse(std::string_view line) = 0;

    int32_t id = 0;
    std::array<int32_t, GraphicSlots> graphics{};
    int32_t featureMask = 0;
    int32_t category = 0;
    int32_t tooltip = 0;
    std::array<int32_t, 6> alternates{};
    std::array<int32_t, 4> stairMultis{};
};

struct WallRule : HouseRuleEntry {
    bool Parse(std::string_view line) override;
};
struct FloorRule : HouseRuleEntry {
    bool Parse(std::string_view line) override;
};
struct DoorRule : HouseRuleEntry {
    bool Parse(std::string_view line) override;
};
struct StairRule : HouseRuleEntry {
    bool Parse(std::string_view line) override;
};
struct MiscRule : HouseRuleEntry {
    bool Parse(std::string_view line) override;
};
// Teleporter lines have the shape of floor lines.
struct TeleporterRule : FloorRule {};
struct RoofRule : HouseRuleEntry {
    bool Parse(std::string_view line) override;
};

// The signed decimal columns at the start of a line, separated by white space, at most `most` of
// them; reading stops at the first text that is no number (or no number that fits).
std::vector<int32_t> ReadRuleColumns(std::string_view line, size_t most);

// The entries of one rule file in file order; empty when the file can't be opened. The first two
// lines are a header; a line that parses too few columns is dropped.
class HouseRuleList {
  public:
    HouseRuleList() = default;
    HouseRuleList(const char* fileName, HouseRuleKind kind);
    // The entries of a rule file's text.
    static HouseRuleList FromText(std::string_view text, HouseRuleKind kind);

    HouseRuleKind Kind() const { return kind_; }
    const std::vector<std::unique_ptr<HouseRuleEntry>>& Entries() const { return entries_; }

  private:
    void Parse(std::string_view text);

    HouseRuleKind kind_ = HouseRuleKind::Walls;
    std::vector<std::unique_ptr<HouseRuleEntry>> entries_;
};

// The file each kind is read from.
const char* HouseRuleFileName(HouseRuleKind kind);
