#include "ui/vendor_window_hooks.h"

#include "core/hook_tables.h"

VendorWindowHooks& TheVendorWindowHooks() {
    return HookTable<VendorWindowHooks>();
}

Gump* ShopCompanion(const Gump* shop) {
    auto hook = TheVendorWindowHooks().shopCompanion;
    return hook != nullptr ? hook(shop) : nullptr;
}
