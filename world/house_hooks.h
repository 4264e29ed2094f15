#pragma once

// What walking asks of the house designer. The designer fills these at start-up; an empty hook
// answers false or does nothing, which is what the world model's own tests see.
struct WorldHouseHooks {
    bool (*isDesignerActive)() = nullptr; // empty: false
    void (*refreshAfterStep)() = nullptr;
};
WorldHouseHooks& TheWorldHouseHooks();

// True while the player customises a house standing inside its foundation.
bool IsHouseDesignerActive();
// After a step while designing: the components above the player are hidden again and the
// designer window is laid out anew.
void RefreshHouseDesignerAfterStep();
