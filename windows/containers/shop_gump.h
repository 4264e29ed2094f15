#pragma once

#include "core/live_objects.h"
#include "ui/gump.h"
#include "windows/desktop/window_slots.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class BillGump;
class Container;
class DynamicObject;
class HtmlView;
class Thumb;
class WorldObject;

// One offer of the player's goods in a sell window.
struct ShopListEntry {
    uint32_t serial = 0;
    uint16_t graphic = 0;
    uint16_t hue = 0;
    uint16_t amount = 0;
    uint16_t price = 0;
    std::string name;
};

// One line of the shopping list: the vendor container's layer (buying) or the offer's index
// (selling), the item and how many of it.
struct BillEntry {
    uint8_t layer = 0;
    uint32_t serial = 0;
    uint16_t index = 0;
    uint16_t amount = 0;
};

// The text of a shop or bill row: the item's property name, else the localised string a purely
// numeric description names, else the description itself, each with the price.
std::u16string ShopRowText(uint32_t serial, std::string_view description, uint32_t price);

// The vendor window: the goods on one side, the shopping list kept here and shown by the bill
// window at its side. The vendor and its goods are looked up by serial whenever they are used, since
// the server may take either away while the window is open.
class ShopGump : public Gump {
  public:
    static constexpr GumpKind kKind = GumpKind::ShopGump;
    static constexpr uint8_t StockLayer = 26;
    static constexpr uint8_t SingleItemLayer = 27;
    static constexpr int32_t RowViewCount = 10;
    static constexpr int32_t MaxListedAmount = 999;

    // Buying from the vendor.
    ShopGump(int32_t x, int32_t y, WorldObject* vendor);
    // Selling to the vendor: the offers are copied.
    ShopGump(int32_t x, int32_t y, WorldObject* vendor, std::span<const ShopListEntry> entries);
    ~ShopGump() override;

    bool IsSellMode() const { return sellMode_; }
    // Empty once the bill window is gone.
    BillGump* Bill() const { return bill_.Get(); }
    // The window raised along with it: the bill.
    Gump* Companion() const;
    uint32_t VendorSerial() const { return vendorSerial_; }
    const std::vector<BillEntry>& ShoppingList() const { return list_; }
    const std::vector<ShopListEntry>& Entries() const { return entries_; }
    uint32_t Gold() const { return gold_; }
    void SetGold(uint32_t gold) { gold_ = gold; }
    bool IsPending() const { return pending_; }
    void ClearPending() { pending_ = false; }
    int32_t FirstRow() const { return firstRow_; }
    HtmlView* RowView(int32_t n) const { return rowViews_[static_cast<size_t>(n)]; }
    Thumb* ScrollThumb() const { return thumb_; }

    void Redraw();
    void AddBuyEntry(uint8_t layer, uint32_t serial, int32_t delta);
    void AddSellEntry(int32_t index, int32_t delta);
    void OnStockDropped(uint32_t serial);
    uint16_t GetListedAmount(uint32_t serial) const;
    uint16_t GetBillAmount(uint32_t serial) const;
    // Unit price of a list entry: the offer's (selling) or the vendor item's, 0 once it is gone.
    uint32_t UnitPrice(const BillEntry& entry) const;
    // The row text of a list entry; empty for a bought item that is gone.
    std::u16string EntryText(const BillEntry& entry) const;
    // The vendor item of a buy entry, or null.
    DynamicObject* FindStockItem(uint8_t layer, uint32_t serial) const;

    // Button callbacks.
    static void ScrollUp(Gump* window);
    static void ScrollDown(Gump* window);
    static void AddSelected(Gump* window);
    static void SendTransaction(Gump* window);

    // The row under a window point: its index in the row order, or -1.
    int32_t RowAtPoint(int32_t x, int32_t y) const;

    void Draw(Painter& painter) override;
    bool HitTest(int32_t x, int32_t y) const override;
    void OnLButtonDown(int32_t x, int32_t y) override;
    void OnLButtonUp(int32_t x, int32_t y) override;
    void OnRButtonUp(int32_t x, int32_t y) override;
    void OnMouseHover(int32_t x, int32_t y) override;
    void OnMouseDrag(int32_t x, int32_t y) override;
    void OnIdle() override;
    void OnScroll(int32_t position, int32_t range, Gump* sender) override;
    bool AcceptsDrop() const override { return true; }

    // The bill's end of the pairing: it is going away.
    void ForgetBill() { bill_.Reset(); }

  protected:
    void OnClosing() override;

  private:
    struct Row {
        uint32_t serial = 0;
        uint8_t layer = 0;
        int32_t index = 0;
    };
    void Construct(int32_t x, int32_t y, WorldObject* vendor);
    Container* VendorContainer(uint8_t layer) const;
    std::vector<Row> Rows() const;
    std::u16string RowText(const Row& row) const;
    int32_t RowHeight(const Row& row) const;
    bool IsSelected(const Row& row) const;
    void Select(const Row& row);
    void RemoveEntry(size_t position);
    void ListChanged();
    void RunSingleClick();
    int32_t AvailableAmount(const Row& row) const;
    void ReleaseGoods();
    void ScrollBy(int32_t step);

    bool sellMode_ = false;
    uint32_t vendorSerial_ = 0;
    int32_t firstRow_ = 0;
    uint32_t selectedSerial_ = 0;
    uint8_t selectedLayer_ = StockLayer;
    int32_t selectedIndex_ = 0;
    bool hit_ = false;
    std::vector<ShopListEntry> entries_;
    std::vector<BillEntry> list_;
    uint32_t gold_ = 0;
    bool pending_ = false;
    Weak<BillGump> bill_;
    Thumb* thumb_ = nullptr;
    std::array<HtmlView*, RowViewCount> rowViews_{};
    GumpClickState click_;
    int32_t clickState_ = 0;
};

// Opens the sell window of a vendor at (100, 0) with its bill brought to the front.
ShopGump* ShopGumpForSale(int32_t x, int32_t y, WorldObject* vendor, std::span<const ShopListEntry> entries);

// The growing step of repeated double clicks and held buttons: 1, 2, 5, then 10.
int32_t RepeatStep(int32_t counter);

// The vendor's stock changed (an item put into a container it wears, or one left its sale
// container): every open shop window of the vendor that waits for no trade answer checks its list.
void RefreshShopWindowsOfVendor(const DynamicObject* vendor, uint32_t itemSerial);
