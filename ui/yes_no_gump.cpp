#include "ui/yes_no_gump.h"

#include "display/game_area.h"
#include "resources/gump_art.h"
#include "ui/button.h"
#include "ui/gump_art_drawing.h"
#include "ui/html_view.h"
#include "ui/window_list_state.h"

namespace {

void CloseDialog(Gump* dialog) {
    if (dialog != nullptr) {
        dialog->Close();
    }
}

} // namespace

YesNoGump::YesNoGump(const char16_t* question, void (*onYes)(Gump* dialog))
    : question_(question != nullptr ? question : u"") {
    constexpr int32_t Width = 400;
    constexpr int32_t Height = 300;
    SetTypeName("YesNo gump");
    // Centred on the screen as it is now, which in the world is larger than the login screens.
    SetBounds(GameAreaSize.width / 2 - Width / 2, GameAreaSize.height / 2 - Height / 2, Width, Height);
    SetRowStride(Width);
    if (Image16* picture = CreateLayerPicture(0)) {
        DrawFrameOverSurface(5054, *picture, true);
        DrawNinePieceFrame(10, 10, 380, 250, 3500, *picture, true);
    }
    auto* view = new HtmlView(this, 0, 0x2082, false, true);
    view->SetBounds(25, 30, 350, 200);
    view->SetText(question_, 0);
    int32_t bw = 0, bh = 0;
    GetGumpArtSize(2074, &bw, &bh);
    auto* button = new Button(Width / 2 - bw / 2, Height - bh - 10, ButtonType::Push, 0,
                              onYes != nullptr ? onYes : CloseDialog, 2074, 2075, 0);
    button->SetHoverArt(2076);
    button->Link(this);
    TheWindowList().ModalGump = this;
}

void YesNoGump::OnClosing() {
    WindowListState& windows = TheWindowList();
    if (windows.ModalGump == this) {
        windows.ModalGump.Reset();
    }
}
