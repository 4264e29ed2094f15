#pragma once

#include "mahjong/mahjong_game.h"
#include "ui/icon_gump.h"

#include <cstdint>
#include <optional>

// A tile on the cloth: a small window at the tile's view position that glides to where the server
// moves it and that the player drags, turns (right click) and flips (double click).
class MahjongTileGump : public IconGump, public MahjongPieceWindow {
  public:
    static constexpr int32_t FaceDownArt = 11340;
    static constexpr uint32_t SlideMs = 1000;

    MahjongTileGump(MahjongGame& game, MahjongTile& tile);
    ~MahjongTileGump() override;

    void UpdateFromModel() override;
    void JumpTo(int32_t x, int32_t y) override;
    void DetachModel() override;

    // The art shown and the quarter turns it is drawn with.
    int32_t ShownArt() const { return shownArt_; }
    int32_t ShownTurn() const { return shownTurn_; }
    bool IsSliding() const { return slide_.has_value(); }
    // Places the window where its slide has come to by now.
    void AdvanceSlide();
    // The local player holds a seat and the tile lies on top of its pile outside the other strips.
    bool MayTouch() const;

    void Draw(Painter& painter) override;
    void OnLButtonDown(int32_t x, int32_t y) override;
    void OnMouseDrag(int32_t x, int32_t y) override;
    void OnLButtonUp(int32_t x, int32_t y) override;
    void OnRButtonUp(int32_t x, int32_t y) override;
    void Activate(int32_t x, int32_t y) override;

  private:
    struct Slide {
        int32_t startX = 0, startY = 0;
        MahjongPoint target;
        uint32_t startTime = 0;
    };
    void Repaint();

    MahjongGame* game_;
    MahjongTile* tile_;
    std::optional<Slide> slide_;
    int32_t shownArt_ = FaceDownArt;
    int32_t shownTurn_ = 0;
    bool pressed_ = false;
    int32_t pressX_ = 0, pressY_ = 0;
};

// The dealer marker: shows the dealer's board seat; only the player in control of the table moves,
// turns (right click) and passes it on (double click).
class MahjongDealerIndicatorGump : public IconGump, public MahjongPieceWindow {
  public:
    static constexpr int32_t BaseArt = 11300;
    static constexpr int32_t FirstSeatTooltip = 1062710;

    MahjongDealerIndicatorGump(MahjongGame& game, MahjongDealerMarker& marker);
    ~MahjongDealerIndicatorGump() override;

    void UpdateFromModel() override;
    void JumpTo(int32_t x, int32_t y) override;
    void DetachModel() override;
    int32_t ShownArt() const { return shownArt_; }

    void OnLButtonDown(int32_t x, int32_t y) override;
    void OnMouseDrag(int32_t x, int32_t y) override;
    void OnLButtonUp(int32_t x, int32_t y) override;
    void OnRButtonUp(int32_t x, int32_t y) override;
    void Activate(int32_t x, int32_t y) override;
    WideString GetTooltipText(int32_t x, int32_t y) override;

  private:
    bool Controls() const;
    MahjongPoint SnappedPlace() const;

    MahjongGame* game_;
    MahjongDealerMarker* marker_;
    int32_t shownArt_ = BaseArt;
    bool pressed_ = false;
    int32_t pressX_ = 0, pressY_ = 0;
};

// The wall-break marker; anyone may press it, only the player in control of the table moves it.
class MahjongWallBreakIndicatorGump : public IconGump, public MahjongPieceWindow {
  public:
    static constexpr int32_t Art = 11320;
    static constexpr int32_t Tooltip = 1062770;

    MahjongWallBreakIndicatorGump(MahjongGame& game, MahjongWallBreakMarker& marker);
    ~MahjongWallBreakIndicatorGump() override;

    void UpdateFromModel() override;
    void JumpTo(int32_t x, int32_t y) override;
    void DetachModel() override;

    void OnLButtonDown(int32_t x, int32_t y) override;
    void OnMouseDrag(int32_t x, int32_t y) override;
    void OnLButtonUp(int32_t x, int32_t y) override;
    void OnRButtonUp(int32_t x, int32_t y) override;
    void Activate(int32_t x, int32_t y) override;
    WideString GetTooltipText(int32_t x, int32_t y) override;

  private:
    bool Controls() const;
    MahjongPoint SnappedPlace() const;

    MahjongGame* game_;
    MahjongWallBreakMarker* marker_;
    bool pressed_ = false;
    int32_t pressX_ = 0, pressY_ = 0;
};
