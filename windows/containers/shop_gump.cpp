/*
 * Runs the item list of a vendor trade, either buying from the vendor's containers or selling from
 * a list copied in at construction. Rows() flattens both sources into one order, and painting, hit
 * testing and scrolling all index that order, so they have to agree on row heights. Rows and bill
 * entries carry serials or indexes instead of object pointers, and each use looks the item up
 * again because stock can vanish at any time. Chosen amounts collect in list_, which the companion
 * BillGump is told about after each change and which SendTransaction turns into a single packet.
 */
#include "windows/containers/shop_gump.h"

#include "core/call_hook.h"
#include "core/ticks.h"
#include "display/cursor.h"
#include "display/system_lines.h"
#include "gfx/painter.h"
#include "gfx/rle_image.h"
#include "gfx/span_painters.h"
#include "net/builders/trade_builders.h"
#include "net/connection_registry.h"
#include "net/game_requests.h"
#include "net/packet_fields.h"
#include "platform/display.h"
#include "platform/events.h"
#include "resources/art_entries.h"
#include "resources/ascii_font.h"
#include "resources/cliloc.h"
#include "resources/gump_art.h"
#include "resources/language.h"
#include "ui/button.h"
#include "ui/game_window_kinds.h"
#include "ui/html_document.h"
#include "ui/html_view.h"
#include "ui/mouse_capture.h"
#include "ui/thumb.h"
#include "view/target_answers.h"
#include "windows/containers/bill_gump.h"
#include "windows/containers/trade_window_parts.h"
#include "windows/properties/item_properties.h"
#include "world/container.h"
#include "world/gump_owner.h"
#include "world/mobile.h"
#include "world/object_lookup.h"
#include "world/player_session.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

using TradeWindowParts::DrawAsciiTop;

constexpr int32_t BuyArt = 2160;
constexpr int32_t SellArt = 2162;
constexpr int32_t ThumbArt = 2088;
// First of three consecutive arts, so the bar uses 57 for the left end, 58 for the repeated middle
// and 59 for the right end.
constexpr int32_t SeparatorArt = 57;
constexpr uint32_t RowViewStyle = HtmlNoFrame | HtmlNoScrollBar | HtmlReadOnly;
// Area that answers the mouse in RowAtPoint, edges included. Painting is clipped to the inner
// rectangle below, two pixels further in on each side.
constexpr int32_t ListLeft = 30, ListTop = 58, ListRight = 228, ListBottom = 236;
constexpr int32_t InnerLeft = 32, InnerTop = 60, InnerRight = 226, InnerBottom = 234;
constexpr int32_t RowGap = 18;
constexpr int32_t MinimumRowHeight = 44;
constexpr int32_t TextLeft = 92;
constexpr int32_t TextWidth = 110;
constexpr int32_t AmountFont = 9;
constexpr int32_t SelectedHue = 33, RowHue = 543;
constexpr int32_t SelectedColour = 0x4800, RowColour = 13540;
// Used when the bill is created and again on every drag, which keeps the bill at the same place
// relative to the shop.
constexpr int32_t BillOffsetX = 170, BillOffsetY = 214;

// Only the first two letters count, in either case, so "en" and "ENU" both match. An empty code
// fails on its terminator before the second character is read.
bool IsEnglish() {
    const char* code = GetLanguageCode();
    return code != nullptr && (code[0] == 'e' || code[0] == 'E') && (code[1] == 'n' || code[1] == 'N');
}

// Each char becomes one UTF-16 unit with no decoding, which suits plain ASCII such as digits.
std::u16string Widened(std::string_view text) {
    return {text.begin(), text.end()};
}

// The number a description names when it is exactly its decimal text: no sign, no leading zero, no
// other character, not 0, and small enough for a string number.
int32_t LocalisedStringNumber(std::string_view description) {
    // Ten digits is the length of INT32_MAX, and the limit also keeps the 64-bit sum below from
    // overflowing. Refusing a leading '0' rules out the number 0 as well.
    if (description.empty() || description.size() > 10 || description.front() == '0') {
        return 0;
    }
    int64_t number = 0;
    for (const char c : description) {
        if (c < '0' || c > '9') {
            return 0;
        }
        number = number * 10 + (c - '0');
    }
    // Ten digits can still be too large: "3000000000" gets this far and gives 0, so it is treated
    // as ordinary text.
    return number <= INT32_MAX ? static_cast<int32_t>(number) : 0;
}

// A horizontal bar of three arts across the clip's width, cut to the clip.
void DrawThreePieceBar(int32_t x, int32_t y, int32_t art, Image16& picture, const Rect& clip) {
    int32_t widths[3] = {};
    for (int32_t piece = 0; piece < 3; ++piece) {
        int32_t height = 0;
        // All three pieces must exist and have a width before anything is drawn. A middle piece of
        // width 0 would keep the tiling loop from ever advancing.
        if (!GetGumpArtSize(art + piece, &widths[piece], &height) || widths[piece] <= 0) {
            return;
        }
    }
    Painter painter(picture.View());
    painter.SetClip(clip);
    const int32_t span = clip.Width();
    DrawGumpArt(painter, Blit_CopyKeyed, art, x, y);
    // The last middle piece may run past the right end. The clip cuts it there, and the end piece
    // is drawn last so that it lies on top. The arithmetic expects x to be the clip's left edge.
    for (int32_t at = x + widths[0]; at < x + span; at += widths[1]) {
        DrawGumpArt(painter, Blit_CopyKeyed, art + 1, at, y);
    }
    DrawGumpArt(painter, Blit_CopyKeyed, art + 2, x + span - widths[2], y);
}

// Lays the text out at the width the row views get in Redraw. If the two widths differed, wrapped
// names would be cut short or leave the rows wrongly spaced.
int32_t MeasureRowText(const std::u16string& text) {
    const HtmlDocument document(text, RowViewStyle, RowColour);
    int32_t width = 0, height = 0;
    document.Measure(TextWidth, &width, &height);
    return height;
}

bool ShiftHeld() {
    return platform::TheDisplay().IsKeyDown(platform::vk::Shift);
}

} // namespace

// Tries three sources in turn: the property name known for the serial, the localised string if the
// description is nothing but a number, then the description itself. With the name "apple" and
// price 3, English gives "apple at 3 gp" and other languages "apple : 3". The plain description
// keeps its English wording in every language.
std::u16string ShopRowText(uint32_t serial, std::string_view description, uint32_t price) {
    const bool english = IsEnglish();
    const std::u16string separator = english ? u" at " : u" : ";
    const std::u16string suffix = english ? u" gp" : u"";
    const std::u16string priceText = Widened(std::to_string(price));
    std::u16string name = GetPropertyName(serial, false, false);
    if (!name.empty()) {
        return name + separator + priceText + suffix;
    }
    if (const int32_t number = LocalisedStringNumber(description); number != 0) {
        WideString localised;
        GetCliloc(localised, number, 1);
        const char16_t* units = localised.c_str();
        // Building a string from a null pointer is undefined, so a missing localised text becomes
        // an empty name and the price still shows.
        return std::u16string(units != nullptr ? units : u"") + separator + priceText + suffix;
    }
    return Widened(description) + u" at " + priceText + u"gp";
}

// Speeds up a repeated add. AddSelected raises the counter before asking, so starting from 0 the
// first nine calls add 1 each, the next ten add 2 each, and after 19 calls 29 have been asked for.
// Counters 20 to 49 give 5, and higher ones 10.
int32_t RepeatStep(int32_t counter) {
    return counter < 10 ? 1 : counter < 20 ? 2 : counter < 50 ? 5 : 10;
}

ShopGump::ShopGump(int32_t x, int32_t y, WorldObject* vendor) : Gump(x, y, vendor, 1, 0, 0) {
    Construct(x, y, vendor);
}

// The mode and the entries are set in the initialiser list because Construct already depends on
// them for the art and the first painting.
ShopGump::ShopGump(int32_t x, int32_t y, WorldObject* vendor, std::span<const ShopListEntry> entries)
    : Gump(x, y, vendor, 1, 0, 0), sellMode_(true), entries_(entries.begin(), entries.end()) {
    Construct(x, y, vendor);
}

// Shared by both constructors, and the order matters: the row views, the vendor's serial and the
// layer picture must be in place before Redraw uses them. The bill comes last, once the shop it is
// given is complete.
void ShopGump::Construct(int32_t x, int32_t y, WorldObject* vendor) {
    AddKind(GumpKind::ShopGump);
    AddKind(GumpKind::ClosedForHouseDesign);
    SetTypeName("shop gump");
    TradeWindowParts::CreateRowViews(this, rowViews_);
    if (auto* object = dynamic_cast<DynamicObject*>(vendor)) {
        // Keeping the serial instead of the pointer lets the window outlive the vendor. Lookups
        // then fail and the buy list turns out empty.
        vendorSerial_ = object->Serial();
        AttachGumpToObject(*object, Weak<Gump>(this));
    }
    const int32_t art = sellMode_ ? SellArt : BuyArt;
    int32_t width = 0, height = 0;
    GetGumpArtSize(art, &width, &height);
    SetArtId(art);
    SetBounds(x, y, width, height);
    SetRowStride(width);
    CreateLayerPicture(0);
    thumb_ = new Thumb(236, 66, true, 188, this, ThumbArt);
    thumb_->SetPosition(0, 1);
    (new Button(232, 48, 251, 61, ButtonType::AutoRepeat, 0, ScrollUp, 0))->Link(this);
    (new Button(234, 192, 252, 206, ButtonType::AutoRepeat, 0, ScrollDown, 0))->Link(this);
    if (!sellMode_) {
        // Buying starts with the first stock item selected. With no stock the serial stays 0,
        // whatever the single-item layer holds.
        const Container* stock = VendorContainer(StockLayer);
        const DynamicObject* first = stock != nullptr ? stock->FirstChild() : nullptr;
        selectedSerial_ = first != nullptr ? first->Serial() : 0;
        selectedLayer_ = StockLayer;
    }
    Redraw();
    bill_ = new BillGump(x + BillOffsetX, y + BillOffsetY, this, sellMode_);
    bill_->Link(nullptr);
}

// Covers a window that is deleted without being closed first. After a normal close this is a
// second run, and the bill is skipped because its reference has been reset.
ShopGump::~ShopGump() {
    OnClosing();
}

void ShopGump::OnClosing() {
    pending_ = true;
    if (BillGump* bill = bill_.Get()) {
        // Cleared before the bill closes, so whatever that closing sets off finds no bill here and
        // cannot close it a second time.
        bill_.Reset();
        bill->ForgetShop();
        bill->Close();
    }
    ReleaseGoods();
}

void ShopGump::ReleaseGoods() {
    // A sell list is the window's own copy of entries, so there are no vendor goods to let go.
    if (sellMode_) {
        return;
    }
    Container* stock = VendorContainer(StockLayer);
    Container* single = VendorContainer(SingleItemLayer);
    // The goods exist locally only while a window shows them; the server sends them again.
    if (stock != nullptr && single != nullptr) {
        Container::ReleaseAllChildren(stock);
        Container::ReleaseAllChildren(single);
    }
}

Gump* ShopGump::Companion() const {
    return bill_.Get();
}

// Resolves the serial afresh on each call. The result is null when the vendor is gone or is no
// mobile, when the layer is out of range, or when no container is worn there, so callers have to
// check it.
Container* ShopGump::VendorContainer(uint8_t layer) const {
    Mobile* vendor = AsMobile(FindObjectBySerial(vendorSerial_));
    if (vendor == nullptr || layer >= vendor->layers.size()) {
        return nullptr;
    }
    return AsContainer(vendor->layers[layer]);
}

// Turns the layer and serial kept in a row or bill entry back into an object at the moment of use.
// Null means the item has left the container, which is an ordinary case for callers.
DynamicObject* ShopGump::FindStockItem(uint8_t layer, uint32_t serial) const {
    const Container* container = VendorContainer(layer);
    if (container == nullptr) {
        return nullptr;
    }
    for (DynamicObject* child = container->FirstChild(); child != nullptr;
         child = Container::NextChild(*child)) {
        if (child->Serial() == serial) {
            return child;
        }
    }
    return nullptr;
}

// Sets the order that row numbers refer to everywhere else. Selling uses positions in entries_.
// Buying numbers the stock layer first and continues into the single-item layer, so with three
// stock items the first single item has index 3. Without a stock container there are no rows at
// all.
std::vector<ShopGump::Row> ShopGump::Rows() const {
    std::vector<Row> rows;
    if (sellMode_) {
        for (size_t i = 0; i < entries_.size(); ++i) {
            rows.push_back({entries_[i].serial, 0, static_cast<int32_t>(i)});
        }
        return rows;
    }
    const Container* stock = VendorContainer(StockLayer);
    if (stock == nullptr) {
        return rows;
    }
    for (const uint8_t layer : {StockLayer, SingleItemLayer}) {
        const Container* container = layer == StockLayer ? stock : VendorContainer(layer);
        if (container == nullptr) {
            continue;
        }
        for (const DynamicObject* child = container->FirstChild(); child != nullptr;
             child = Container::NextChild(*child)) {
            rows.push_back({child->Serial(), layer, static_cast<int32_t>(rows.size())});
        }
    }
    return rows;
}

// When selling, the index is used unchecked, so the row must come from Rows() or be range checked
// first, as EntryText does. An item that is gone gives an empty text.
std::u16string ShopGump::RowText(const Row& row) const {
    if (sellMode_) {
        const ShopListEntry& entry = entries_[static_cast<size_t>(row.index)];
        return ShopRowText(entry.serial, entry.name, entry.price);
    }
    const DynamicObject* item = FindStockItem(row.layer, row.serial);
    return item != nullptr ? ShopRowText(item->Serial(), item->shopName, item->shopPrice) : std::u16string();
}

std::u16string ShopGump::EntryText(const BillEntry& entry) const {
    if (sellMode_) {
        return entry.index < entries_.size() ? RowText({entry.serial, 0, entry.index}) : std::u16string();
    }
    // The index plays no part when buying, since the item is found by layer and serial, so 0 will
    // do.
    return RowText({entry.serial, entry.layer, 0});
}

// Reads the price at the time of the call, so a total computed from it follows the item. An entry
// whose item is gone costs 0.
uint32_t ShopGump::UnitPrice(const BillEntry& entry) const {
    if (sellMode_) {
        return entry.index < entries_.size() ? entries_[entry.index].price : 0;
    }
    const DynamicObject* item = FindStockItem(entry.layer, entry.serial);
    return item != nullptr ? item->shopPrice : 0;
}

namespace {

// What Redraw needs to paint either kind of row. The image may be null, and hue 0 means the art
// keeps its own colours.
struct RowPicture {
    const RleImage* image = nullptr;
    uint16_t hue = 0;
};

} // namespace

// Has to give the same height as Redraw, or clicks would land on a different row from the one
// shown. Missing art counts as 0 here and as the minimum there, which comes to the same after the
// maximum is taken. A picture of 30 beside a text of 52 gives 52.
int32_t ShopGump::RowHeight(const Row& row) const {
    int32_t pictureHeight = 0;
    if (sellMode_) {
        const RleImage* image = GetArtEntry(entries_[static_cast<size_t>(row.index)].graphic + 0x4000);
        pictureHeight = image != nullptr ? image->Height() : 0;
    } else if (const DynamicObject* item = FindStockItem(row.layer, row.serial)) {
        const RleImage* image = GetArtEntry(item->displayedGraphic + 0x4000);
        pictureHeight = image != nullptr ? image->Height() : 0;
    }
    return std::max({MinimumRowHeight, pictureHeight, MeasureRowText(RowText(row))});
}

// A buy selection follows the item itself, so it survives rows being added or removed above it. A
// sell selection is a position, which holds because the entries keep their order.
bool ShopGump::IsSelected(const Row& row) const {
    return sellMode_ ? row.index == selectedIndex_
                     : row.serial == selectedSerial_ && row.layer == selectedLayer_;
}

void ShopGump::Select(const Row& row) {
    if (sellMode_) {
        selectedIndex_ = row.index;
    } else {
        selectedSerial_ = row.serial;
        selectedLayer_ = row.layer;
    }
}

// What is left to pick after the bill's share: a stock of 20 with 5 on the bill shows 15. Goods on
// the single-item layer count as 1, whatever amount the object carries.
int32_t ShopGump::AvailableAmount(const Row& row) const {
    int32_t amount = 0;
    if (sellMode_) {
        amount = entries_[static_cast<size_t>(row.index)].amount;
    } else if (row.layer == SingleItemLayer) {
        amount = 1;
    } else if (const DynamicObject* item = FindStockItem(row.layer, row.serial)) {
        amount = item->amount;
    }
    return amount - GetBillAmount(row.serial);
}

// Paints the whole window picture again from the current state. Selection colours and remaining
// amounts are part of that picture, so a change to either stays unseen until this runs. The row
// views are a fixed pool: all are hidden first, then handed out from the top to the visible rows.
void ShopGump::Redraw() {
    Image16* picture = LayerPicture(0);
    if (picture == nullptr) {
        return;
    }
    for (HtmlView* view : rowViews_) {
        view->SetVisible(false);
    }
    // A zero pixel is also what HitTest takes for outside the window, so old pixels must not
    // remain where the art leaves gaps.
    std::fill(picture->pixels.begin(), picture->pixels.end(), 0);
    {
        // This painter has no clip, since the background covers the whole window. The rows get a
        // second one limited to the inner rectangle.
        Painter painter(picture->View());
        DrawGumpArt(painter, Blit_CopyKeyed, ArtId(), 0, 0);
    }
    // The inner rectangle includes its right and bottom edges.
    const Rect inner{InnerLeft, InnerTop, InnerRight + 1, InnerBottom + 1};
    Painter painter(picture->View());
    painter.SetClip(inner);
    const std::vector<Row> rows = Rows();
    int32_t y = ListTop + 8;
    size_t viewsUsed = 0;
    bool reachedBottom = false;
    for (size_t r = static_cast<size_t>(std::max(firstRow_, 0)); r < rows.size(); ++r) {
        const Row& row = rows[r];
        if (y > InnerBottom) {
            reachedBottom = true;
            break;
        }
        if (r != static_cast<size_t>(firstRow_)) {
            // The bar is drawn only if its whole gap fits, but the position moves on regardless,
            // so the spacing matches RowAtPoint.
            if (y + RowGap < InnerBottom) {
                DrawThreePieceBar(InnerLeft, y, SeparatorArt, *picture, inner);
            }
            y += RowGap;
        }
        RowPicture shown;
        if (sellMode_) {
            const ShopListEntry& entry = entries_[static_cast<size_t>(row.index)];
            shown = {GetArtEntry(entry.graphic + 0x4000), entry.hue};
        } else if (const DynamicObject* item = FindStockItem(row.layer, row.serial)) {
            shown = {GetArtEntry(item->displayedGraphic + 0x4000), item->hue};
        }
        const int32_t pictureHeight = shown.image != nullptr ? shown.image->Height() : MinimumRowHeight;
        const bool selected = IsSelected(row);
        const int32_t hue = selected ? SelectedHue : RowHue;
        const int32_t colour = selected ? SelectedColour : RowColour;
        const std::u16string text = RowText(row);
        const int32_t textHeight = MeasureRowText(text);
        int32_t shownHeight = textHeight;
        // The text sits in views of its own, outside the painter's clip, so its height is cut by
        // hand. At y 200 a text 60 high would end at 262, past 234, and is cut to 32.
        if (y + 2 + shownHeight > InnerBottom) {
            shownHeight = InnerBottom - y - 2;
        }
        if (shownHeight > 0 && viewsUsed < rowViews_.size()) {
            HtmlView* view = rowViews_[viewsUsed++];
            view->SetRect(TextLeft, y + 2, TextWidth, shownHeight);
            view->SetText(text, colour);
            view->SetVisible(true);
        }
        const int32_t rowHeight = std::max({MinimumRowHeight, pictureHeight, textHeight});
        const std::string amount = std::to_string(AvailableAmount(row));
        const int32_t amountWidth =
            AsciiFont::TextWidth(AmountFont, static_cast<int32_t>(amount.size()), amount.c_str());
        DrawAsciiTop(painter, InnerRight - amountWidth, y + rowHeight - 29, AmountFont, hue, amount.c_str());
        if (shown.image != nullptr) {
            const int32_t tallest = std::max(pictureHeight, textHeight);
            // Centres a low row by the taller of picture and text: 20 and 30 in a row of 44 move
            // the picture down by 7. Next to a taller text the picture stays at the top.
            const int32_t top = tallest >= MinimumRowHeight ? y : y + (MinimumRowHeight - tallest) / 2;
            if (shown.hue != 0) {
                // The painter's hue is one lower than the item's, so 33 is passed as 32, and 0 has
                // been handled apart. Values above 60000 are replaced by 1.
                painter.SetHue(shown.hue > 60000 ? 1 : shown.hue - 1);
                painter.DrawRle(Blit_HueAll, shown.image, InnerLeft, top);
            } else {
                painter.DrawRle(Blit_Copy, shown.image, InnerLeft, top);
            }
        }
        y += rowHeight;
    }
    // Closes the list when it ends inside the area. An empty list also gets this one bar, at the
    // top.
    if (!reachedBottom && y <= InnerBottom) {
        DrawThreePieceBar(InnerLeft, y, SeparatorArt, *picture, inner);
    }
}

// Walks the same rows as Redraw, in bands of row height plus gap. Drawing begins 8 below ListTop,
// so a first row 44 high is painted from 66 to 110 and owns 58 to 120, while the next is painted
// from 128. A point on a boundary goes to the upper row, and one below the last band gives -1.
int32_t ShopGump::RowAtPoint(int32_t x, int32_t y) const {
    if (x < ListLeft || x > ListRight || y < ListTop || y > ListBottom) {
        return -1;
    }
    const std::vector<Row> rows = Rows();
    int32_t bandTop = ListTop;
    for (size_t r = static_cast<size_t>(std::max(firstRow_, 0)); r < rows.size(); ++r) {
        const int32_t bandBottom = bandTop + RowHeight(rows[r]) + RowGap;
        if (y <= bandBottom) {
            return static_cast<int32_t>(r);
        }
        bandTop = bandBottom;
    }
    return -1;
}

// When buying, only the stock layer is consulted, so goods on the single-item layer report 0, as
// an unknown serial does.
uint16_t ShopGump::GetListedAmount(uint32_t serial) const {
    if (sellMode_) {
        for (const ShopListEntry& entry : entries_) {
            if (entry.serial == serial) {
                return entry.amount;
            }
        }
        return 0;
    }
    const DynamicObject* item = FindStockItem(StockLayer, serial);
    return item != nullptr ? item->amount : 0;
}

uint16_t ShopGump::GetBillAmount(uint32_t serial) const {
    for (const BillEntry& entry : list_) {
        if (entry.serial == serial) {
            return entry.amount;
        }
    }
    return 0;
}

// The total is computed before the bill is painted so that the new figure can show. Only the bill
// is refreshed; the shop's own picture is left to the caller.
void ShopGump::ListChanged() {
    if (bill_ != nullptr) {
        bill_->RecomputeTotal();
        bill_->Redraw();
    }
}

// The position must be valid. Erasing invalidates iterators into list_, so callers must not touch
// theirs afterwards. The bill hears of it once the entry is gone.
void ShopGump::RemoveEntry(size_t position) {
    list_.erase(list_.begin() + static_cast<std::ptrdiff_t>(position));
    if (bill_ != nullptr) {
        bill_->OnEntryRemoved(position);
    }
}

namespace {

// An existing entry's new amount: capped by the stock, then at 999; 0 or less removes it.
int64_t ChangedAmount(int64_t amount, int64_t delta, int64_t limit) {
    // Works in 64 bits so the sum cannot wrap. With a limit of 2000, 995 plus 10 is 1005 and
    // becomes 999; 3 minus 5 gives -2, which tells the caller to remove the entry.
    const int64_t changed = std::min(amount + delta, limit);
    return changed >= 1000 ? ShopGump::MaxListedAmount : changed;
}

} // namespace

// Changes the entry for this serial by delta, which may be negative, or creates it. An item no
// longer in stock leaves the list untouched.
void ShopGump::AddBuyEntry(uint8_t layer, uint32_t serial, int32_t delta) {
    const DynamicObject* item = FindStockItem(layer, serial);
    if (item == nullptr) {
        return;
    }
    const int64_t stock = item->amount;
    const int64_t limit = layer == SingleItemLayer ? 1 : stock;
    const auto found =
        std::find_if(list_.begin(), list_.end(), [&](const BillEntry& e) { return e.serial == serial; });
    if (found != list_.end()) {
        const int64_t amount = ChangedAmount(found->amount, delta, limit);
        if (amount >= 1) {
            found->amount = static_cast<uint16_t>(amount);
        } else {
            RemoveEntry(static_cast<size_t>(found - list_.begin()));
        }
    } else {
        // Only a positive step may open an entry, and an empty stack would open one with amount 0.
        // Single items skip the stock test because their limit is fixed at 1.
        if (delta <= 0 || (layer != SingleItemLayer && stock == 0)) {
            return;
        }
        list_.push_back({layer, serial, 0, static_cast<uint16_t>(std::min<int64_t>(delta, limit))});
    }
    ListChanged();
}

void ShopGump::AddSellEntry(int32_t index, int32_t delta) {
    if (index < 0 || static_cast<size_t>(index) >= entries_.size()) {
        return;
    }
    const ShopListEntry& offer = entries_[static_cast<size_t>(index)];
    const int64_t stock = offer.amount;
    // Matched by position in the offer, not by serial as in buying, since the index is what later
    // finds the entry's text and price.
    const auto found =
        std::find_if(list_.begin(), list_.end(), [&](const BillEntry& e) { return e.index == index; });
    if (found != list_.end()) {
        const int64_t amount = ChangedAmount(found->amount, delta, stock);
        if (amount >= 1) {
            found->amount = static_cast<uint16_t>(amount);
        } else {
            RemoveEntry(static_cast<size_t>(found - list_.begin()));
        }
    } else {
        if (delta <= 0 || stock <= 0) {
            return;
        }
        list_.push_back({0, offer.serial, static_cast<uint16_t>(index),
                         static_cast<uint16_t>(std::min<int64_t>(delta, stock))});
    }
    ListChanged();
}

// Brings the bill back in line after stock has changed. An entry of 10 against a stack now at 6 is
// lowered to 6 with a message, an entry whose item is gone is removed, and one still covered is
// left alone without a repaint.
void ShopGump::OnStockDropped(uint32_t serial) {
    if (sellMode_) {
        return;
    }
    const auto found =
        std::find_if(list_.begin(), list_.end(), [&](const BillEntry& e) { return e.serial == serial; });
    if (found == list_.end()) {
        return;
    }
    if (const DynamicObject* item = FindStockItem(found->layer, serial)) {
        // A single item has no quantity to compare, so its entry stands for as long as the item
        // exists.
        if (found->layer != StockLayer || item->amount >= found->amount) {
            return;
        }
        found->amount = item->amount;
        char line[256];
        std::snprintf(line, sizeof line, "%s dropped to quantity (%d).", item->GetDisplayName().c_str(),
                      item->amount);
        ShowSystemMessage(0, 0, line);
    } else {
        RemoveEntry(static_cast<size_t>(found - list_.begin()));
        ShowSystemMessage(0, 0, "Item removed from shopping list.");
    }
    ListChanged();
}

// Takes a plain Gump pointer and does nothing for any other kind of window. Buying also sends the
// layer of each item, which a sale does not need. The list is left as it is, and the window stays
// open here.
void ShopGump::SendTransaction(Gump* window) {
    auto* shop = gump_cast<ShopGump>(window);
    if (shop == nullptr) {
        return;
    }
    shop->pending_ = true;
    PacketWriter packet;
    if (shop->sellMode_) {
        std::vector<SoldItem> items;
        for (const BillEntry& entry : shop->list_) {
            items.push_back({entry.serial, entry.amount});
        }
        BuildSellItemsPacket(packet, shop->vendorSerial_, items);
    } else {
        std::vector<BoughtItem> items;
        for (const BillEntry& entry : shop->list_) {
            items.push_back({entry.layer, entry.serial, entry.amount});
        }
        BuildBuyItemsPacket(packet, shop->vendorSerial_, 2, items);
    }
    SendPacket(packet);
}

void ShopGump::ScrollBy(int32_t step) {
    // The list holds still while the bill is being signed; AddSelected refuses for the same
    // reason.
    if (bill_ != nullptr && bill_->IsSigning()) {
        return;
    }
    const int32_t count = static_cast<int32_t>(Rows().size());
    // The last row may become the top one, so five rows allow 0 to 4. The inner maximum keeps the
    // upper bound from falling to -1 on an empty list, where clamp would be undefined.
    firstRow_ = std::clamp(firstRow_ + step, 0, std::max(count - 1, 0));
    Redraw();
    thumb_->SetPosition(firstRow_, count);
}

void ShopGump::ScrollUp(Gump* window) {
    if (auto* shop = gump_cast<ShopGump>(window)) {
        shop->ScrollBy(-1);
    }
}

void ShopGump::ScrollDown(Gump* window) {
    if (auto* shop = gump_cast<ShopGump>(window)) {
        shop->ScrollBy(1);
    }
}

void ShopGump::AddSelected(Gump* window) {
    auto* shop = gump_cast<ShopGump>(window);
    if (shop == nullptr || (shop->bill_ != nullptr && shop->bill_->IsSigning())) {
        return;
    }
    // Each call advances the counter behind RepeatStep, and the cap at 100 stops it growing while
    // the step stays at 10.
    const auto nextStep = [shop] {
        shop->buttonMarker = std::min(shop->buttonMarker + 1, 100);
        return RepeatStep(shop->buttonMarker);
    };
    if (!shop->sellMode_) {
        const DynamicObject* item = shop->FindStockItem(shop->selectedLayer_, shop->selectedSerial_);
        if (item != nullptr) {
            // Shift asks for the whole stack at once and leaves the repeat counter alone, because
            // nextStep is then not called.
            const int32_t step = ShiftHeld() ? item->amount : nextStep();
            shop->AddBuyEntry(shop->selectedLayer_, shop->selectedSerial_, step);
        }
    } else if (!shop->entries_.empty()) {
        shop->AddSellEntry(shop->selectedIndex_, nextStep());
    }
    shop->Redraw();
}

void ShopGump::Draw(Painter& painter) {
    Gump::Draw(painter);
}

bool ShopGump::HitTest(int32_t x, int32_t y) const {
    const Image16* picture = CurrentPicture();
    // Transparent parts of the art do not count as the window.
    return picture != nullptr && picture->PixelAt(x, y) != 0;
}

void ShopGump::OnLButtonDown(int32_t x, int32_t y) {
    BringToFront(false);
    // Remembers whether the press began on a row. That decides whether a drag moves the window and
    // whether a release may add the item.
    hit_ = false;
    TradeWindowParts::Press(click_, clickState_, x, y);
    const int32_t row = RowAtPoint(x, y);
    if (row >= 0) {
        const std::vector<Row> rows = Rows();
        Select(rows[static_cast<size_t>(row)]);
        hit_ = true;
        Redraw();
    }
}

void ShopGump::OnMouseDrag(int32_t x, int32_t y) {
    if (!click_.pressed) {
        return;
    }
    TradeWindowParts::DragMoved(click_, clickState_, x, y);
    if (!hit_) {
        MoveBy(x - click_.pressX, y - click_.pressY, true);
        if (bill_ != nullptr) {
            // Placed from the shop's new corner instead of being moved by the same distance, so
            // the two cannot drift apart.
            bill_->MoveTo(Left() + BillOffsetX, Top() + BillOffsetY, false);
        }
    }
}

void ShopGump::OnLButtonUp(int32_t, int32_t) {
    // Release comes first in the condition so that the click state is brought up to date even for
    // a press that missed the rows.
    if (TradeWindowParts::Release(click_, clickState_) && hit_) {
        AddSelected(this);
    }
    ReleaseMouseCapture(this);
}

// Runs later, from OnIdle, so it works from the stored press point and looks the row up again, as
// the list may have changed since. While a target is being asked for, a stock item answers it;
// otherwise the item's properties are shown.
void ShopGump::RunSingleClick() {
    const int32_t row = RowAtPoint(click_.pressX, click_.pressY);
    if (row < 0) {
        return;
    }
    const Row picked = Rows()[static_cast<size_t>(row)];
    if (!sellMode_ && hit_ && ThePlayerSession().TargetingActive) {
        if (DynamicObject* item = FindStockItem(picked.layer, picked.serial)) {
            SendTargetReplyForObject(item);
        }
        return;
    }
    ItemProps::OnHover(picked.serial, 1, 0);
}

void ShopGump::OnIdle() {
    if (TradeWindowParts::SingleClickDue(click_, clickState_)) {
        RunSingleClick();
    }
}

void ShopGump::OnMouseHover(int32_t x, int32_t y) {
    RestoreDefaultCursor(0);
    const int32_t row = RowAtPoint(x, y);
    if (row >= 0) {
        ItemProps::OnHover(Rows()[static_cast<size_t>(row)].serial, 0, 0);
    } else {
        CallHook(&GameWindowKinds::hideItemProps);
    }
}

void ShopGump::OnRButtonUp(int32_t, int32_t) {
    // The capture is given up while the window still exists, before Close.
    ReleaseMouseCapture(this);
    Close();
}

void ShopGump::OnScroll(int32_t position, int32_t range, Gump*) {
    const int64_t count = static_cast<int64_t>(Rows().size());
    // An empty list or a zero range has no row to show first.
    firstRow_ =
        count > 0 && range > 0
            ? static_cast<int32_t>(std::clamp<int64_t>(int64_t{position} * count / range, 0, count - 1))
            : 0;
    Redraw();
}

ShopGump* ShopGumpForSale(int32_t x, int32_t y, WorldObject* vendor, std::span<const ShopListEntry> entries) {
    auto* shop = new ShopGump(x, y, vendor, entries);
    shop->Link(nullptr);
    // The constructor linked the bill before the shop was linked here, so the bill is raised
    // afterwards to lie above the shop it overlaps.
    if (shop->Bill() != nullptr) {
        shop->Bill()->BringToFront(false);
    }
    return shop;
}
