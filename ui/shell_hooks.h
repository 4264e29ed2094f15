#pragma once

#include <cstdint>

// What the window framework asks of the application shell. The shell fills these at start-up; an
// empty hook does nothing, which is what the framework's own tests see.
struct UiShellHooks {
    void (*recordLastSkillUsed)(int32_t skill) = nullptr;
};
UiShellHooks& TheUiShellHooks();

// The skill the "last skill" macro uses again.
void RecordLastSkillUsed(int32_t skill);
