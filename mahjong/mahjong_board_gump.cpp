/*
 * Builds the mahjong table window, paints its cloth and labels, and passes events between the
 * model and the child gumps. The constructor creates the model first, then the children, then
 * registers itself as the model's view; RefreshFromModel carries model state to the screen, while
 * clicks and toggles go back through the model's Send methods. Callbacks that run later look the
 * table up again through TheMahjongWindow, since it may have closed meanwhile. OnClosing undoes
 * the whole arrangement once, whether it is reached by closing or by destruction.
 */
#include "mahjong/mahjong_board_gump.h"

#include "core/call_hook.h"
#include "mahjong/mahjong_close_box.h"
#include "mahjong/mahjong_dice_gump.h"
#include "mahjong/mahjong_panel_gump.h"
#include "mahjong/mahjong_piece_gumps.h"
#include "mahjong/mahjong_score_gumps.h"
#include "mahjong/mahjong_text.h"
#include "mahjong/mahjong_text_gump.h"

#include "core/hook_tables.h"
#include "core/live_objects.h"
#include "display/cursor.h"
#include "display/main_window_requests.h"
#include "gfx/painter.h"
#include "gfx/span_painters.h"
#include "resources/gump_art.h"
#include "resources/text_drawing.h"
#include "resources/unicode_font.h"
#include "ui/menu_bar_clearance.h"
#include "ui/mouse_capture.h"
#include "ui/targeting.h"
#include "ui/toggle_control.h"
#include "world/player_session.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace {

constexpr int32_t LabelFont = 2;
constexpr int32_t SeatToggleUnchecked = 11400;
constexpr int32_t SeatToggleChecked = 11410;
constexpr int32_t SeatToggleTooltip = 1062707;
constexpr int32_t DiceTooltip = 1062769;
constexpr int32_t ToggleFont = 1;
constexpr int32_t ToggleHue = 902;
constexpr int32_t SeatCount = 4;

// The board window while it is open.
struct MahjongWindowState {
    Weak<MahjongBoardGump> board;
};

// Returns a reference, so callers set and clear the stored window through it.
Weak<MahjongBoardGump>& OpenWindow() {
    return ContextObject<MahjongWindowState>().board;
}

Size ArtSize(int32_t art) {
    int32_t width = 0, height = 0;
    GetGumpArtSize(art, &width, &height);
    return {width, height};
}

std::u16string Widened(const std::string& text) {
    std::u16string wide;
    for (const char c : text) {
        // Each byte becomes one UTF-16 unit. The step through unsigned char stops sign extension:
        // 0xE9 becomes 0x00E9, not 0xFFE9.
        wide.push_back(static_cast<char16_t>(static_cast<unsigned char>(c)));
    }
    return wide;
}

// A seat pick ended: a pick (not a cancel) sends the command for the side under the pointer, while
// the player still controls the table.
void SendSeatCommandAtPointer(bool picked, uint16_t command) {
    // The pick ends some time after it began, so the table, its model and the player's control are
    // all checked again here.
    MahjongBoardGump* table = TheMahjongWindow();
    MahjongGame* game = table != nullptr ? table->Game() : nullptr;
    if (!picked || game == nullptr || !game->LocalPlayerControls()) {
        return;
    }
    int32_t px = 0, py = 0;
    GetCursorPointerPosition(px, py);
    const Rect board = table->ScreenRect();
    // The pointer position is in screen coordinates and the regions are in board coordinates: with
    // the board at (5, 32), a pointer at (105, 132) is tested as (100, 100).
    const int32_t side = MahjongSideAt(px - board.left, py - board.top);
    if (side < 0) {
        return;
    }
    if (command == 0x0F) {
        game->SendSeatCommand0F(side);
    } else {
        game->SendSeatCommand10(side);
    }
}

// The targeting callback has no parameter for the command, so each of the two commands has its own
// function.
void PickSeatFor0F(bool picked, uint32_t) {
    SendSeatCommandAtPointer(picked, 0x0F);
}

void PickSeatFor10(bool picked, uint32_t) {
    SendSeatCommandAtPointer(picked, 0x10);
}

} // namespace

MahjongBoardGump* TheMahjongWindow() {
    return OpenWindow().Get();
}

void ShowMahjongPointer() {
    if (ThePlayerSession().TargetingActive) {
        SetCursorKind(CursorKindTargeting);
    } else {
        RestoreDefaultCursor(0);
    }
}

// Two table regions map to each side, for instance 4 and 8 to seat 0. Seat 1, whose label is drawn
// upright at the bottom, is never returned.
int32_t MahjongSideAt(int32_t x, int32_t y) {
    switch (FindTableRegionAt(x, y)) {
    case 4:
    case 8:
        return 0;
    case 6:
    case 10:
        return 2;
    case 7:
    case 11:
        return 3;
    default:
        return -1;
    }
}

MahjongBoardGump::MahjongBoardGump(uint32_t gameSerial)
    : Gump(WindowX, WindowY, nullptr, 1, MahjongBoardSize, MahjongBoardSize),
      game_(std::make_unique<MahjongGame>(gameSerial)) {
    AddKind(GumpKind::MahjongBoardGump);
    SetTypeName("mahjong board gump");
    SetRowStride(MahjongBoardSize);
    CreateLayerPicture(0);
    OpenWindow() = this;

    log_ = new MahjongTextGump(170, 170);
    log_->Link(this);
    // The panel is linked to no parent, so it is not a child of the table: BringToFront and
    // OnClosing have to raise and close it explicitly.
    panel_ = new MahjongBoardAreaGump(*this);
    panel_->Link(nullptr);
    seatToggle_ = new ToggleControl(495, 643, SeatToggleUnchecked, SeatToggleChecked, ToggleFont, ToggleHue,
                                    "", true, 0, 0);
    seatToggle_->SetTooltipId(SeatToggleTooltip);
    seatToggle_->Link(this);
    for (const auto& tile : game_->Tiles()) {
        (new MahjongTileGump(*game_, *tile))->Link(this);
    }
    dice_ = new DiceGump(515, 530, 2);
    dice_->SetTooltipId(DiceTooltip);
    // The lambda captures nothing and finds the table at the time of the roll, which does nothing
    // if the window or its model is gone.
    dice_->SetCallback([](DiceGump&) {
        if (MahjongBoardGump* window = TheMahjongWindow(); window != nullptr && window->Game() != nullptr) {
            window->Game()->SendRollDice();
        }
    });
    dice_->Link(this);
    dealer_ = new MahjongDealerIndicatorGump(*game_, game_->Dealer());
    dealer_->Link(this);
    wallBreak_ = new MahjongWallBreakIndicatorGump(*game_, game_->WallBreak());
    wallBreak_->Link(this);
    // The model gets its view after the children exist, so a refresh or restack that it requests
    // finds them in place.
    game_->SetView(this);
    RefreshFromModel();
    AskForRoom();
}

void MahjongBoardGump::AskForRoom() const {
    // The table and the panel beside it are taller and wider than the program's smallest window.
    const int32_t panelWidth = panel_ != nullptr ? panel_->Width() : 0;
    CallHook(&MainWindowRequests::needsRoom, {Left() + Width() + panelWidth, Top() + Height()});
}

MahjongBoardGump::~MahjongBoardGump() {
    OnClosing();
}

// The closing_ flag is set before the other steps, so a second entry, from the destructor or from
// something called below, returns at once and the leave message is not sent twice.
void MahjongBoardGump::OnClosing() {
    if (closing_) {
        return;
    }
    closing_ = true;
    // A pick waiting for the table, or any other, ends with it.
    RestoreDefaultCursor(0);
    CallHook(&Targeting::dropTargeting);
    // The stored window is cleared only if it is still this one; a table opened later has already
    // replaced it and must stay registered.
    if (OpenWindow() == this) {
        OpenWindow().Reset();
    }
    if (MahjongBoardAreaGump* panel = panel_) {
        // The member is cleared before the panel closes, so code that runs during the close and
        // tests panel_ sees null.
        panel_ = nullptr;
        panel->ForgetTable();
        panel->Close();
    }
    if (dice_ != nullptr) {
        dice_->Close();
        dice_ = nullptr;
    }
    // If DropModelQuietly ran earlier, game_ is already null and no leave message goes out.
    if (game_ != nullptr) {
        game_->SendLeave();
        DropModelQuietly();
    }
    CallHook(&MainWindowRequests::roomNoLongerNeeded);
}

// The view is detached before the model is destroyed, so the model has no window to call on its
// way out. The marker pointers are forgotten too; Restack and RaiseWallBreak accept null for them.
void MahjongBoardGump::DropModelQuietly() {
    if (game_ != nullptr) {
        game_->SetView(nullptr);
        game_.reset();
    }
    dealer_ = nullptr;
    wallBreak_ = nullptr;
}

void MahjongBoardGump::RefreshFromModel() {
    // Drawing comes before the model check, so a table without a model is still repainted, with
    // "----" and "[---]" on its labels.
    Redraw();
    if (game_ == nullptr) {
        return;
    }
    const std::array<uint8_t, 2> dice = game_->GetDice();
    if (dice_ != nullptr) {
        dice_->SetDie(0, dice[0], false);
        dice_->SetDie(1, dice[1], true);
    }
    if (panel_ != nullptr) {
        // Bit 0 of the options, which also decides in LabelOf whether other seats' scores show,
        // drives the first box and bit 1 the second: a value of 2 ticks just the second.
        panel_->ScoresOption()->SetChecked((game_->GetOptions() & 1) != 0);
        panel_->SecondOption()->SetChecked((game_->GetOptions() & 2) != 0);
        panel_->FollowTable();
    }
    if (const MahjongSeat* seat = game_->FindLocalSeat(); seat != nullptr && seatToggle_ != nullptr) {
        seatToggle_->SetChecked((seat->flags & 1) != 0);
    }
}

MahjongSeatLabel MahjongBoardGump::LabelOf(int32_t viewSeat) const {
    MahjongSeatLabel label;
    const MahjongSeat* seat = game_ != nullptr ? game_->FindSeatByNumber(viewSeat) : nullptr;
    // A seated player sees his own score regardless of the options; the other seats need option
    // bit 0.
    const bool scoreShown =
        seat != nullptr &&
        ((viewSeat == MahjongLocalViewSeat && game_->LocalPlayerSeated()) || (game_->GetOptions() & 1) != 0);
    label.score = scoreShown ? Widened(std::to_string(static_cast<int32_t>(seat->score))) : u"----";
    if (seat == nullptr || seat->serial == 0) {
        label.name = u"[---]";
    } else if ((seat->nameFlags & 1) != 0) {
        label.name = u"[" + (seat->name.empty() ? std::u16string(u"???") : Widened(seat->name)) + u"]";
    } else {
        label.name = seat->name.empty() ? std::u16string(u"???") : Widened(seat->name);
    }
    label.nameColour = seat != nullptr && seat->IsStateOne() ? ControllerColour : PlainColour;
    return label;
}

// Covers the three upright plates that Redraw places at k * w + 235, so the offsets 235 and 152
// must stay the same in both. With a plate 40 wide it runs from x 235 to 355.
Rect MahjongBoardGump::OwnScorePlate() const {
    const Size cloth = ArtSize(ClothArt);
    const Size plate = ArtSize(ScorePlateArt);
    return {235, cloth.height - plate.height - 152, 3 * plate.width + 235, cloth.height - 152};
}

void MahjongBoardGump::Redraw() {
    Image16* picture = LayerPicture(0);
    if (picture == nullptr) {
        return;
    }
    std::fill(picture->pixels.begin(), picture->pixels.end(), uint16_t{0});
    Painter painter(picture->View());
    DrawGumpArt(painter, Blit_CopyKeyed, ClothArt, 0, 0);
    const Size cloth = ArtSize(ClothArt);
    const int32_t W = cloth.width, H = cloth.height;
    const Size plate = ArtSize(ScorePlateArt);
    const int32_t w = plate.width, h = plate.height;
    // Each pass draws one plate per side. The top and right sides count back from the far edge
    // through n: with w = 40, the top plates start at W - 356, W - 316 and W - 276.
    for (int32_t k = 0; k < 3; ++k) {
        const int32_t n = 3 - k;
        DrawGumpArtRotated(painter, Blit_CopyKeyed, ScorePlateArt, W - n * w - 236, 152, 2);
        DrawGumpArtRotated(painter, Blit_CopyKeyed, ScorePlateArt, k * w + 235, H - h - 152, 0);
        DrawGumpArtRotated(painter, Blit_CopyKeyed, ScorePlateArt, 152, k * w + 235, 3);
        DrawGumpArtRotated(painter, Blit_CopyKeyed, ScorePlateArt, W - h - 153, H - n * w - 236, 1);
    }
    // The font is shared state, so the earlier one is kept and put back after the labels.
    const int32_t previousFont = GetUnicodeFont();
    SetUnicodeFont(LabelFont);
    for (int32_t seat = 0; seat < SeatCount; ++seat) {
        const MahjongSeatLabel label = LabelOf(seat);
        int32_t scoreWidth = 0, e = 0, third = 0;
        MeasureUnicodeText(label.score.c_str(), &scoreWidth, &e, &third);
        // Keeps the label image at least one row high even if the measured height is zero.
        e = std::max(e, 1);
        Image16 text(LabelWidth, static_cast<uint16_t>(e), picture->layout);
        Painter textPainter(text.View());
        DrawUnicodeText(textPainter, label.score.c_str(), 0, 0, PlainColour);
        // The score starts at the left of the strip and the name ends at its right: a name 50 wide
        // starts at 177 - 50 = 127.
        const int32_t nameWidth = UnicodeTextWidth(label.name.c_str());
        DrawUnicodeText(textPainter, label.name.c_str(), LabelWidth - nameWidth, 0, label.nameColour);
        // One corner per view seat, for the strip after its turn. The 413 is LabelWidth plus 236,
        // so a new label width changes these places too. The turn, Mod4(seat + 3), gives 3, 0, 1,
        // 2 for seats 0 to 3, matching the plates on each side.
        const std::array<Point, SeatCount> places{{{152, 4 * w + 234},
                                                   {4 * w + 234, H - e - 152},
                                                   {W - e - 152, H - 4 * w - 413},
                                                   {W - 4 * w - 413, 152}}};
        const Point place = places[static_cast<size_t>(seat)];
        BlitPixelRowsRotated(painter, Blit_CopyKeyed, text.View(), place.x, place.y, Mod4(seat + 3));
    }
    SetUnicodeFont(previousFont);
}

// Linking a child again puts it in front of its siblings, so the calls run from bottom to top and
// the list, highest first, is walked backwards. A window that now has another parent is left
// alone.
void MahjongBoardGump::Restack(const std::vector<const MahjongTile*>& tilesHighestFirst) {
    const auto raise = [this](Gump* window) {
        if (window != nullptr && window->Parent() == this) {
            window->Link(this);
        }
    };
    raise(log_);
    raise(dealer_);
    for (auto tile = tilesHighestFirst.rbegin(); tile != tilesHighestFirst.rend(); ++tile) {
        raise(dynamic_cast<Gump*>((*tile)->window));
    }
    raise(dice_);
    raise(wallBreak_);
    raise(closeBox_.Get());
}

void MahjongBoardGump::RaiseWallBreak() {
    // Does nothing when the indicator is already the front child, which avoids a needless relink.
    if (wallBreak_ != nullptr && wallBreak_->Parent() == this && FirstChild() != wallBreak_) {
        wallBreak_->Link(this);
    }
}

void MahjongBoardGump::BeginSeatPick(uint16_t command) {
    if (game_ == nullptr || !game_->LocalPlayerControls()) {
        return;
    }
    CallHook(&Targeting::beginTargeting, SeatPickTargetKind, command == 0x0F ? PickSeatFor0F : PickSeatFor10);
}

void MahjongBoardGump::BringToFront(bool keepFocus) {
    Gump::BringToFront(keepFocus);
    if (panel_ != nullptr) {
        // Calls Gump's version by name, so an override in the panel is bypassed and cannot lead
        // back into this method.
        panel_->Gump::BringToFront(true);
    }
}

void MahjongBoardGump::OnLButtonDown(int32_t x, int32_t y) {
    BringToFront(false);
    pressed_ = true;
    pressX_ = x;
    pressY_ = y;
}

// Coordinates are relative to the window, so the press point stays valid while the table moves:
// pressed at 100 and now at 107, the table shifts by 7 and the pointer is over 100 again. A player
// without a seat can drag the table by the plate as well.
void MahjongBoardGump::OnMouseDrag(int32_t x, int32_t y) {
    if (!pressed_) {
        return;
    }
    const Rect plate = OwnScorePlate();
    const bool onPlate =
        pressX_ >= plate.left && pressX_ < plate.right && pressY_ >= plate.top && pressY_ < plate.bottom;
    if (onPlate && game_ != nullptr && game_->LocalPlayerSeated()) {
        // Points are dragged out of one's own plate, not the table.
        if (std::abs(x - pressX_) > DragThreshold || std::abs(y - pressY_) > DragThreshold) {
            // Ending the press here opens the picker once per drag, and the capture is released
            // first because OpenScoreAmount gives it to the picker. A move of 4 is not enough; 5
            // on either axis is.
            pressed_ = false;
            ReleaseMouseCapture(this);
            OpenScoreAmount();
        }
        return;
    }
    DragBy(x - pressX_, y - pressY_);
}

void MahjongBoardGump::DragBy(int32_t dx, int32_t dy) {
    MoveBy(dx, dy, true);
    PlaceBelowMenuBar(*this);
}

void MahjongBoardGump::OpenScoreAmount() {
    const MahjongSeat* seat = game_ != nullptr ? game_->FindLocalSeat() : nullptr;
    if (seat == nullptr) {
        return;
    }
    int32_t px = 0, py = 0;
    GetCursorPointerPosition(px, py);
    auto* picker = new MahjongScoreAmountGump(px, py, seat->GetScore());
    picker->Link(nullptr);
    // The size is known only once the picker exists, so it is centred afterwards: 100 wide with
    // the pointer at 300, its left edge goes to 250.
    picker->MoveTo(px - picker->Width() / 2, py - picker->Height() / 2, false);
    picker->FollowPointer();
    SetMouseCapture(picker);
}

void MahjongBoardGump::BeginScoreDrag(uint32_t amount) {
    if (amount == 0) {
        return;
    }
    int32_t px = 0, py = 0;
    GetCursorPointerPosition(px, py);
    // A chip that is still open is reused with the new amount, so a second one does not appear
    // beside it.
    auto* chip = dynamic_cast<MahjongScoreDragGump*>(scoreChip_.Get());
    if (chip == nullptr) {
        chip = new MahjongScoreDragGump(px, py, amount);
        chip->Link(nullptr);
        scoreChip_ = chip;
    }
    chip->SetAmount(amount);
    chip->MoveTo(px - chip->Width() / 2, py - chip->Height() / 2, false);
    chip->BringToFront(false);
    chip->FollowPointer();
}

void MahjongBoardGump::OnLButtonUp(int32_t, int32_t) {
    pressed_ = false;
    ReleaseMouseCapture(this);
    // A click on the table completes a waiting pick with the player himself.
    if (ThePlayerSession().TargetingActive) {
        CallHook(&Targeting::giveObjectToTargetCallback, ThePlayerSession().PlayerSerial);
    }
}

void MahjongBoardGump::OnMouseHover(int32_t, int32_t) {
    ShowMahjongPointer();
}

void MahjongBoardGump::OnRButtonUp(int32_t, int32_t) {
    ReleaseMouseCapture(this);
    // While a close box is open, further right clicks do not add another.
    if (closeBox_.Get() != nullptr) {
        return;
    }
    closeBox_ = new MahjongCloseBox(*this, 215, 260, CloseQuestion);
}

// Result 0 leaves the table open; another value closes it, which also sends the leave message
// through OnClosing.
bool MahjongBoardGump::OnDialogResult(int32_t, int32_t result, int32_t) {
    closeBox_.Reset();
    if (result != 0) {
        Close();
    }
    return true;
}

// Reports the seat option when the toggle changes, but only for a seated player; changes in other
// children are ignored.
void MahjongBoardGump::OnChildChanged(Gump* child) {
    if (child == seatToggle_ && game_ != nullptr && game_->LocalPlayerSeated()) {
        game_->SendSeatOption(seatToggle_->IsChecked());
    }
}

WideString MahjongBoardGump::GetTooltipText(int32_t x, int32_t y) {
    // Converts x and y in place, because the plate's rectangle is in window coordinates.
    ScreenToLocal(x, y);
    const Rect plate = OwnScorePlate();
    if (x >= plate.left && x < plate.right && y >= plate.top && y < plate.bottom) {
        return MahjongLocalisedText(ScorePlateTooltip);
    }
    return WideString();
}
