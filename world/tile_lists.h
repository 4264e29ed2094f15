#pragma once

// Rebuilds the light list and the animated list of placed objects after the light or animated
// flag of a static graphic changed: every object leaves the light list (its light area
// invalidated), the animated list is emptied, then objects whose graphic has the animated flag
// join the animated list and light sources join the light list.
void RebuildLightAndAnimatedLists();

// Steps every object of the animated list for the current animation tick (AnimData::AdvanceFrame
// gives each object's new graphic offset).
void StepAnimatedObjects();
