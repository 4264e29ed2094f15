#include "world/vendor_stock_hooks.h"

#include "core/hook_tables.h"

VendorStockHooks& TheVendorStockHooks() {
    return HookTable<VendorStockHooks>();
}

void RefreshVendorStock(const DynamicObject* vendor, uint32_t itemSerial) {
    if (auto hook = TheVendorStockHooks().refreshVendorStock) {
        hook(vendor, itemSerial);
    }
}
