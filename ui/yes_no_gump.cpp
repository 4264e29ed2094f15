/*
 * Builds the question dialog in two layouts and keeps it registered as the window list's modal
 * gump while it is open. Both constructors size and centre the window, draw its background into a
 * layer picture, add buttons that carry the answer callbacks, and only then set ModalGump.
 * OnClosing gives that place up again.
 */
#include "ui/yes_no_gump.h"

#include "display/display_geometry.h"
#include "gfx/painter.h"
#include "gfx/span_painters.h"
#include "resources/ascii_font.h"
#include "resources/gump_art.h"
#include "ui/button.h"
#include "ui/gump_art_drawing.h"
#include "ui/html_view.h"
#include "ui/mouse_capture.h"
#include "ui/window_list_state.h"

namespace {

constexpr int32_t BackgroundArt = 2070;
constexpr int32_t YesArt = 2074, YesPressedArt = 2075, YesHoverArt = 2076;
constexpr int32_t NoArt = 2071, NoPressedArt = 2072, NoHoverArt = 2073;
constexpr int32_t QuestionFont = 1;
constexpr int32_t QuestionHue = 902;
constexpr Rect QuestionArea{33, 30, 148, 63};

// Has the same signature as Answer, so it can stand in for a missing callback.
void CloseDialog(Gump* dialog) {
    if (dialog != nullptr) {
        dialog->Close();
    }
}

// A null answer is replaced by CloseDialog here, so each button has something to call. A callback
// that is given takes its place entirely, and nothing here closes the dialog after it.
void AddButton(Gump* dialog, int32_t x, int32_t y, int32_t up, int32_t down, int32_t hover,
               YesNoGump::Answer answer) {
    auto* button =
        new Button(x, y, ButtonType::Push, 0, answer != nullptr ? answer : CloseDialog, up, down, 0);
    button->SetHoverArt(hover);
    button->Link(dialog);
}

} // namespace

YesNoGump::YesNoGump(const char16_t* question, Answer onYes)
    : Gump(0, 0, nullptr, 1, 0, 0), question_(question != nullptr ? question : u"") {
    constexpr int32_t Width = 400;
    constexpr int32_t Height = 300;
    SetTypeName("YesNo gump");
    // Centred on the screen as it is now, which in the world is larger than the login screens.
    SetBounds(TheDisplayGeometry().GameAreaSize.width / 2 - Width / 2,
              TheDisplayGeometry().GameAreaSize.height / 2 - Height / 2, Width, Height);
    SetRowStride(Width);
    // Without a picture only the frames are left out; the view and the button below are still
    // added.
    if (Image16* picture = CreateLayerPicture(0)) {
        DrawFrameOverSurface(5054, *picture, true);
        DrawNinePieceFrame(10, 10, 380, 250, 3500, *picture, true);
    }
    auto* view = new HtmlView(this, 0, 0x2082, false, true);
    view->SetBounds(25, 30, 350, 200);
    view->SetText(question_, 0);
    int32_t bw = 0, bh = 0;
    GetGumpArtSize(YesArt, &bw, &bh);
    // Centred across, 10 pixels above the lower edge: art of 60 x 25 would go to x = 200 - 30 =
    // 170 and y = 300 - 25 - 10 = 265.
    AddButton(this, Width / 2 - bw / 2, Height - bh - 10, YesArt, YesPressedArt, YesHoverArt, onYes);
    TheWindowList().ModalGump = this;
}

YesNoGump::YesNoGump(const char* question, Answer onYes, Answer onNo) : Gump(0, 0, nullptr, 1, 0, 0) {
    const std::string text = question != nullptr ? question : "";
    // Widens the text char by char without decoding it, so the length stays the same. This copy
    // serves Question(); the drawing below uses the 8-bit text.
    question_.assign(text.begin(), text.end());
    int32_t width = 0, height = 0;
    GetGumpArtSize(BackgroundArt, &width, &height);
    SetTypeName("YesNo gump");
    SetBounds(TheDisplayGeometry().GameAreaSize.width / 2 - width / 2,
              TheDisplayGeometry().GameAreaSize.height / 2 - height / 2, width, height);
    SetRowStride(width);
    if (Image16* picture = CreateLayerPicture(0)) {
        Painter painter(picture->View());
        DrawGumpArt(painter, Blit_CopyKeyed, BackgroundArt, 0, 0);
        // Set after the background is drawn, so that only the question is cut to its area and the
        // art stays whole.
        painter.SetClip(QuestionArea);
        AsciiFont::DrawTextWrapped(painter, QuestionArea.left, QuestionArea.top, QuestionFont, QuestionHue,
                                   text.c_str(), QuestionArea.Width(), 0, false);
    }
    AddButton(this, 100, 75, YesArt, YesPressedArt, YesHoverArt, onYes);
    AddButton(this, 37, 75, NoArt, NoPressedArt, NoHoverArt, onNo);
    TheWindowList().ModalGump = this;
}

void YesNoGump::OnRButtonUp(int32_t, int32_t) {
    ReleaseMouseCapture(this);
}

void YesNoGump::OnClosing() {
    WindowListState& windows = TheWindowList();
    // Another dialog may have become modal since; clearing the pointer then would end that one's
    // hold while it is still open.
    if (windows.ModalGump == this) {
        windows.ModalGump.Reset();
    }
}
