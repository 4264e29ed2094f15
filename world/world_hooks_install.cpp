#include "world/world_hooks_install.h"

#include "resources/animation_stepped.h"
#include "resources/tile_changes.h"
#include "settings/option_changed.h"
#include "settings/option_values.h"
#include "world/tile_lists.h"
#include "world/update_range.h"

namespace {

// Whoever changed the colouring (the options window, a macro, a preferences file), the view shows it.
void FollowColorOutOfRangeOption(const OptionChangedNote& note) {
    if (note.valueDiffers) {
        RepaintOutOfRangeObjects();
    }
}

} // namespace

void InstallWorldHooks() {
    OnOptionChanged(&OptionValues::colorOutOfRange, FollowColorOutOfRangeOption);
    StaticListFlagsChanged().Subscribe(RebuildLightAndAnimatedLists);
    AnimationStepped().Subscribe(StepAnimatedObjects);
}
