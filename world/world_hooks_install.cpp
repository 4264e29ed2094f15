#include "world/world_hooks_install.h"

#include "resources/animation_stepped.h"
#include "resources/tile_changes.h"
#include "settings/option_changed.h"
#include "settings/option_values.h"
#include "world/player_services.h"
#include "world/tile_lists.h"
#include "world/world_update_services.h"

namespace {

// The world colours the objects out of its range as a preferences file says.
void FollowColorOutOfRangeOption(const OptionChangedNote& note) {
    if (note.source == OptionSource::File) {
        SetColorOutOfRange(TheOptionValues().colorOutOfRange);
    }
}

} // namespace

void InstallWorldHooks() {
    OnOptionChanged(&OptionValues::colorOutOfRange, FollowColorOutOfRangeOption);
    StaticListFlagsChanged().Subscribe(RebuildLightAndAnimatedLists);
    AnimationStepped().Subscribe(StepAnimatedObjects);
}
