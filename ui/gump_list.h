#pragma once

#include <cstdint>
#include <vector>

class Gump;

// The top-level windows, front (top-most) to back, linked through the windows themselves, and the
// walk pointers that let a loop go on when the gump it would visit next is deleted meanwhile.
struct GumpListState {
    Gump* front = nullptr;
    Gump* back = nullptr;
    // The next gump of the per-frame Animate walk.
    Gump* animateWalkNext = nullptr;
    // The next gump of the close loops and of a gump closing its children.
    Gump* closeWalkNext = nullptr;
    // Closed gumps whose memory goes at the next safe point.
    std::vector<Gump*> closed;
};
GumpListState& GumpList();

// Frees the memory of every closed gump. Called where no gump code is on the stack: after the
// window list's update and draw, and at shutdown.
void FlushClosedGumps();
