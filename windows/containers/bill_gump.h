#pragma once

#include "core/live_objects.h"
#include "ui/gump.h"
#include "windows/desktop/window_slots.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class Button;
class HtmlView;
class ShopGump;
class Thumb;

// The other half of a vendor trade: the shopping list of its shop window with amounts, prices and
// the total, and the accept area that signs the bill and so sends the trade.
class BillGump : public Gump {
  public:
    static constexpr GumpKind kKind = GumpKind::BillGump;
    static constexpr int32_t RowHeight = 35;
    static constexpr int32_t SignatureStep = 6;
    static constexpr int32_t MaxSignatureWidth = 124;

    BillGump(int32_t x, int32_t y, ShopGump* shop, bool sellMode);
    ~BillGump() override;

    // Empty once the shop window is gone.
    ShopGump* Shop() const { return shop_.Get(); }
    // The total of the trade; 64 bits, since a thousand items at a high price pass 2^31.
    int64_t Total() const { return total_; }
    bool IsSigning() const { return signing_; }
    int32_t SignatureWidth() const { return signatureWidth_; }
    // Position of the first shown entry in the list; 0 for an empty list.
    size_t FirstShown() const { return firstShown_; }
    void SetFirstShown(size_t position) { firstShown_ = position; }
    // The plus and minus buttons made for an entry's serial, or null.
    Button* PlusButton(uint32_t serial) const;
    Button* MinusButton(uint32_t serial) const;

    void Redraw();
    void RecomputeTotal();
    uint32_t ItemAtPoint(int32_t x, int32_t y) const;
    // The list lost the entry at a position: the first shown one moves to a neighbour.
    void OnEntryRemoved(size_t position);

    static void ScrollUp(Gump* window);
    static void ScrollDown(Gump* window);
    static void IncrementEntry(Gump* window);
    static void DecrementEntry(Gump* window);
    static void BeginSigning(Gump* window);
    static void ClearEntries(Gump* window);

    void Draw(Painter& painter) override;
    bool HitTest(int32_t x, int32_t y) const override;
    void OnLButtonDown(int32_t x, int32_t y) override;
    void OnLButtonUp(int32_t x, int32_t y) override;
    void OnRButtonUp(int32_t x, int32_t y) override;
    void OnMouseHover(int32_t x, int32_t y) override;
    void OnMouseDrag(int32_t x, int32_t y) override;
    void OnIdle() override;
    void OnScroll(int32_t position, int32_t range, Gump* sender) override;
    void Animate() override;
    bool AcceptsDrop() const override { return true; }

    // The shop's end of the pairing: it is going away.
    void ForgetShop() { shop_.Reset(); }

  protected:
    void OnClosing() override;

  private:
    struct RowButtons {
        uint32_t serial = 0;
        Button* plus = nullptr;
        Button* minus = nullptr;
    };
    void PlaceRowButtons();
    void Step(int32_t direction);
    void ScrollBy(int32_t direction);

    bool sellMode_ = false;
    Weak<ShopGump> shop_;
    size_t firstShown_ = 0;
    int64_t total_ = 0;
    bool signing_ = false;
    int32_t signatureWidth_ = 0;
    Thumb* thumb_ = nullptr;
    std::array<HtmlView*, 10> rowViews_{};
    std::vector<RowButtons> rowButtons_;
    GumpClickState click_;
    int32_t clickState_ = 0;
};
