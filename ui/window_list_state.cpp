#include "ui/window_list_state.h"

void WindowListState::Reset() {
    *this = WindowListState{};
}

WindowListState& TheWindowList() {
    static WindowListState windows;
    return windows;
}
