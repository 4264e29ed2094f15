/*
 * Access to the NetHandlerHooks table is delegated to the HookTable template.
 */
#include "net/handler_hooks.h"

#include "core/hook_tables.h"

NetHandlerHooks& TheNetHandlerHooks() {
    return HookTable<NetHandlerHooks>();
}
