/*
 * Passes a system line, unchanged, to the function that showSystemMessage holds.
 */
#include "display/system_lines.h"

#include "core/call_hook.h"
#include "core/hook_tables.h"

SystemLines& TheSystemLines() {
    return HookTable<SystemLines>();
}

void ShowSystemMessage(int hue, int font, const char* text) {
    CallHook(&SystemLines::showSystemMessage, hue, font, text);
}
