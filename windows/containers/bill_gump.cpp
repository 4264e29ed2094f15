/*
 * Shows the shopping list of a vendor trade, lets the player change it and sends the trade once an
 * animated signature is complete. The list belongs to the paired shop window: this one reads it
 * through a weak handle and asks the shop for each change of amount. Redraw paints the background,
 * the rows from firstShown_ on and the totals into a layer picture, which Draw copies to the
 * screen before the child controls. Signing is a state that Animate advances, and while it lasts
 * the list can be neither changed nor scrolled by the buttons. Closing the bill closes the shop
 * too.
 */
#include "windows/containers/bill_gump.h"

#include "core/call_hook.h"
#include "core/ticks.h"
#include "display/cursor.h"
#include "gfx/painter.h"
#include "gfx/span_painters.h"
#include "net/account_session.h"
#include "platform/display.h"
#include "resources/ascii_font.h"
#include "resources/gump_art.h"
#include "ui/button.h"
#include "ui/game_window_kinds.h"
#include "ui/html_document.h"
#include "ui/html_view.h"
#include "ui/mouse_capture.h"
#include "ui/thumb.h"
#include "windows/containers/shop_gump.h"
#include "windows/containers/trade_window_parts.h"
#include "windows/properties/item_properties.h"

#include <algorithm>
#include <string>

namespace {

using TradeWindowParts::DrawAsciiTop;

constexpr int32_t BuyArt = 2161;
constexpr int32_t SellArt = 2163;
constexpr int32_t ThumbArt = 2088;
// Draw clips the child controls to the list rectangle. The inner one is two pixels smaller on each
// side; it clips the amounts, and its edges decide which rows are shown and hit.
constexpr int32_t ListLeft = 17, ListTop = 66, ListRight = 243, ListBottom = 156;
constexpr int32_t InnerLeft = 19, InnerTop = 68, InnerRight = 241, InnerBottom = 154;
constexpr int32_t AmountFont = 9, AmountHue = 543;
constexpr int32_t TotalHue = 902;
constexpr int32_t RowColour = 13540;
constexpr int32_t SignatureFont = 5, SignatureHue = 902;
constexpr int32_t SignatureX = 72, SignatureY = 194;
constexpr int32_t PlusArt = 55, MinusArt = 56;
// While the bill is dragged, the shop window is kept this far to the left of it and above it.
constexpr int32_t ShopOffsetX = 170, ShopOffsetY = 214;

// The total as the bill can show it.
std::string TotalText(int64_t total) {
    // A total of 3000000000 is shown as 2147483647; total_ itself keeps the full value.
    return std::to_string(std::clamp<int64_t>(total, INT32_MIN, INT32_MAX));
}

// An empty character name is replaced, so there is always some text for the signature animation to
// write.
const char* SignatureName() {
    const char* name = TheAccountSession().CharacterName;
    return name[0] != '\0' ? name : "NoName";
}

} // namespace

BillGump::BillGump(int32_t x, int32_t y, ShopGump* shop, bool sellMode)
    : Gump(x, y, nullptr, 1, 0, 0), sellMode_(sellMode), shop_(shop) {
    AddKind(GumpKind::BillGump);
    AddKind(GumpKind::ClosedForHouseDesign);
    SetTypeName("bill gump");
    TradeWindowParts::CreateRowViews(this, rowViews_);
    // Redraw prints total_ as it stands, so it must be computed before the first Redraw below.
    RecomputeTotal();
    const int32_t art = sellMode_ ? SellArt : BuyArt;
    int32_t width = 0, height = 0;
    GetGumpArtSize(art, &width, &height);
    SetArtId(art);
    SetBounds(x, y, width, height);
    SetRowStride(width);
    // Redraw returns at once without this picture, so it has to exist before the first drawing.
    CreateLayerPicture(0);
    thumb_ = new Thumb(236, 66, true, 154, this, ThumbArt);
    thumb_->SetPosition(0, 1);
    (new Button(232, 50, 251, 62, ButtonType::AutoRepeat, 0, ScrollUp, 0))->Link(this);
    (new Button(232, 156, 251, 171, ButtonType::AutoRepeat, 0, ScrollDown, 0))->Link(this);
    (new Button(34, 196, 54, 218, ButtonType::Push, 0, BeginSigning, 0))->Link(this);
    (new Button(207, 200, 223, 215, ButtonType::Push, 0, ClearEntries, 0))->Link(this);
    Redraw();
}

// A bill destroyed without being closed still parts from its shop. After a normal close the handle
// is already empty and this does nothing.
BillGump::~BillGump() {
    OnClosing();
}

void BillGump::OnClosing() {
    if (ShopGump* shop = shop_.Get()) {
        // Both ends of the pairing are cut before the shop closes, so if its closing leads back
        // here, OnClosing finds no shop and stops.
        shop_.Reset();
        shop->ForgetBill();
        shop->Close();
    }
}

// Null until PlaceRowButtons has met the serial. A pair stays in rowButtons_ after its entry has
// left the list, so a result does not prove that the entry still exists.
Button* BillGump::PlusButton(uint32_t serial) const {
    for (const RowButtons& row : rowButtons_) {
        if (row.serial == serial) {
            return row.plus;
        }
    }
    return nullptr;
}

Button* BillGump::MinusButton(uint32_t serial) const {
    for (const RowButtons& row : rowButtons_) {
        if (row.serial == serial) {
            return row.minus;
        }
    }
    return nullptr;
}

// Gives 0 without a shop. The amount is widened before the multiplication, so 1000 items at
// 3000000 add up to 3000000000 without overflowing 32 bits.
void BillGump::RecomputeTotal() {
    total_ = 0;
    if (shop_ == nullptr) {
        return;
    }
    for (const BillEntry& entry : shop_->ShoppingList()) {
        total_ += int64_t{entry.amount} * shop_->UnitPrice(entry);
    }
}

// Call this after the list has shrunk, since count is taken as the new size. With entry 3 shown
// first, removing entry 1 makes it 2, so the same entry stays on top. Removing entry 3 itself
// keeps the index, and the next entry moves into it.
void BillGump::OnEntryRemoved(size_t position) {
    const size_t count = shop_ != nullptr ? shop_->ShoppingList().size() : 0;
    if (position < firstShown_) {
        --firstShown_;
    } else if (position == firstShown_ && firstShown_ >= count && firstShown_ > 0) {
        // No next entry: the previous one is shown first.
        firstShown_ = count - 1;
    }
}

// Paints the whole picture anew from the shop's list. It does not compute the total, so
// RecomputeTotal has to run first when amounts have changed.
void BillGump::Redraw() {
    Image16* picture = LayerPicture(0);
    if (picture == nullptr || shop_ == nullptr) {
        return;
    }
    // All views are hidden first and only those given a row are shown again, so a shorter list
    // leaves no old text behind.
    for (HtmlView* view : rowViews_) {
        view->SetVisible(false);
    }
    std::fill(picture->pixels.begin(), picture->pixels.end(), 0);
    Painter painter(picture->View());
    DrawGumpArt(painter, Blit_CopyKeyed, ArtId(), 0, 0);
    // The amounts get a painter of their own, clipped to the list, so that a row at the lower edge
    // is cut off there while the background and totals stay unclipped.
    Painter rows(picture->View());
    rows.SetClip({InnerLeft, InnerTop, InnerRight, InnerBottom});
    const std::vector<BillEntry>& list = shop_->ShoppingList();
    size_t viewsUsed = 0;
    int32_t y = InnerTop;
    // Rows start at 68, 103 and 138; the next would start at 173, past 154, so at most three are
    // drawn and the ten views suffice.
    for (size_t n = firstShown_; n < list.size() && y <= InnerBottom; ++n) {
        const std::string amount = std::to_string(list[n].amount);
        const int32_t width =
            AsciiFont::TextWidth(AmountFont, static_cast<int32_t>(amount.size()), amount.c_str());
        // Amounts up to 25 pixels wide end at x 44: a width of 10 starts at 34 and one of 25 at
        // 19. Anything wider starts at 19 as well and runs to the right instead of leaving the
        // list.
        const int32_t x = width <= 25 ? 44 - width : InnerLeft;
        DrawAsciiTop(rows, x, y + 4, AmountFont, AmountHue, amount.c_str());
        if (viewsUsed < rowViews_.size()) {
            HtmlView* view = rowViews_[viewsUsed++];
            view->SetRect(54, y, 130, RowHeight);
            view->SetText(shop_->EntryText(list[n]), RowColour);
            view->SetVisible(true);
        }
        y += RowHeight;
    }
    PlaceRowButtons();
    const std::string total = TotalText(total_);
    // A sale shows its total on the right. A purchase shows its total on the left and the player's
    // gold on the right.
    if (sellMode_) {
        DrawAsciiTop(painter, 188, 172, AmountFont, TotalHue, total.c_str());
    } else {
        DrawAsciiTop(painter, 70, 171, AmountFont, TotalHue, total.c_str());
        const std::string gold = std::to_string(shop_->Gold());
        DrawAsciiTop(painter, 188, 171, AmountFont, TotalHue, gold.c_str());
    }
}

// Gives each listed serial one pair of buttons, made when it is first met and then reused and
// moved. It uses shop_ without a test, so the caller must have checked it, as Redraw does.
void BillGump::PlaceRowButtons() {
    const std::vector<BillEntry>& list = shop_->ShoppingList();
    const auto place = [](Button* button, int32_t y0) {
        if (y0 > InnerBottom) {
            button->SetVisible(false);
            return;
        }
        // The height shrinks at the lower edge. Rows put their buttons at 76, 111 and 146, and the
        // third has only 154 - 146 = 8 pixels left instead of 17.
        button->SetBounds(button->Left(), y0, button->Width(), std::min(17, InnerBottom - y0));
        button->SetVisible(true);
    };
    std::vector<uint32_t> placed;
    int32_t y0 = 76;
    for (size_t n = firstShown_; n < list.size(); ++n, y0 += RowHeight) {
        const uint32_t serial = list[n].serial;
        placed.push_back(serial);
        if (PlusButton(serial) == nullptr) {
            RowButtons row{
                serial, new Button(201, y0, ButtonType::AutoRepeat, 0, IncrementEntry, PlusArt, PlusArt, 0),
                new Button(221, y0, ButtonType::AutoRepeat, 0, DecrementEntry, MinusArt, MinusArt, 0)};
            for (Button* button : {row.plus, row.minus}) {
                // The id carries the serial, which Step reads back from buttonValue to find the
                // entry. The casts to signed and back keep all 32 bits.
                button->SetId(static_cast<int32_t>(serial), true);
                button->Link(this);
            }
            rowButtons_.push_back(row);
        }
        place(PlusButton(serial), y0);
        place(MinusButton(serial), y0);
    }
    // Pairs whose entry was removed or scrolled off the top are hidden but kept for reuse. Those
    // below the list have already been hidden by the placing step.
    for (const RowButtons& row : rowButtons_) {
        if (std::find(placed.begin(), placed.end(), row.serial) == placed.end()) {
            row.plus->SetVisible(false);
            row.minus->SetVisible(false);
        }
    }
}

// Maps a point of the window to the serial of the row under it, or 0. Points above the list must
// be refused before the division, which rounds towards zero: y 60 would give (60 - 68) / 35 = 0
// and so hit the first row.
uint32_t BillGump::ItemAtPoint(int32_t x, int32_t y) const {
    if (shop_ == nullptr || x <= InnerLeft || x >= InnerRight || y < InnerTop) {
        return 0;
    }
    // A y of 110 gives (110 - 68) / 35 = 1, the second shown row, whose top is 103.
    const size_t n = static_cast<size_t>((y - InnerTop) / RowHeight);
    const int32_t rowTop = InnerTop + static_cast<int32_t>(n) * RowHeight;
    const std::vector<BillEntry>& list = shop_->ShoppingList();
    if (rowTop > InnerBottom || firstShown_ + n >= list.size()) {
        return 0;
    }
    return list[firstShown_ + n].serial;
}

// Each call while signing uncovers six more pixels of the name. A name 80 pixels wide gives a
// width of 82 and is finished by the fourteenth call; long names stop at 124.
void BillGump::Animate() {
    if (!signing_) {
        return;
    }
    const char* name = SignatureName();
    int32_t textWidth = 0, textHeight = 0, baseline = 0;
    AsciiFont::MeasureText(SignatureFont, name, &textWidth, &textHeight, &baseline);
    const int32_t width = std::min(textWidth + 2, MaxSignatureWidth);
    signatureWidth_ = std::min(signatureWidth_ + SignatureStep, width);
    Image16* picture = LayerPicture(0);
    if (picture != nullptr && width > 0 && textHeight > 0) {
        // The name is drawn whole into a scratch picture and copied through a clip that grows with
        // each call, so letters appear gradually, not one at a time.
        Image16 scratch(static_cast<uint16_t>(width), static_cast<uint16_t>(textHeight), picture->layout);
        Painter scratchPainter(scratch.View());
        DrawAsciiTop(scratchPainter, 0, 0, SignatureFont, SignatureHue, name);
        Painter painter(picture->View());
        painter.SetClip({SignatureX, SignatureY, SignatureX + signatureWidth_, SignatureY + textHeight});
        painter.DrawBitmap(Blit_CopyKeyed, scratch.View(), SignatureX, SignatureY);
    }
    if (signatureWidth_ >= width) {
        // The state ends before the trade is sent, so later calls of Animate cannot send it again.
        signing_ = false;
        if (shop_ != nullptr) {
            ShopGump::SendTransaction(shop_.Get());
        }
    }
}

// Only starts the state; Animate does the writing and the sending. A second press while signing is
// ignored and does not restart the signature.
void BillGump::BeginSigning(Gump* window) {
    auto* bill = gump_cast<BillGump>(window);
    if (bill != nullptr && !bill->signing_) {
        bill->signing_ = true;
        bill->signatureWidth_ = 0;
    }
}

void BillGump::ClearEntries(Gump* window) {
    auto* bill = gump_cast<BillGump>(window);
    if (bill == nullptr || bill->shop_ == nullptr) {
        return;
    }
    // A bill being signed keeps its entries: clearing now would send an empty trade.
    if (bill->signing_) {
        return;
    }
    ShopGump* shop = bill->shop_.Get();
    // Each pass takes the front entry down by its full amount, which normally removes it. The size
    // is compared after each attempt, so an entry that nothing can remove ends the loop instead of
    // repeating it forever.
    while (!shop->ShoppingList().empty()) {
        const size_t before = shop->ShoppingList().size();
        // This is a copy because the calls below can erase the entry from the list while its
        // values are still needed.
        const BillEntry first = shop->ShoppingList().front();
        if (bill->sellMode_) {
            shop->AddSellEntry(first.index, -int32_t{first.amount});
        } else {
            shop->AddBuyEntry(first.layer, first.serial, -int32_t{first.amount});
        }
        if (shop->ShoppingList().size() == before) {
            // The vendor's item is gone, so the shop cannot lower it: drop the entry here.
            shop->OnStockDropped(first.serial);
            if (shop->ShoppingList().size() == before) {
                break;
            }
        }
    }
    shop->Redraw();
    bill->thumb_->SetPosition(0, 1);
}

// Changes the amount of the entry whose button is pressed, up or down by direction. It ignores
// serials that are no longer listed, which a held button can still report after its entry has
// gone.
void BillGump::Step(int32_t direction) {
    if (signing_ || shop_ == nullptr) {
        return;
    }
    const uint32_t serial = static_cast<uint32_t>(buttonValue);
    const std::vector<BillEntry>& list = shop_->ShoppingList();
    const auto found =
        std::find_if(list.begin(), list.end(), [&](const BillEntry& e) { return e.serial == serial; });
    if (found == list.end()) {
        return;
    }
    // The marker counts the repeats up to 100, and RepeatStep derives the size of the change from
    // it.
    buttonMarker = std::min(buttonMarker + 1, 100);
    const int32_t step = RepeatStep(buttonMarker) * direction;
    // The entry is copied, since lowering the amount may erase it and leave the iterator invalid.
    const BillEntry entry = *found;
    if (sellMode_) {
        shop_->AddSellEntry(entry.index, step);
    } else {
        shop_->AddBuyEntry(entry.layer, entry.serial, step);
    }
    // The handle is tested again in case the change took the shop window away.
    if (shop_ != nullptr) {
        shop_->Redraw();
    }
}

void BillGump::IncrementEntry(Gump* window) {
    if (auto* bill = gump_cast<BillGump>(window)) {
        bill->Step(1);
    }
}

void BillGump::DecrementEntry(Gump* window) {
    if (auto* bill = gump_cast<BillGump>(window)) {
        bill->Step(-1);
    }
}

// Moves the first shown entry by one, stopping at both ends of the list. The test adds 1 to the
// position rather than taking 1 from count, which is unsigned and would wrap for an empty list.
void BillGump::ScrollBy(int32_t direction) {
    if (signing_ || shop_ == nullptr) {
        return;
    }
    const size_t count = shop_->ShoppingList().size();
    if (direction > 0 && firstShown_ + 1 < count) {
        ++firstShown_;
    } else if (direction < 0 && firstShown_ > 0) {
        --firstShown_;
    }
    Redraw();
    // The position is given with the entry count as its range, the same scale from which OnScroll
    // converts back.
    thumb_->SetPosition(static_cast<int32_t>(firstShown_), static_cast<int32_t>(count));
}

void BillGump::ScrollUp(Gump* window) {
    if (auto* bill = gump_cast<BillGump>(window)) {
        bill->ScrollBy(-1);
    }
}

void BillGump::ScrollDown(Gump* window) {
    if (auto* bill = gump_cast<BillGump>(window)) {
        bill->ScrollBy(1);
    }
}

// Scales the thumb's position to an entry: position 5 of range 10 in a list of four gives 5 * 4 /
// 10 = 2. Position 10 would give 4 and is clamped to the last index, 3. An empty list or a range
// of 0 gives 0.
void BillGump::OnScroll(int32_t position, int32_t range, Gump*) {
    const int64_t count = shop_ != nullptr ? static_cast<int64_t>(shop_->ShoppingList().size()) : 0;
    firstShown_ =
        count > 0 && range > 0
            ? static_cast<size_t>(std::clamp<int64_t>(int64_t{position} * count / range, 0, count - 1))
            : 0;
    Redraw();
}

void BillGump::Draw(Painter& painter) {
    if (!IsVisible()) {
        return;
    }
    const Image16* picture = CurrentPicture();
    if (picture == nullptr) {
        return;
    }
    int32_t x = 0, y = 0;
    LocalToScreen(x, y);
    painter.DrawBitmap(Blit_CopyKeyed, picture->View(), x, y);
    const Rect update = painter.Clip();
    const Rect list = Intersect(update, Rect{x + ListLeft, y + ListTop, x + ListRight, y + ListBottom});
    // Children are drawn from the last to the first. The thumb may use the whole update area,
    // while row texts and buttons are cut at the list's edges.
    for (Gump* child = LastChild(); child != nullptr; child = child->PreviousSibling()) {
        painter.SetClip(child == thumb_ ? update : list);
        child->Draw(painter);
    }
    // The caller's clip is put back, since the painter is shared with whatever is drawn next.
    painter.SetClip(update);
}

bool BillGump::HitTest(int32_t x, int32_t y) const {
    const Image16* picture = CurrentPicture();
    if (picture != nullptr && picture->PixelAt(x, y) != 0) {
        return true;
    }
    // Where the picture is transparent, a visible control can still take the point.
    for (Gump* child = FirstChild(); child != nullptr; child = child->NextSibling()) {
        if (child->IsVisible() && !child->IsHitTestDisabled() &&
            child->HitTest(x - child->Left(), y - child->Top())) {
            return true;
        }
    }
    return false;
}

void BillGump::OnLButtonDown(int32_t x, int32_t y) {
    if (shop_ != nullptr) {
        shop_->BringToFront(false);
    }
    TradeWindowParts::Press(click_, clickState_, x, y);
}

void BillGump::OnMouseDrag(int32_t x, int32_t y) {
    if (!click_.pressed) {
        return;
    }
    TradeWindowParts::DragMoved(click_, clickState_, x, y);
    // The press point is in window coordinates, so moving by the difference brings it back under
    // the pointer. The shop is then placed from the bill's new position.
    MoveBy(x - click_.pressX, y - click_.pressY, true);
    if (shop_ != nullptr) {
        shop_->MoveTo(Left() - ShopOffsetX, Top() - ShopOffsetY, false);
    }
}

void BillGump::OnLButtonUp(int32_t, int32_t) {
    TradeWindowParts::Release(click_, clickState_);
    ReleaseMouseCapture(this);
}

void BillGump::OnIdle() {
    if (!TradeWindowParts::SingleClickDue(click_, clickState_)) {
        return;
    }
    // The lookup uses the point of the press, since the pointer may have moved during the wait for
    // a second click.
    if (const uint32_t serial = ItemAtPoint(click_.pressX, click_.pressY); serial != 0) {
        ItemProps::OnHover(serial, 1, 0);
    }
}

void BillGump::OnMouseHover(int32_t x, int32_t y) {
    RestoreDefaultCursor(0);
    if (const uint32_t serial = ItemAtPoint(x, y); serial != 0) {
        ItemProps::OnHover(serial, 0, 0);
    } else {
        CallHook(&GameWindowKinds::hideItemProps);
    }
}

void BillGump::OnRButtonUp(int32_t, int32_t) {
    ReleaseMouseCapture(this);
    Close();
}
