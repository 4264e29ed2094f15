/*
 * Turns the text of a rule file into catalogue entries. HouseRuleList::Parse cuts the text into
 * lines and makes an entry of the list's kind for each; the entry lays out pointers to its own
 * fields in column order, and ReadInto fills them with the numbers ReadRuleColumns finds. The
 * order of those pointers is therefore the file format.
 */
#include "house/house_rules.h"

#include "resources/data_file.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace {

constexpr size_t MaxLineCharacters = 254;
constexpr int HeaderLines = 2;
// Rule files are short lists; anything larger is no rule file.
constexpr uint64_t MaxRuleFileBytes = 4 * 1024 * 1024;

template <size_t N>
void AppendSlots(std::vector<int32_t*>& targets, std::array<int32_t, N>& slots, size_t from, size_t count) {
    for (size_t slot = from; slot < from + count; ++slot) {
        targets.push_back(&slots[slot]);
    }
}

// Takes the columns in order into the targets; true when at least `needed` were read.
bool ReadInto(std::string_view line, const std::vector<int32_t*>& targets, size_t needed) {
    // Asking for no more columns than there are targets keeps the index below in range. Targets
    // without a column keep their 0.
    const std::vector<int32_t> columns = ReadRuleColumns(line, targets.size());
    for (size_t index = 0; index < columns.size(); ++index) {
        *targets[index] = columns[index];
    }
    return columns.size() >= needed;
}

// Gives null for a value outside the enum, and Parse then adds nothing.
std::unique_ptr<HouseRuleEntry> NewEntry(HouseRuleKind kind) {
    switch (kind) {
    case HouseRuleKind::Walls:
        return std::make_unique<WallRule>();
    case HouseRuleKind::Floors:
        return std::make_unique<FloorRule>();
    case HouseRuleKind::Doors:
        return std::make_unique<DoorRule>();
    case HouseRuleKind::Stairs:
        return std::make_unique<StairRule>();
    case HouseRuleKind::Misc:
        return std::make_unique<MiscRule>();
    case HouseRuleKind::Teleporters:
        return std::make_unique<TeleporterRule>();
    case HouseRuleKind::Roof:
        return std::make_unique<RoofRule>();
    }
    return nullptr;
}

} // namespace

std::vector<int32_t> ReadRuleColumns(std::string_view line, size_t most) {
    std::vector<int32_t> columns;
    size_t at = 0;
    while (columns.size() < most) {
        while (at < line.size() && std::isspace(static_cast<unsigned char>(line[at])) != 0) {
            ++at;
        }
        // from_chars takes a minus sign but no plus, so a plus is stepped over by hand.
        size_t digits = at;
        if (digits < line.size() && line[digits] == '+') {
            ++digits;
        }
        int32_t value = 0;
        const auto [end, error] = std::from_chars(line.data() + digits, line.data() + line.size(), value);
        // The error is tested first, so line[digits] is read only after a number was found there.
        // The second test refuses "+-5". Text such as "12abc 7" yields 12 and then stops.
        if (error != std::errc{} || (digits > at && line[digits] == '-')) {
            break;
        }
        columns.push_back(value);
        at = static_cast<size_t>(end - line.data());
    }
    return columns;
}

// Three leading columns, 8 graphics and 6 alternates make the 17 required; the feature mask may be
// missing, as in the other kinds.
bool WallRule::Parse(std::string_view line) {
    std::vector<int32_t*> targets{&category, &id, &tooltip};
    AppendSlots(targets, graphics, 0, 8);
    AppendSlots(targets, alternates, 0, 6);
    targets.push_back(&featureMask);
    return ReadInto(line, targets, 17);
}

bool FloorRule::Parse(std::string_view line) {
    std::vector<int32_t*> targets{&id};
    AppendSlots(targets, graphics, 0, 16);
    targets.push_back(&featureMask);
    return ReadInto(line, targets, 17);
}

bool DoorRule::Parse(std::string_view line) {
    std::vector<int32_t*> targets{&id};
    AppendSlots(targets, graphics, 0, 8);
    targets.push_back(&featureMask);
    return ReadInto(line, targets, 9);
}

// The second column is the block piece and goes to slot 8, behind the eight graphics in slots 0 to
// 7. With the id and four multis that makes 14.
bool StairRule::Parse(std::string_view line) {
    std::vector<int32_t*> targets{&id, &graphics[StairBlockSlot]};
    AppendSlots(targets, graphics, 0, 8);
    AppendSlots(targets, stairMultis, 0, 4);
    targets.push_back(&featureMask);
    return ReadInto(line, targets, 14);
}

bool MiscRule::Parse(std::string_view line) {
    std::vector<int32_t*> targets{&category, &id, &tooltip};
    AppendSlots(targets, graphics, 0, 8);
    targets.push_back(&featureMask);
    return ReadInto(line, targets, 11);
}

// Of the 20 columns 18 are enough; whatever is not read stays 0.
bool RoofRule::Parse(std::string_view line) {
    std::vector<int32_t*> targets{&category, &id, &tooltip};
    AppendSlots(targets, graphics, 0, 16);
    targets.push_back(&featureMask);
    return ReadInto(line, targets, 18);
}

HouseRuleList::HouseRuleList(const char* fileName, HouseRuleKind kind) : kind_(kind) {
    std::vector<uint8_t> bytes;
    if (DataFile::ReadWhole(fileName, bytes, MaxRuleFileBytes) == 0) {
        return;
    }
    // The entries keep numbers, not text, so bytes may go when the constructor ends.
    Parse(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

HouseRuleList HouseRuleList::FromText(std::string_view text, HouseRuleKind kind) {
    HouseRuleList list;
    // The kind must be set before Parse, which picks the entry type by it.
    list.kind_ = kind;
    list.Parse(text);
    return list;
}

void HouseRuleList::Parse(std::string_view text) {
    int lineNumber = 0;
    size_t at = 0;
    while (at < text.size()) {
        // Lines are read 254 characters at a time, the line end counted among them: a longer line
        // goes on as the next one.
        const size_t lineEnd = text.find('\n', at);
        // A last line without a line end takes the rest of the text. The length is at least 1, so
        // the loop always moves on.
        const size_t withEnd = lineEnd == std::string_view::npos ? text.size() - at : lineEnd - at + 1;
        // A line of 300 characters and its end is read as 254 and then 47.
        const std::string_view line = text.substr(at, std::min(withEnd, MaxLineCharacters));
        at += line.size();
        // Pieces are counted, not real lines, so a header line that is cut in two uses up both
        // header places.
        if (++lineNumber <= HeaderLines) {
            continue;
        }
        std::unique_ptr<HouseRuleEntry> entry = NewEntry(kind_);
        if (entry != nullptr && entry->Parse(line)) {
            entries_.push_back(std::move(entry));
        }
    }
}

const char* HouseRuleFileName(HouseRuleKind kind) {
    switch (kind) {
    case HouseRuleKind::Walls:
        return "walls.txt";
    case HouseRuleKind::Floors:
        return "floors.txt";
    case HouseRuleKind::Doors:
        return "doors.txt";
    case HouseRuleKind::Stairs:
        return "stairs.txt";
    case HouseRuleKind::Misc:
        return "misc.txt";
    case HouseRuleKind::Teleporters:
        return "teleprts.txt";
    case HouseRuleKind::Roof:
        return "roof.txt";
    }
    return "";
}
