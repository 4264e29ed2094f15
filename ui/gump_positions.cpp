/*
 * Remembers one position per window type in two capped maps, one from type to alias and one from
 * type or alias to position. Storing and looking up both go through AliasOf, so types that share
 * an alias share one position.
 */
#include "ui/gump_positions.h"

#include "core/hook_tables.h"

#include <cstddef>
#include <map>

namespace {

// Type ids come from the server: the maps stop taking new keys at this size.
constexpr size_t MaxRememberedTypes = 1024;

struct RememberedPosition {
    int16_t x = -1, y = -1, unused = -1;
};

struct RememberedGumps {
    std::map<int32_t, int32_t> aliases;
    std::map<int32_t, RememberedPosition> positions;
};

std::map<int32_t, int32_t>& GumpPositionAliases() {
    return ContextObject<RememberedGumps>().aliases;
}

std::map<int32_t, RememberedPosition>& RememberedGumpPositions() {
    return ContextObject<RememberedGumps>().positions;
}

// Resolved one step deep: with 7 aliased to 3 and 3 to 2, type 7 uses the entry of 3.
int32_t AliasOf(int32_t typeId) {
    const auto found = GumpPositionAliases().find(typeId);
    return found != GumpPositionAliases().end() ? found->second : typeId;
}

template <class Map, class Value> void Store(Map& map, int32_t key, const Value& value) {
    // At the cap a new key is dropped silently, while a key already present can still be updated.
    if (map.size() < MaxRememberedTypes || map.contains(key)) {
        map[key] = value;
    }
}

} // namespace

void SetGumpPositionAlias(int32_t typeId, int32_t aliasId) {
    Store(GumpPositionAliases(), typeId, aliasId);
}

void RememberGumpPosition(int32_t typeId, int32_t x, int32_t y) {
    Store(RememberedGumpPositions(), AliasOf(typeId),
          RememberedPosition{static_cast<int16_t>(x), static_cast<int16_t>(y), -1});
}

void GetRememberedGumpPosition(int32_t typeId, int32_t& x, int32_t& y) {
    const auto found = RememberedGumpPositions().find(AliasOf(typeId));
    if (found == RememberedGumpPositions().end()) {
        x = y = -1;
        return;
    }
    x = found->second.x;
    y = found->second.y;
}

void ClearGumpPositionMemory() {
    GumpPositionAliases().clear();
    RememberedGumpPositions().clear();
}
