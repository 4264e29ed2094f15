/*
 * Hands out the table by reference, so it is filled in place.
 */
#include "ui/vendor_window_hooks.h"

#include "core/hook_tables.h"

VendorWindowHooks& TheVendorWindowHooks() {
    return HookTable<VendorWindowHooks>();
}
