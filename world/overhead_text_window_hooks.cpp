/*
 * Hands out the table of overhead text window hooks and reads a window's text through it, false
 * for null.
 */
#include "world/overhead_text_window_hooks.h"

#include "core/call_hook.h"
#include "core/hook_tables.h"

OverheadTextWindowHooks& TheOverheadTextWindowHooks() {
    return HookTable<OverheadTextWindowHooks>();
}

bool ReadOverheadText(const Gump* text, OverheadTextContent& content) {
    return text != nullptr && CallHook(&OverheadTextWindowHooks::readOverheadText, text, content);
}
