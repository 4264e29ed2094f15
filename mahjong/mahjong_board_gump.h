#pragma once

#include "mahjong/mahjong_game.h"
#include "ui/gump.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class DiceGump;
class MahjongBoardAreaGump;
class MahjongDealerIndicatorGump;
class MahjongTextGump;
class MahjongWallBreakIndicatorGump;
class ToggleControl;

// What a seat's score plate says: its score (or "----") and its occupant's name.
struct MahjongSeatLabel {
    std::u16string score;
    std::u16string name;
    uint16_t nameColour = 0;
};

// The mahjong table: the cloth with the four score plates and seat labels, carrying the message
// log, a window per tile and marker, the dice and the player's seat option. It owns the model; the
// command panel stands beside it for the player in control of the table.
class MahjongBoardGump : public Gump, public MahjongTableView {
  public:
    static constexpr GumpKind kKind = GumpKind::MahjongBoardGump;
    static constexpr int32_t ClothArt = 11264;
    static constexpr int32_t ScorePlateArt = 11321;
    static constexpr int32_t WindowX = 5;
    static constexpr int32_t WindowY = 32;
    static constexpr uint16_t PlainColour = 31710;
    static constexpr uint16_t ControllerColour = 32736;
    static constexpr int32_t LabelWidth = 177;
    static constexpr int32_t CloseQuestion = 1062694;
    static constexpr int32_t ScorePlateTooltip = 1062709;
    static constexpr int32_t DragThreshold = 4;
    static constexpr int32_t SeatPickTargetKind = 3;

    explicit MahjongBoardGump(uint32_t gameSerial);
    ~MahjongBoardGump() override;

    MahjongGame* Game() const { return game_.get(); }
    MahjongBoardAreaGump* Panel() const { return panel_; }
    DiceGump* Dice() const { return dice_; }
    ToggleControl* SeatToggle() const { return seatToggle_; }
    MahjongTextGump* Log() const { return log_; }

    void RefreshFromModel() override;
    void Restack(const std::vector<const MahjongTile*>& tilesHighestFirst) override;
    void RaiseWallBreak();
    void Redraw();
    // The score plate and name of a view seat as the player sees them.
    MahjongSeatLabel LabelOf(int32_t viewSeat) const;
    // The place of the player's own score plate in window coordinates.
    Rect OwnScorePlate() const;
    // The model goes without telling the server: the server closed the table.
    void DropModelQuietly();
    // The panel's seat command (0x0F or 0x10), for the player in control: targeting begins, and the
    // pick sends the command for the other player's side under the pointer (nothing elsewhere).
    void BeginSeatPick(uint16_t command);
    // Giving points away: the amount picker opens under the pointer (only for a seated player), and
    // its amount becomes a score chip carried by the pointer (none for 0).
    void OpenScoreAmount();
    void BeginScoreDrag(uint32_t amount);
    Gump* ScoreChip() const { return scoreChip_.Get(); }
    // The table dragged by the pointer (from the cloth, the log or the panel): kept on screen and
    // below the menu bar, where its top edge could no longer be taken hold of.
    void DragBy(int32_t dx, int32_t dy);

    void BringToFront(bool keepFocus) override;
    void OnLButtonDown(int32_t x, int32_t y) override;
    void OnMouseDrag(int32_t x, int32_t y) override;
    void OnMouseHover(int32_t x, int32_t y) override;
    void OnLButtonUp(int32_t x, int32_t y) override;
    void OnRButtonUp(int32_t x, int32_t y) override;
    void OnChildChanged(Gump* child) override;
    bool OnDialogResult(int32_t action, int32_t result, int32_t value) override;
    WideString GetTooltipText(int32_t x, int32_t y) override;

  protected:
    void OnClosing() override;

  private:
    // Asks the shell for a game area that shows the table and its panel whole.
    void AskForRoom() const;

    std::unique_ptr<MahjongGame> game_;
    MahjongTextGump* log_ = nullptr;
    MahjongBoardAreaGump* panel_ = nullptr;
    DiceGump* dice_ = nullptr;
    MahjongDealerIndicatorGump* dealer_ = nullptr;
    MahjongWallBreakIndicatorGump* wallBreak_ = nullptr;
    ToggleControl* seatToggle_ = nullptr;
    Weak<Gump> closeBox_;
    Weak<Gump> scoreChip_;
    bool pressed_ = false;
    int32_t pressX_ = 0, pressY_ = 0;
    bool closing_ = false;
};

// The one open table window, or null.
MahjongBoardGump* TheMahjongWindow();
// The pointer over the table, its panel or its log: the target cursor while targeting, else the arrow.
void ShowMahjongPointer();
// The view seat whose side holds the point of the board (regions in front of and beside the other
// three players), or -1.
int32_t MahjongSideAt(int32_t x, int32_t y);
