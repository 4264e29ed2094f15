#include "display/game_area.h"

#include "core/hook_tables.h"

Size GameAreaSize{640, 480};
Point GameAreaOffset;

namespace {

// The game area is read as two plain globals; a fresh process state puts back their start values.
struct GameAreaStart {
    void Reset() {
        GameAreaSize = {640, 480};
        GameAreaOffset = {};
    }
};

[[maybe_unused]] const bool registered = (ContextObject<GameAreaStart>(), true);

} // namespace
