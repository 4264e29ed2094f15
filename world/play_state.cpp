#include "world/play_state.h"

PlayState& ThePlayState() {
    static PlayState state;
    return state;
}

void ResetPlayState() {
    ThePlayState() = {};
}
