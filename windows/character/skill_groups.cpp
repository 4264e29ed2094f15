/*
 * Keeps the assignment of skills to named groups in one context-wide state and moves it to and
 * from a small binary file. Load picks a file and gives its bytes to Parse, which replaces the
 * state as a whole or resets it. The editing methods change the state in place and then write all
 * of it out through Save and Serialize. A group's number is its position in the name table, so
 * adding and removing must keep every skill's number below the count.
 */
#include "windows/character/skill_groups.h"

#include "core/atomic_file.h"
#include "core/hook_tables.h"
#include "core/outside_files.h"
#include "settings/settings_paths.h"
#include "ui/gump_manager.h"

#include <algorithm>
#include <cstring>
#include <optional>

namespace {

constexpr std::string_view FirstGroupName = "Miscellaneous";
constexpr std::string_view NewGroupName = "New Group";
// No valid count is negative, so -1 in the first field can mark the form with two bytes per name
// character; the real count then follows it.
constexpr int32_t WideFormMarker = -1;

struct GroupState {
    std::array<int32_t, SkillGroups::SkillCount> groupOfSkill{};
    int32_t count = 1;
    std::array<std::array<char, SkillGroups::NameSize>, SkillGroups::MaxGroups> names{};

    // Every skill in the first group, the only one.
    void Reset();
};

GroupState& State() {
    return ContextObject<GroupState>();
}

// The slot is cleared and at most 16 bytes are copied, so a terminating zero remains: a name of 20
// characters keeps its first 16.
void SetName(std::array<char, SkillGroups::NameSize>& slot, std::string_view name) {
    slot.fill(0);
    std::memcpy(slot.data(), name.data(), std::min(name.size(), SkillGroups::NameSize - 1));
}

void ResetToFirstGroupOnly(GroupState& state) {
    state.count = 1;
    for (auto& name : state.names) {
        name.fill(0);
    }
    SetName(state.names[0], FirstGroupName);
}

// Reads little-endian fields from the front of the bytes; a read past the end marks the reader short.
class FieldReader {
  public:
    explicit FieldReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}
    int32_t ReadI32() {
        // The offset never passes the size, so the subtraction cannot wrap. A short read moves to
        // the end, which makes later field reads fail too.
        if (bytes_.size() - offset_ < 4) {
            short_ = true;
            offset_ = bytes_.size();
            return 0;
        }
        const uint32_t value = static_cast<uint32_t>(bytes_[offset_]) |
                               static_cast<uint32_t>(bytes_[offset_ + 1]) << 8 |
                               static_cast<uint32_t>(bytes_[offset_ + 2]) << 16 |
                               static_cast<uint32_t>(bytes_[offset_ + 3]) << 24;
        offset_ += 4;
        return static_cast<int32_t>(value);
    }
    std::span<const uint8_t> Take(size_t size) {
        if (bytes_.size() - offset_ < size) {
            short_ = true;
            offset_ = bytes_.size();
            return {};
        }
        const auto taken = bytes_.subspan(offset_, size);
        offset_ += size;
        return taken;
    }
    bool IsShort() const { return short_; }

  private:
    std::span<const uint8_t> bytes_;
    size_t offset_ = 0;
    bool short_ = false;
};

std::optional<std::string> CharacterFileName() {
    return PerCharacterFileName(SkillGroups::FileName);
}

void GroupState::Reset() {
    ResetToFirstGroupOnly(*this);
    groupOfSkill.fill(0);
}

} // namespace

void SkillGroups::Reset() {
    State().Reset();
}

bool SkillGroups::Parse(std::span<const uint8_t> bytes) {
    FieldReader reader(bytes);
    // Filled aside and assigned at the end, so the shared state never holds a half-read file.
    GroupState read;
    ResetToFirstGroupOnly(read);
    int32_t count = reader.ReadI32();
    const bool wide = count == WideFormMarker;
    if (wide) {
        count = reader.ReadI32();
    }
    if (reader.IsShort() || count < 1 || count > MaxGroups) {
        Reset();
        return false;
    }
    // Starts at 1 because the file holds no name for group 0.
    for (int32_t group = 1; group < count; ++group) {
        auto& name = read.names[static_cast<size_t>(group)];
        if (wide) {
            const auto units = reader.Take(NameSize * 2);
            // Only the low byte of each two-byte unit is kept. A short read returns an empty span
            // and the loop does not run.
            for (size_t unit = 0; unit + 1 < NameSize && unit * 2 < units.size(); ++unit) {
                name[unit] = static_cast<char>(units[unit * 2]);
            }
        } else {
            const auto chars = reader.Take(NameSize);
            std::memcpy(name.data(), chars.data(), std::min(chars.size(), NameSize - 1));
        }
        name[NameSize - 1] = 0;
    }
    for (int32_t& group : read.groupOfSkill) {
        group = reader.ReadI32();
        // One bad index sends that skill to group 0 and does not reject the file.
        if (group < 0 || group >= count) {
            group = 0;
        }
    }
    // The short mark stays set once raised, so this one check covers the names and the indexes.
    if (reader.IsShort()) {
        Reset();
        return false;
    }
    read.count = count;
    State() = read;
    return true;
}

std::string SkillGroups::Serialize() {
    const GroupState& state = State();
    std::string out;
    const auto appendI32 = [&out](int32_t value) {
        const auto bits = static_cast<uint32_t>(value);
        for (int shift = 0; shift < 32; shift += 8) {
            out.push_back(static_cast<char>((bits >> shift) & 0xFF));
        }
    };
    // Writes the count, 17 bytes for each group after the first and four bytes per skill: three
    // groups give 4 + 34 + 216 = 254 bytes.
    appendI32(state.count);
    for (int32_t group = 1; group < state.count; ++group) {
        const auto& name = state.names[static_cast<size_t>(group)];
        out.append(name.data(), name.size());
    }
    for (const int32_t group : state.groupOfSkill) {
        appendI32(group);
    }
    return out;
}

void SkillGroups::Load() {
    std::optional<std::string> path;
    if (const auto name = CharacterFileName()) {
        path = FindSettingsFile(*name);
    }
    // Without a file of the character's own, the one under the plain name serves.
    if (!path) {
        path = FindSettingsFile(FileName);
    }
    const auto contents = path ? ReadWholeFile(*path, ProgramFile) : std::nullopt;
    if (!contents) {
        // Indexes left from another character could name groups this one does not have.
        Reset();
        return;
    }
    Parse(std::span(reinterpret_cast<const uint8_t*>(contents->data()), contents->size()));
}

void SkillGroups::Save() {
    const std::string contents = Serialize();
    if (const auto name = CharacterFileName()) {
        if (WriteFileAtomically(SettingsWritePath(*name), contents, ProgramFile, false)) {
            return;
        }
    }
    // Reached when there is no character file name or when writing under it failed.
    WriteFileAtomically(SettingsWritePath(FileName), contents, ProgramFile, false);
}

void SkillGroups::AddGroup() {
    GroupState& state = State();
    if (state.count >= MaxGroups) {
        OpenWaitingGump("Too many skill groups.");
        return;
    }
    SetName(state.names[static_cast<size_t>(state.count)], NewGroupName);
    ++state.count;
    Save();
}

void SkillGroups::RenameGroup(int32_t group, std::string_view name) {
    GroupState& state = State();
    // The text ends at its first zero byte; without one, find gives npos and the minimum takes the
    // whole size.
    name = name.substr(0, std::min(name.find('\0'), name.size()));
    if (!name.empty() && group >= 0 && group < state.count) {
        SetName(state.names[static_cast<size_t>(group)], name);
    }
    Save();
}

void SkillGroups::RemoveGroup(int32_t group) {
    GroupState& state = State();
    if (group <= 0 || group >= state.count) {
        return;
    }
    // Numbers, names and count must change together. Removing group 2 of 4 sends its skills to 0,
    // turns 3 into 2, copies name 3 into slot 2, clears slot 3 and leaves a count of 3.
    for (int32_t& skillGroup : state.groupOfSkill) {
        if (skillGroup == group) {
            skillGroup = 0;
        } else if (skillGroup > group) {
            --skillGroup;
        }
    }
    for (int32_t later = group; later + 1 < state.count; ++later) {
        state.names[static_cast<size_t>(later)] = state.names[static_cast<size_t>(later + 1)];
    }
    --state.count;
    state.names[static_cast<size_t>(state.count)].fill(0);
    Save();
}

void SkillGroups::MoveSkill(int32_t skill, int32_t group) {
    GroupState& state = State();
    if (skill < 0 || skill >= SkillCount || group < 0 || group >= state.count) {
        return;
    }
    state.groupOfSkill[static_cast<size_t>(skill)] = group;
    Save();
}

int32_t SkillGroups::Count() {
    return State().count;
}

int32_t SkillGroups::GroupOf(int32_t skill) {
    return skill >= 0 && skill < SkillCount ? State().groupOfSkill[static_cast<size_t>(skill)] : 0;
}

std::string_view SkillGroups::Name(int32_t group) {
    if (group < 0 || group >= State().count) {
        return {};
    }
    // The result is a view into the shared state, so a later rename or removal changes what it
    // shows.
    const auto& name = State().names[static_cast<size_t>(group)];
    return {name.data(), strnlen(name.data(), name.size())};
}

int32_t SkillGroups::SkillsIn(int32_t group) {
    return static_cast<int32_t>(std::count(State().groupOfSkill.begin(), State().groupOfSkill.end(), group));
}
