/*
 * Maps a mount item graphic to a body number by searching a fixed table from the front, so the
 * entries need no order, but the first of two equal items would win.
 */
#include "world/mount_bodies.h"

#include <utility>

namespace {

constexpr std::pair<int32_t, int32_t> MountBodies[] = {
    {16020, 243}, {16021, 169}, {16023, 195}, {16024, 194}, {16026, 193}, {16027, 192}, {16028, 191},
    {16029, 192}, {16030, 190}, {16032, 226}, {16033, 228}, {16034, 204}, {16035, 210}, {16036, 218},
    {16037, 219}, {16038, 220}, {16039, 116}, {16040, 117}, {16041, 114}, {16042, 115}, {16043, 170},
    {16044, 171}, {16045, 132}, {16047, 120}, {16048, 121}, {16049, 119}, {16050, 118}, {16051, 144},
    {16052, 122}, {16053, 177}, {16054, 178}, {16055, 179}, {16056, 188}, {16058, 187}, {16059, 793},
    {16060, 791}, {16061, 794}, {16062, 799},
};
constexpr int32_t UnlistedMountBody = 200;

} // namespace

int32_t MountItemToBody(int32_t mountItem) {
    for (const auto& [item, body] : MountBodies) {
        if (item == mountItem) {
            return body;
        }
    }
    // 16021 gives 169, while 16022 is not in the table and gives 200.
    return UnlistedMountBody;
}
