/*
 * Builds the command panel beside the mahjong table and turns its clicks into requests of the
 * game. Button callbacks receive the panel, reach the table and its game through GameOf, and do
 * nothing unless the local player is in control. The panel keeps no position of its own:
 * FollowTable derives it from the table, and dragging the panel moves the table first. Panel and
 * table also close together, so table_ may be null and is tested before use.
 */
#include "mahjong/mahjong_panel_gump.h"

#include "mahjong/mahjong_board_gump.h"
#include "mahjong/mahjong_text.h"

#include "gfx/painter.h"
#include "gfx/span_painters.h"
#include "resources/gump_art.h"
#include "resources/text_drawing.h"
#include "resources/unicode_font.h"
#include "ui/button.h"
#include "ui/mouse_capture.h"
#include "ui/toggle_control.h"

#include <algorithm>

namespace {

constexpr int32_t ButtonUpArt = 11390;
constexpr int32_t ButtonHoverArt = 11391;
constexpr int32_t ButtonDownArt = 11392;
constexpr int32_t OptionUncheckedArt = 9720;
constexpr int32_t OptionCheckedArt = 9723;
constexpr int32_t OptionFont = 1;
constexpr int32_t OptionHue = 902;
constexpr uint16_t OptionTextColour = 1;

// Returns null when the table is gone, has no game or is not controlled by the local player, so
// one test covers all three cases. The cast is unchecked: panel must be null or a
// MahjongBoardAreaGump.
MahjongGame* GameOf(Gump* panel) {
    auto* self = static_cast<MahjongBoardAreaGump*>(panel);
    MahjongBoardGump* table = self != nullptr ? self->Table() : nullptr;
    MahjongGame* game = table != nullptr ? table->Game() : nullptr;
    return game != nullptr && game->LocalPlayerControls() ? game : nullptr;
}

// One row of the button column. The callbacks capture nothing and get at the table through the
// panel they are handed.
struct PanelCommand {
    int32_t y;
    int32_t label;
    int32_t tooltip;
    ButtonCallback action;
};

void AddCommand(MahjongBoardAreaGump& panel, const PanelCommand& command) {
    auto* button =
        new TextButton(19, command.y, ButtonType::Push, 0, command.action, ButtonUpArt, ButtonDownArt, 0);
    button->SetHoverArt(ButtonHoverArt);
    button->SetLabelCliloc(command.label);
    button->SetLabelColour(MahjongBoardGump::PlainColour);
    button->SetTooltipId(command.tooltip);
    button->Link(&panel);
}

} // namespace

MahjongBoardAreaGump::MahjongBoardAreaGump(MahjongBoardGump& table)
    : Gump(0, 0, nullptr, 1, 0, 0), table_(&table) {
    SetTypeName("mahjong board gump");
    int32_t width = 0, height = 0;
    GetGumpArtSize(Art, &width, &height);
    // The size starts at 0, so this minimum still gives the panel a usable width and height if no
    // art size is filled in.
    width = std::max(width, 8);
    height = std::max(height, 8);
    SetRowStride(width);
    SetBounds(0, 0, width, height);
    Image16* picture = CreateLayerPicture(0);

    AddCommand(*this, {80, 1062700, 1062768, [](Gump* panel) {
                           if (MahjongGame* game = GameOf(panel)) {
                               game->SendPanelCommand0C();
                           }
                       }});
    AddCommand(*this, {120, 1062702, 1062767, [](Gump* panel) {
                           if (MahjongGame* game = GameOf(panel)) {
                               game->SendPanelCommand0D();
                           }
                       }});
    // This command and the next need a seat. The click only starts a seat pick on the table,
    // handing it the sub-command that the pick is for.
    AddCommand(*this, {160, 1062705, 1062765, [](Gump* panel) {
                           if (GameOf(panel) != nullptr) {
                               static_cast<MahjongBoardAreaGump*>(panel)->Table()->BeginSeatPick(0x0F);
                           }
                       }});
    AddCommand(*this, {200, 1062706, 1062766, [](Gump* panel) {
                           if (GameOf(panel) != nullptr) {
                               static_cast<MahjongBoardAreaGump*>(panel)->Table()->BeginSeatPick(0x10);
                           }
                       }});
    scoresOption_ = new ToggleControl(25, 430, OptionUncheckedArt, OptionCheckedArt, OptionFont, OptionHue,
                                      "", false, 0, 0);
    scoresOption_->SetTooltipId(1062764);
    scoresOption_->Link(this);
    secondOption_ = new ToggleControl(25, 470, OptionUncheckedArt, OptionCheckedArt, OptionFont, OptionHue,
                                      "", false, 0, 0);
    secondOption_->SetTooltipId(1062708);
    secondOption_->Link(this);

    if (picture != nullptr) {
        Painter painter(picture->View());
        DrawGumpArt(painter, Blit_CopyKeyed, Art, 0, 0);
        // The captions are painted into the picture beside the toggles, so their heights, 430 and
        // 470, must change together with those of the toggles.
        DrawUnicodeText(painter, MahjongLocalisedText(1062701).c_str(), 60, 430, OptionTextColour);
        DrawUnicodeText(painter, MahjongLocalisedText(1062703).c_str(), 60, 470, OptionTextColour);
    }
    FollowTable();
}

MahjongBoardAreaGump::~MahjongBoardAreaGump() {
    OnClosing();
}

void MahjongBoardAreaGump::OnClosing() {
    if (closing_) {
        return;
    }
    // Set before the table is closed, so that a call coming back here, or the later one from the
    // destructor, returns at once.
    closing_ = true;
    // Closed first (by the close-all command): the table goes with it.
    if (MahjongBoardGump* table = table_) {
        table_ = nullptr;
        table->Close();
    }
}

void MahjongBoardAreaGump::FollowTable() {
    if (table_ == nullptr) {
        return;
    }
    const MahjongGame* game = table_->Game();
    SetVisible(game != nullptr && game->LocalPlayerControls());
    // A table at left 100 that is 600 wide puts the panel at 700, level with the table's top.
    SetBounds(table_->Left() + table_->Width(), table_->Top(), Width(), Height());
}

void MahjongBoardAreaGump::Animate() {
    FollowTable();
}

void MahjongBoardAreaGump::Draw(Painter& painter) {
    FollowTable();
    Gump::Draw(painter);
}

void MahjongBoardAreaGump::BringToFront(bool keepFocus) {
    if (table_ != nullptr) {
        // The table is raised first so that the panel ends up in front of it. The qualified call
        // runs the base version and bypasses any override in the table.
        table_->Gump::BringToFront(keepFocus);
    }
    Gump::BringToFront(keepFocus);
}

void MahjongBoardAreaGump::OnLButtonDown(int32_t x, int32_t y) {
    BringToFront(false);
    pressed_ = true;
    pressX_ = x;
    pressY_ = y;
}

void MahjongBoardAreaGump::OnMouseDrag(int32_t x, int32_t y) {
    // The panel drags the table, and follows it on the next frame.
    if (pressed_ && table_ != nullptr) {
        table_->DragBy(x - pressX_, y - pressY_);
        // Moving along at once keeps the pressed point under the pointer, so the next drag event
        // measures only the further movement.
        FollowTable();
    }
}

void MahjongBoardAreaGump::OnMouseHover(int32_t, int32_t) {
    ShowMahjongPointer();
}

void MahjongBoardAreaGump::OnLButtonUp(int32_t, int32_t) {
    pressed_ = false;
    ReleaseMouseCapture(this);
}

void MahjongBoardAreaGump::OnRButtonUp(int32_t x, int32_t y) {
    ReleaseMouseCapture(this);
    if (table_ != nullptr) {
        table_->OnRButtonUp(x, y);
    }
}

void MahjongBoardAreaGump::OnChildChanged(Gump* child) {
    // A toggle changed without control of the table sends nothing.
    MahjongGame* game = GameOf(this);
    if (game == nullptr) {
        return;
    }
    if (child == scoresOption_) {
        game->SetOptionBit0(scoresOption_->IsChecked());
    } else if (child == secondOption_) {
        game->SetOptionBit1(secondOption_->IsChecked());
    }
}
