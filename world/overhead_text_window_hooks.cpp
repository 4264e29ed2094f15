#include "world/overhead_text_window_hooks.h"

#include "core/hook_tables.h"

OverheadTextWindowHooks& TheOverheadTextWindowHooks() {
    return HookTable<OverheadTextWindowHooks>();
}

bool ReadOverheadText(const Gump* text, OverheadTextContent& content) {
    auto hook = TheOverheadTextWindowHooks().readOverheadText;
    return hook != nullptr && text != nullptr && hook(text, content);
}
