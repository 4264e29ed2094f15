/*
 * Builds a message box, answers its button and keys, and undoes its effects on shared state when
 * it goes. Both constructors store a bounded copy of the message and pass to Build, which takes
 * the keyboard focus, centres the box, draws the frame and text and adds the button. The button,
 * Enter and Escape all lead to OnCancelLogout, which runs either the callback or the usual answer.
 * Release gives back the focus, the busy cursor and the modal slot, and runs from both OnClosing
 * and the destructor.
 */
#include "ui/waiting_gump.h"

#include "core/call_hook.h"
#include "display/cursor.h"
#include "display/display_geometry.h"
#include "gfx/painter.h"
#include "net/account_session.h"
#include "resources/ascii_font.h"
#include "resources/gump_art.h"
#include "resources/hue_table.h"
#include "resources/hues.h"
#include "resources/text_drawing.h"
#include "resources/unicode_font.h"
#include "ui/button.h"
#include "ui/gump_art_drawing.h"
#include "ui/gump_manager.h"
#include "ui/input_control.h"
#include "ui/key_codes.h"
#include "ui/main_menu_requests.h"
#include "ui/mouse_capture.h"
#include "ui/window_list_state.h"
#include "world/game_session.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int32_t ButtonArt = 1150;
// The first two arts go to the Button constructor in this order; the third is the hover art.
constexpr int32_t BusyButtonArts[3] = {1150, 1152, 1151};
constexpr int32_t IdleButtonArts[3] = {1153, 1155, 1154};
constexpr int32_t TextLeft = 44;
constexpr int32_t TextTop = 44;

struct BoxShape {
    int32_t textWidth;
    int32_t textBottom;
    int32_t extraHeight;
    int32_t innerWidth;
    int32_t innerHeight;
    int32_t font;
};
constexpr BoxShape BlockingShape{268, 168, 124, 298, 154, 2};
constexpr BoxShape SmallShape{115, 77, 33, 145, 63, 1};

const BoxShape& ShapeOf(bool blocking) {
    return blocking ? BlockingShape : SmallShape;
}

void ButtonPressed(Gump* box) {
    WaitingGump::OnCancelLogout(box);
}

} // namespace

WaitingGump::WaitingGump(int32_t x, int32_t y, const char* message, Gump* owner, bool busy, bool blocking,
                         int32_t kindValue, bool framed)
    : Gump(x, y, nullptr, 2, 0, 0), owner_(owner), kindValue_(kindValue), blocking_(blocking) {
    const char* text = message != nullptr ? message : "";
    // A null message becomes an empty one, and a longer message is cut to MaxNarrowLength bytes.
    narrow_.assign(text, std::min(std::strlen(text), MaxNarrowLength));
    Build(owner, busy, framed);
}

WaitingGump::WaitingGump(int32_t x, int32_t y, const char16_t* message, Gump* owner, bool busy, bool blocking,
                         int32_t kindValue, bool framed)
    : Gump(x, y, nullptr, 2, 0, 0), owner_(owner), kindValue_(kindValue), wideText_(true),
      blocking_(blocking) {
    // Null is tested first because a string view cannot be made from a null pointer.
    const std::u16string_view text =
        message != nullptr ? std::u16string_view(message) : std::u16string_view();
    wide_.assign(text.substr(0, MaxWideLength));
    Build(owner, busy, framed);
}

WaitingGump::~WaitingGump() {
    Release();
}

void WaitingGump::Build(Gump*, bool busy, bool framed) {
    AddKind(GumpKind::WaitingGump);
    SetTypeName("waiting gump");
    SetClosedByCloseAll(false);
    SetUsesTransparency(true);

    // The old focus has to be saved before it is cleared, or Release would have nothing to give
    // back.
    previousFocus_ = KeyboardFocusGump();
    ClearKeyboardFocus();
    SetKeyboardFocus(this);

    int32_t frameWidth = 0, frameHeight = 0;
    GetGumpArtSize(FrameArt, &frameWidth, &frameHeight);
    const BoxShape& shape = ShapeOf(blocking_);
    // The frame art's size counts once for each side: with art 20 by 20, a blocking box is 40 +
    // 268 = 308 wide and 40 + 124 = 164 high.
    const int32_t width = 2 * frameWidth + shape.textWidth;
    const int32_t height = 2 * frameHeight + shape.extraHeight;
    // The box always sits in the middle: of the view in the world, of the login screen before.
    const int32_t centreX = TheGameSession().Active() ? TheDisplayGeometry().GameAreaSize.width / 2 : 320;
    const int32_t centreY = TheGameSession().Active() ? TheDisplayGeometry().GameAreaSize.height / 2 : 240;
    SetBounds(centreX - width / 2, centreY - height / 2, width, height);
    SetRowStride(width);

    // Layer 1 keeps the frame without text, as the source LayoutText copies from.
    if (Image16* background = CreateLayerPicture(1)) {
        DrawFrameOverSurface(FrameArt, *background, false);
        if (framed) {
            DrawNinePieceFrame(frameWidth - 15, frameHeight - 15, shape.innerWidth, shape.innerHeight,
                               InnerFrameArt, *background, false);
        }
    }
    // Layer 0 must exist before LayoutText, which draws nothing if either layer is missing.
    CreateLayerPicture(0);
    LayoutText();

    int32_t buttonWidth = 0, buttonHeight = 0;
    GetGumpArtSize(ButtonArt, &buttonWidth, &buttonHeight);
    const int32_t* arts = busy ? BusyButtonArts : IdleButtonArts;
    // The button's top lies two button heights above the bottom edge: in a box 200 high, a button
    // 25 high starts at y 150 and leaves 25 below it.
    auto* button = new Button((width - buttonWidth) / 2, height - 2 * buttonHeight, ButtonType::Push, 0,
                              ButtonPressed, arts[0], arts[1], 0);
    button->SetHoverArt(arts[2]);
    button->Link(this);

    // busy_ records that this box began the busy cursor, so that Release ends it only in that
    // case.
    if (blocking_ && busy) {
        BeginBusyCursor();
        busy_ = true;
    }
}

void WaitingGump::LayoutText() {
    Image16* picture = LayerPicture(0);
    const Image16* background = LayerPicture(1);
    if (picture == nullptr || background == nullptr) {
        return;
    }
    // Starting from the background's pixels wipes any text drawn before, so a repeated layout does
    // not overprint.
    picture->pixels = background->pixels;
    const BoxShape& shape = ShapeOf(blocking_);
    Painter painter(picture->View());
    // The clip keeps a long message off the button and frame: for a blocking box it runs from 44
    // to 313 across and from 44 to 169 down.
    painter.SetClip(Rect{TextLeft, TextTop, TextLeft + shape.textWidth + 1, shape.textBottom + 1});
    if (!wideText_) {
        AsciiFont::DrawTextWrapped(painter, TextLeft, TextTop, shape.font, TextHue, narrow_.c_str(),
                                   shape.textWidth, 0, false);
        return;
    }
    // These settings are shared by other Unicode text drawing, so they are saved here and must be
    // restored after the draw.
    const int32_t font = GetUnicodeFont();
    const int32_t spaceWidth = GetUnicodeSpaceWidth();
    const bool softEdge = GetUnicodeSoftEdge();
    SetUnicodeFont(0);
    SetUnicodeSpaceWidth(6);
    SetUnicodeSoftEdge(false);
    const uint16_t colour = HueEntryColours(HueEntryOf(TextHue))[31];
    DrawUnicodeTextWrappedStyled(painter, shape.textWidth, wide_.c_str(), TextLeft, TextTop, colour, false);
    SetUnicodeFont(font);
    SetUnicodeSpaceWidth(spaceWidth);
    SetUnicodeSoftEdge(softEdge);
}

void WaitingGump::SetButtonCallback(void (*callback)(Gump* box)) {
    buttonCallback_ = callback;
}

void WaitingGump::OnCancelLogout(Gump* box) {
    auto* waiting = gump_cast<WaitingGump>(box);
    if (waiting == nullptr) {
        return;
    }
    // A callback replaces the whole usual answer: the owner is not shown again and the box is not
    // closed here, so the callback must do either if it is wanted.
    if (waiting->buttonCallback_ != nullptr) {
        waiting->buttonCallback_(waiting);
        return;
    }
    if (Gump* owner = waiting->OwnerGump()) {
        owner->SetVisible(true);
    }
    // With a nonzero kind value the box is not closed here; only the logout request is made.
    if (waiting->kindValue_ != 0) {
        CallHook(&MainMenuRequests::logOutToMainMenu);
    } else {
        waiting->Close();
    }
}

std::string WaitingGump::MessageText() const {
    if (!wideText_) {
        return narrow_;
    }
    std::string narrow;
    for (char16_t unit : wide_) {
        // A unit such as 0xE9 is kept as one byte, while 0x20AC becomes '?'.
        narrow.push_back(unit < 0x100 ? static_cast<char>(unit) : '?');
    }
    return narrow;
}

bool WaitingGump::HitTest(int32_t x, int32_t y) const {
    // This test comes first, so switching hit tests off also lets the pointer through a blocking
    // box.
    if (IsHitTestDisabled()) {
        return false;
    }
    if (blocking_) {
        return true;
    }
    const Image16* picture = LayerPicture(0);
    return picture != nullptr && picture->PixelAt(x, y) != 0;
}

void WaitingGump::OnLButtonDown(int32_t x, int32_t y) {
    if (TheWindowList().ModalGump != this) {
        BringToFront(false);
    }
    dragging_ = true;
    pressX_ = x;
    pressY_ = y;
}

void WaitingGump::OnMouseDrag(int32_t x, int32_t y) {
    // The box moves by the distance from the press point: pressed at (10, 10) and dragged to (15,
    // 12), it moves by (5, 2).
    if (dragging_ && !blocking_) {
        MoveBy(x - pressX_, y - pressY_, true);
    }
}

void WaitingGump::OnLButtonUp(int32_t, int32_t) {
    dragging_ = false;
    ReleaseMouseCapture(this);
}

void WaitingGump::OnKey(int key) {
    // Escape answers the box as Enter and its one button do: a player shuts a message with either key.
    if (key == KeyEnter || key == KeyEscape) {
        OnCancelLogout(this);
    }
}

void WaitingGump::OnClosing() {
    Release();
}

void WaitingGump::Release() {
    if (released_) {
        return;
    }
    // The flag is set before the work, so the destructor's call after OnClosing does not end the
    // busy cursor twice or move the focus again.
    released_ = true;
    if (busy_) {
        EndBusyCursor();
        SetCursorKind(CursorKindNormal);
    }
    WindowListState& windows = TheWindowList();
    if (windows.ModalGump == this) {
        windows.ModalGump.Reset();
    }
    // A press on the box's button takes the keys from the box before it closes; they still go back.
    if (Gump* focus = KeyboardFocusGump(); focus != nullptr && focus != this) {
        return;
    }
    Gump* previous = previousFocus_.Get();
    // The earlier holder may have been destroyed or closed while the box was open; then the focus
    // is left empty.
    if (previous == nullptr || previous->IsClosed()) {
        ClearKeyboardFocus();
        return;
    }
    SetKeyboardFocus(previous);
    // The redraw follows SetKeyboardFocus, so the input is drawn when it already has the focus.
    if (auto* entry = gump_cast<InputControl>(previous)) {
        entry->Redraw();
    } else if (auto* wideEntry = gump_cast<UnicodeInputControl>(previous)) {
        wideEntry->Redraw();
    }
}
