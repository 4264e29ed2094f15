/*
 * Builds a framed question with two buttons on top of its owner. OK reports result 1 through the
 * parent's OnDialogResult, while Cancel closes the box without telling the owner.
 */
#include "mahjong/mahjong_close_box.h"

#include "mahjong/mahjong_text.h"

#include "gfx/painter.h"
#include "resources/gump_art.h"
#include "resources/text_drawing.h"
#include "ui/button.h"
#include "ui/gump_art_drawing.h"
#include "ui/mouse_capture.h"

namespace {

constexpr int32_t Margin = 15;
constexpr uint16_t QuestionColour = 1;

} // namespace

MahjongCloseBox::MahjongCloseBox(Gump& owner, int32_t x, int32_t y, int32_t questionId)
    : Gump(x, y, nullptr, 1, BoxWidth, BoxHeight) {
    SetTypeName("mahjong close box");
    SetRowStride(BoxWidth);
    if (Image16* picture = CreateLayerPicture(0)) {
        DrawFrameOverSurface(FrameArt, *picture, true);
        Painter painter(picture->View());
        // The text wraps at 210, the box width of 240 less a margin of 15 on each side.
        DrawUnicodeTextWrappedStyled(painter, BoxWidth - 2 * Margin, MahjongLocalisedText(questionId).c_str(),
                                     Margin, Margin, QuestionColour, false);
    }
    int32_t buttonWidth = 0, buttonHeight = 0;
    GetGumpArtSize(OkArt, &buttonWidth, &buttonHeight);
    const int32_t buttonY = BoxHeight - buttonHeight - Margin;
    auto* ok = new Button(
        Margin, buttonY, ButtonType::Push, 0,
        [](Gump* box) {
            // The parent is read before the box closes, as the box may not be usable afterwards;
            // the table is told last because it may close itself in response.
            Gump* table = box->Parent();
            box->Close();
            if (table != nullptr) {
                table->OnDialogResult(0, 1, 0);
            }
        },
        OkArt, OkArt + 1, 0);
    ok->Link(this);
    auto* cancel = new Button(
        BoxWidth - Margin - buttonWidth, buttonY, ButtonType::Push, 0, [](Gump* box) { box->Close(); },
        CancelArt, CancelArt + 1, 0);
    cancel->Link(this);
    Link(&owner);
}

// Just lets go of the mouse, so a right click does not answer the question.
void MahjongCloseBox::OnRButtonUp(int32_t, int32_t) {
    ReleaseMouseCapture(this);
}
