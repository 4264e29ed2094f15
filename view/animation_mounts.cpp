/*
 * Answers lookups in two fixed tables: mount items with their sizes, and equipment animations with
 * their female counterparts. Both are searched from the front, so the first match wins.
 */
#include "view/animation_mounts.h"

#include <algorithm>
#include <array>
#include <utility>

namespace {

// The first row is also FindMountEntry's fallback, so reordering the table changes what unlisted
// items get.
constexpr std::array<MountTableEntry, 16> MountTable = {{
    {16045, 132, 4, 160, 195},
    {16052, 122, 9, 160, 215},
    {16056, 188, 7, 160, 200},
    {16058, 187, 7, 260, 200},
    {16059, 793, 9, 120, 200},
    {16060, 791, -5, 160, 180},
    {16061, 794, 1, 260, 180},
    {16062, 799, 1, 260, 180},
    {16028, 191, 4, 160, 195},
    {16027, 192, 9, 160, 215},
    {16029, 192, 9, 160, 215},
    {16026, 193, 7, 160, 200},
    {16023, 195, -5, 160, 180},
    {16024, 194, 1, 260, 180},
    {16020, 243, 1, 260, 100},
    {16021, 791, -5, 160, 180},
}};

constexpr std::pair<int32_t, int32_t> FemaleAnimations[] = {
    {423, 842}, {425, 839}, {426, 840}, {457, 812}, {458, 813}, {459, 814}, {513, 818}, {514, 819},
    {517, 833}, {518, 834}, {538, 986}, {552, 835}, {553, 836}, {567, 837}, {568, 838}, {571, 822},
};

} // namespace

namespace {

// The pointer leads into the constant table, so it stays valid and is not the caller's to free.
const MountTableEntry* ListedMountEntry(int32_t mountItem) {
    const auto found =
        std::find_if(MountTable.begin(), MountTable.end(),
                     [mountItem](const MountTableEntry& entry) { return entry.item == mountItem; });
    return found != MountTable.end() ? &*found : nullptr;
}

} // namespace

const MountTableEntry& FindMountEntry(int32_t mountItem) {
    const MountTableEntry* listed = ListedMountEntry(mountItem);
    return listed != nullptr ? *listed : MountTable.front();
}

bool IsInMountTable(int32_t mountItem) {
    return ListedMountEntry(mountItem) != nullptr;
}

// Changes the animation only when it returns true: body 401 with 423 gets 842, while any body but
// 401 and 745 leaves it alone.
bool FemaleEquipmentAnim(int32_t body, int32_t& animation) {
    if (body != 401 && body != 745) {
        return false;
    }
    for (const auto& [male, female] : FemaleAnimations) {
        if (male == animation) {
            animation = female;
            return true;
        }
    }
    return false;
}

// Right comes before left in the parameters. For an entry of 160 x 195 at (500, 400), left is 420,
// top 400 - 97 = 303, right 580 and bottom 498; taking the far edges from the near ones keeps odd
// sizes exact.
void GetMountRect(int32_t mountItem, int32_t x, int32_t y, int32_t& right, int32_t& left, int32_t& top,
                  int32_t& bottom) {
    const MountTableEntry& entry = FindMountEntry(mountItem);
    left = x - entry.width / 2;
    top = y - entry.height / 2;
    right = left + entry.width;
    bottom = top + entry.height;
}
