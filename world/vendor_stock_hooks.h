#pragma once

#include <cstdint>

class DynamicObject;

// A vendor's stock changed: its vendor windows follow. The game windows fill it at start-up; an
// empty hook does nothing.
struct VendorStockHooks {
    // Every vendor window of the vendor lowers its quantities to the stock for the serial and redraws.
    void (*refreshVendorStock)(const DynamicObject* vendor, uint32_t itemSerial) = nullptr;
};
VendorStockHooks& TheVendorStockHooks();
