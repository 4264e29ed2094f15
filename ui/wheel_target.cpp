/*
 * Climbs from the gump through Parent() until a dynamic_cast finds a WheelTarget; null answers
 * false.
 */
#include "ui/wheel_target.h"

#include "ui/gump.h"

bool TurnWheelOver(Gump* gump, int32_t steps) {
    for (; gump != nullptr; gump = gump->Parent()) {
        if (auto* target = dynamic_cast<WheelTarget*>(gump)) {
            target->OnMouseWheel(steps);
            return true;
        }
    }
    return false;
}
