/*
 * Measures the house being customised: its rectangle in world coordinates, its base height, the
 * floor the player stands on, and the piece limits that follow from its size. GetMultiBounds reads
 * a multi's extent, GetFoundationBounds moves it to the house's position, and the floor count and
 * limits are computed from that. The base level and the designed house's rectangle stay in the
 * shared designer state once found, so code that changes houseSerial must put both back to their
 * unknown values.
 */
#include "house/house_designer_services.h"
#include "house/house_designer_state.h"
#include "world/multis.h"
#include "world/object_lookup.h"
#include "world/world_model.h"

#include <algorithm>
#include <limits>

namespace {

constexpr std::array<int32_t, 9> RaisedGraphics = {1436, 1454, 1466, 1481, 1527, 9953, 9983, 10425, 10447};
// A foundation wider or deeper than this has a fourth floor.
constexpr int32_t ThreeFloorSide = 13;

// All four sides are inclusive, so the extra row that GetMultiBounds adds at maxY counts as
// inside.
bool IsInside(int32_t x, int32_t y, const std::array<int32_t, 4>& bounds) {
    return x >= bounds[0] && x <= bounds[2] && y >= bounds[1] && y <= bounds[3];
}

// The base level is the house's height, learnt the first time a level is asked for.
void FetchBaseLevel() {
    HouseDesignerState& state = TheHouseDesignerState();
    if (state.baseLevel != HouseDesigner::UnknownBaseLevel) {
        return;
    }
    if (const DynamicObject* house = FindObjectBySerial(state.houseSerial)) {
        state.baseLevel = house->z;
    }
}

// Only width needs the + 1, because maxY already lies one row past the last component. Offsets -6
// to 6 both ways give maxY 7, hence width 13 and depth 13.
bool DesignedFoundation(int32_t& width, int32_t& depth) {
    int32_t minX = 0;
    int32_t minY = 0;
    int32_t maxX = 0;
    int32_t maxY = 0;
    if (!HouseDesigner::GetFoundationBounds(minX, minY, maxX, maxY, 0)) {
        width = 0;
        depth = 0;
        return false;
    }
    width = maxX - minX + 1;
    depth = maxY - minY;
    return true;
}

} // namespace

bool HouseDesigner::IsRaisedGraphic(int32_t graphic) {
    return std::find(RaisedGraphics.begin(), RaisedGraphics.end(), graphic) != RaisedGraphics.end();
}

// A house without components skips the position test, and then the tool alone decides.
bool HouseDesigner::IsActive() {
    const HouseDesignerState& state = TheHouseDesignerState();
    if (state.houseSerial == 0) {
        return false;
    }
    const DynamicObject* house = FindObjectBySerial(state.houseSerial);
    if (house == nullptr) {
        return false;
    }
    if (house->multiComponents != nullptr) {
        const PlayerMobile* player = ThePlayer();
        std::array<int32_t, 4> bounds{};
        if (player == nullptr || !GetFoundationBounds(bounds[0], bounds[1], bounds[2], bounds[3], 0) ||
            !IsInside(player->x, player->y, bounds)) {
            return false;
        }
    }
    return state.tool != NoTool;
}

// Floors begin 7, 27, 47 and 67 above the base: a rise of 26 gives 39 / 20 = 1, a rise of 27 gives
// 40 / 20 = 2. The early return also keeps a player far below the base from getting a negative
// floor.
int32_t HouseDesigner::GetCurrentFloor() {
    if (!IsActive()) {
        return 0;
    }
    FetchBaseLevel();
    const PlayerMobile* player = ThePlayer();
    const int32_t rise = player->z - TheHouseDesignerState().baseLevel;
    if (rise < 7) {
        return 0;
    }
    return std::min((rise + 13) / 20, 4);
}

// The bands meet without gaps and match GetCurrentFloor: level 0 is base to base + 6, level 1 is
// base + 7 to base + 26. Level -1 asks for the player's floor.
void HouseDesigner::GetFloorZRange(int32_t level, int32_t& low, int32_t& high) {
    if (level == -1) {
        level = GetCurrentFloor();
    } else {
        GetCurrentFloor();
        // GetCurrentFloor returns before learning the base level when the designer is inactive, so
        // it is fetched here as well.
        FetchBaseLevel();
    }
    const int32_t base = TheHouseDesignerState().baseLevel;
    if (base == UnknownBaseLevel) {
        low = 0;
        high = 0;
        return;
    }
    level = std::clamp(level, 0, 4);
    low = level == 0 ? base : base + 20 * level - 13;
    high = base + 20 * level + 6;
}

// Unless exact is set, maxY takes in one more row, the one in front of the house where front steps
// go. On false the outputs are left as they were.
bool HouseDesigner::GetMultiBounds(int32_t& minX, int32_t& minY, int32_t& maxX, int32_t& maxY,
                                   int32_t multiId, bool exact) {
    if (multiId < 0) {
        return false;
    }
    const std::vector<MultiComponentRecord> records = LoadMultiComponents(multiId);
    if (records.empty()) {
        return false;
    }
    minX = maxX = records.front().x;
    minY = maxY = records.front().y;
    for (const MultiComponentRecord& record : records) {
        minX = std::min<int32_t>(minX, record.x);
        minY = std::min<int32_t>(minY, record.y);
        maxX = std::max<int32_t>(maxX, record.x);
        maxY = std::max<int32_t>(maxY, record.y);
    }
    if (!exact) {
        ++maxY;
    }
    return true;
}

bool HouseDesigner::GetFoundationBounds(int32_t& minX, int32_t& minY, int32_t& maxX, int32_t& maxY,
                                        uint32_t houseSerial) {
    HouseDesignerState& state = TheHouseDesignerState();
    const bool designed = houseSerial == 0;
    std::array<int32_t, 4>& cache = state.boundsCache;
    // All zeros can stand for "not known", since a found rectangle has maxY above minY.
    if (designed && cache != std::array<int32_t, 4>{}) {
        minX = cache[0];
        minY = cache[1];
        maxX = cache[2];
        maxY = cache[3];
        return true;
    }
    const DynamicObject* house = FindObjectBySerial(designed ? state.houseSerial : houseSerial);
    if (house == nullptr) {
        return false;
    }
    const int32_t multiId = house->multiComponents != nullptr ? house->multiComponents->MultiId() : -1;
    if (!GetMultiBounds(minX, minY, maxX, maxY, multiId, false)) {
        return false;
    }
    minX += house->x;
    maxX += house->x;
    minY += house->y;
    maxY += house->y;
    if (designed) {
        cache = {minX, minY, maxX, maxY};
    }
    return true;
}

// If either size is -1, both are measured from the designed house. An unknown foundation measures
// 0 by 0 and so gives 3.
int32_t HouseDesigner::GetFloorCount(int32_t width, int32_t depth) {
    if (width == -1 || depth == -1) {
        DesignedFoundation(width, depth);
    }
    return width > ThreeFloorSide || depth > ThreeFloorSide ? 4 : 3;
}

int32_t HouseDesigner::GetMaxComponents() {
    int32_t width = 0;
    int32_t depth = 0;
    if (!DesignedFoundation(width, depth)) {
        return 0;
    }
    // In 64 bits: a multi's offsets may span far more than any house, and the limit is then only
    // bounded, never wrapped.
    const int64_t floors = GetFloorCount(width, depth);
    const int64_t area = int64_t{width - 1} * (depth - 1);
    // For 13 by 13 with 3 floors the area is 144: 3 * (144 + 52 - 4) = 576, plus 432 / 4 = 108,
    // plus 26 + 39 - 5 = 60, makes 744.
    const int64_t limit = floors * (area + 2 * (int64_t{width} + depth) - 4) + floors * area / 4 +
                          2 * int64_t{depth} + 3 * width - 5;
    return static_cast<int32_t>(
        std::clamp<int64_t>(limit, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// A limit of -1 means the designed house's own; 744 pieces allow 37 doors.
int32_t HouseDesigner::GetMaxDoors(int32_t limit) {
    return (limit != -1 ? limit : GetMaxComponents()) / 20;
}

int32_t HouseDesigner::GetCost() {
    return TheHouseDesignerState().componentCount * 500;
}

DynamicObject* HouseDesigner::FindHouseAt(int32_t x, int32_t y) {
    for (DynamicObject& object : TheWorldModel().serverObjects.Objects()) {
        if (object.multiComponents == nullptr) {
            continue;
        }
        std::array<int32_t, 4> bounds{};
        if (GetFoundationBounds(bounds[0], bounds[1], bounds[2], bounds[3], object.Serial()) &&
            IsInside(x, y, bounds)) {
            return &object;
        }
    }
    return nullptr;
}
