// What the server's trade packets and the world model ask of the open shop windows.
#include "ui/gump_hit_test.h"
#include "ui/menu_bar_clearance.h"
#include "windows/containers/bill_gump.h"
#include "windows/containers/shop_gump.h"
#include "windows/desktop/play_windows.h"
#include "windows/server/server_requested_windows.h"
#include "world/dynamic_object.h"
#include "world/mobile.h"

#include <vector>

namespace {

constexpr int32_t SellWindowX = 100;
constexpr int32_t SellWindowY = 0;

// Copies the open shop windows out of the gump list, so callers may close them while looping.
// Windows already closed but still listed are left out.
std::vector<ShopGump*> OpenShops() {
    std::vector<ShopGump*> shops;
    for (Gump* gump : GumpsFrontToBack()) {
        if (auto* shop = gump_cast<ShopGump>(gump); shop != nullptr && !shop->IsClosed()) {
            shops.push_back(shop);
        }
    }
    return shops;
}

} // namespace

void OpenShopForSale(Mobile* vendor, std::span<const ShopSaleEntry> items) {
    std::vector<ShopListEntry> entries;
    entries.reserve(items.size());
    for (const ShopSaleEntry& item : items) {
        // Filled by position, so the order must follow the fields of ShopListEntry.
        entries.push_back({item.serial, item.graphic, item.hue, item.amount, item.price, item.name});
    }
    // Its top row would lie under the menu bar.
    PlaceBelowMenuBar(*ShopGumpForSale(SellWindowX, SellWindowY, vendor, entries));
}

// Clearing the pending mark also lets RefreshShopWindowsOfVendor reach the window again. The
// shopping list is not emptied here.
void ReopenShopWindow(Gump* shopWindow) {
    if (auto* shop = gump_cast<ShopGump>(shopWindow)) {
        shop->ClearPending();
        shop->Redraw();
        if (BillGump* bill = shop->Bill()) {
            bill->Redraw();
        }
    }
}

void CloseShopWindowQuietly(Gump* shopWindow) {
    if (shopWindow != nullptr) {
        shopWindow->Close();
    }
}

void DeleteShopWindowOf(DynamicObject* holder) {
    if (holder == nullptr) {
        return;
    }
    for (ShopGump* shop : OpenShops()) {
        if (shop->VendorSerial() == holder->Serial()) {
            shop->Close();
        }
    }
}

// The amount is kept in the shop, but only the bill is redrawn; a shop whose bill is gone still
// takes the new figure.
void ShowGoldInShopWindows(uint32_t gold) {
    for (ShopGump* shop : OpenShops()) {
        shop->SetGold(gold);
        if (BillGump* bill = shop->Bill()) {
            bill->Redraw();
        }
    }
}

void RefreshShopWindowsOfVendor(const DynamicObject* vendor, uint32_t itemSerial) {
    if (vendor == nullptr) {
        return;
    }
    for (ShopGump* shop : OpenShops()) {
        // A window waiting for the server's answer is passed over, so its list stays as it is
        // meanwhile.
        if (!shop->IsPending() && shop->VendorSerial() == vendor->Serial()) {
            // The list is checked before the redraw, so the picture shows the result.
            shop->OnStockDropped(itemSerial);
            shop->Redraw();
        }
    }
}
