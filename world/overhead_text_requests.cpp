/*
 * Hands out the overhead text hooks and reads a text's content through them.
 */
#include "world/overhead_text_requests.h"

#include "core/call_hook.h"
#include "core/hook_tables.h"

OverheadTextRequests& TheOverheadTextRequests() {
    return HookTable<OverheadTextRequests>();
}

bool ReadOverheadText(const Gump* text, OverheadTextContent& content) {
    // A null text gives false without reaching the hook.
    return text != nullptr && CallHook(&OverheadTextRequests::readOverheadText, text, content);
}
