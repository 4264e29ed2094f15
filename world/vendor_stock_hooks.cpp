/*
 * Gives access to the hook table for vendor stock changes.
 */
#include "world/vendor_stock_hooks.h"

#include "core/hook_tables.h"

VendorStockHooks& TheVendorStockHooks() {
    return HookTable<VendorStockHooks>();
}
