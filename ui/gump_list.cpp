#include "ui/gump_list.h"

#include "ui/gump.h"
#include "ui/window_list_state.h"

GumpListState& GumpList() {
    return TheWindowList().gumps;
}

void FlushClosedGumps() {
    // Deleting a closed gump runs no further effects; the list may still grow if a destructor of a
    // subclass closes another gump, so it is taken whole each round.
    std::vector<Gump*>& closed = GumpList().closed;
    while (!closed.empty()) {
        std::vector<Gump*> batch;
        batch.swap(closed);
        for (Gump* gump : batch) {
            delete gump;
        }
    }
}
