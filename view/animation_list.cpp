#include "view/animation_list.h"

#include "core/live_objects.h"
#include "world/death_records.h"
#include "world/mobile.h"

#include <algorithm>
#include <vector>

namespace {

// Never destroyed: the player and other mobiles that outlive it at exit still leave it.
std::vector<Mobile*>& Listed() {
    static std::vector<Mobile*>& mobiles = *new std::vector<Mobile*>();
    return mobiles;
}

// Runs a change of the mobile's picture with the mobile out of the grid, so that its bounds follow
// and both its old and its new rectangle are redrawn.
template <typename Change> void Regridded(Mobile& mobile, Change&& change) {
    const bool placed = mobile.inCell;
    if (placed) {
        mobile.RemoveFromGrid();
    }
    change();
    if (placed) {
        mobile.AddToGrid();
    }
}

} // namespace

void AddToAnimationList(Mobile* mobile) {
    if (mobile == nullptr || mobile->animationListPlace != -1) {
        return;
    }
    Listed().push_back(mobile);
    mobile->animationListPlace = 1;
}

bool RemoveFromAnimationList(Mobile* mobile, bool release) {
    if (mobile == nullptr) {
        return false;
    }
    if (mobile->animationListPlace != -1) {
        Regridded(*mobile, [mobile] {
            mobile->actionState.action = 0;
            mobile->actionState.running = false;
        });
        std::erase(Listed(), mobile);
        mobile->animationListPlace = -1;
    }
    const bool dying = mobile->dying;
    mobile->dying = false;
    if (dying && !mobile->IsPlayer()) {
        ResolveDeathRecord(0, mobile->Serial(), !release);
        return true;
    }
    return false;
}

void AdvanceAnimationFrame(Mobile& mobile) {
    MobileAction& state = mobile.actionState;
    // A repeat count of 0 would never match its last repetition, and with no frames there is
    // nothing to step through: both end like a single pass.
    const int32_t repeats = std::max(state.repeatCount, 1);
    bool ended = !state.running || state.frameCount <= 0;
    if (!ended) {
        Regridded(mobile, [&] {
            state.delayCounter = 0;
            if (state.backward) {
                if (state.frame != 0 && state.frame <= state.frameCount) {
                    --state.frame;
                } else if (state.repeatsLeft > 0) {
                    --state.repeatsLeft;
                    state.frame = state.frameCount - 1;
                } else if (state.repeat) {
                    state.backward = false;
                    state.repeat = false;
                    ++state.frame;
                } else {
                    ended = true;
                }
            } else if (state.frame < state.frameCount - 1) {
                ++state.frame;
            } else if (state.repeatsLeft < repeats - 1) {
                ++state.repeatsLeft;
                state.frame = 0;
            } else if (state.repeat) {
                state.backward = true;
                state.repeat = false;
                --state.frame;
            } else {
                ended = true;
            }
        });
    }
    if (ended) {
        RemoveFromAnimationList(&mobile, false);
    }
}

void TickAnimationList() {
    // A mobile may leave the list, or go altogether, during any step.
    std::vector<Weak<Mobile>> snapshot(Listed().begin(), Listed().end());
    for (const Weak<Mobile>& weak : snapshot) {
        Mobile* mobile = weak.Get();
        if (mobile == nullptr || mobile->animationListPlace == -1) {
            continue;
        }
        MobileAction& state = mobile->actionState;
        const int32_t before = state.delayCounter++;
        if (before > state.frameDelay) {
            AdvanceAnimationFrame(*mobile);
        }
    }
}

size_t AnimationListSize() {
    return Listed().size();
}
