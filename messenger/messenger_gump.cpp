/*
 * Provides what the messenger windows share: a painted frame with title and header rows, numbered
 * standard buttons, placement of the child views, and a minimised form that is only an icon. A
 * derived window creates its controls and sets title and minimum size, then calls Relayout, which
 * fixes the size, repaints layer picture 0 and places controls and views. Draw has the button
 * states updated first and then shows the whole window or the icon. The mouse methods share
 * pressed_, dragged_ and clickState_, which tell a drag from the double click that restores the
 * window.
 */
#include "messenger/messenger_gump.h"

#include "core/call_hook.h"
#include "gfx/painter.h"
#include "messenger/messenger_list_controls.h"
#include "messenger/messenger_services.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "resources/gump_art.h"
#include "resources/text_drawing.h"
#include "resources/unicode_font.h"
#include "ui/button.h"
#include "ui/gump_manager.h"
#include "ui/html_view.h"
#include "ui/mouse_capture.h"
#include "ui/painted_art_frame.h"
#include "ui/resize_gump.h"
#include "world/sound_requests.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

namespace {

constexpr int32_t TitleStyle = 20;
constexpr int32_t NoticeStyle = 0;
constexpr int32_t LabelStyle = 4;
constexpr int32_t TitleY = 16;
// Header labels end at this x and their values or views begin at it.
constexpr int32_t ValueX = 120;
constexpr int32_t RowPitch = 23;
constexpr int32_t ResizeMinimumWidth = 93;
constexpr int32_t ResizeMinimumHeight = 98;
constexpr int32_t OneRowArt = 2700;

// A control's number is its position in ControlArts and also in ControlTooltips, so the two tables
// must keep the same order. A hover of 0 means that no hover art is set.
struct ControlArt {
    int32_t up, down, hover;
};

// Normal, pressed and hover art of each standard control; OK and Cancel have a second set for the
// other frame styles.
constexpr std::array<ControlArt, MessengerGump::StandardControlCount> ControlArts{{
    {2703, 2703, 0},
    {2710, 2711, 0},
    {2708, 2709, 0},
    {4023, 4025, 4024},
    {4020, 4022, 4021},
    {4014, 4016, 4015},
    {4029, 4031, 4030},
    {4014, 4016, 4015},
    {4017, 4019, 4018},
    {4002, 4004, 4003},
    {4005, 4007, 4006},
    {4026, 4028, 4027},
    {4011, 4013, 4012},
    {4008, 4010, 4009},
    {211, 210, 0},
}};
constexpr ControlArt FramedOk{249, 248, 247};
constexpr ControlArt FramedCancel{243, 241, 242};

// What each standard control does, told when the pointer rests on it: most of them are pictures
// without a word, and some share their picture with a control that does something else.
constexpr std::array<std::u16string_view, MessengerGump::StandardControlCount> ControlTooltips{{
    u"Resize the window",
    u"Minimise the window",
    u"Close the window",
    u"OK",
    u"Cancel",
    u"Back to the page before",
    u"Send the message",
    u"Reply to the message",
    u"Delete the message",
    u"Delete the greeting card you gave",
    u"Forward the message",
    u"Edit the description",
    u"Write a new message",
    u"Open the address book",
    u"Include the original message",
}};

// A standard control that names what it does.
class StandardControl : public Button {
  public:
    // The button starts at 0, 0 because PlaceControl positions it at the next layout. The tooltip
    // is copied, so the caller's text need not outlive the call.
    StandardControl(ButtonType type, ButtonCallback callback, const ControlArt& art,
                    std::u16string_view tooltip)
        : Button(0, 0, type, 0, callback, art.up, art.down, 0), tooltip_(tooltip) {}
    WideString GetTooltipText(int32_t, int32_t) override { return WideString(tooltip_.c_str()); }

  private:
    std::u16string tooltip_;
};

int32_t StyledWidth(int32_t style, const std::u16string& text) {
    // The width is right only for the style the text is drawn in, so measuring pushes the same
    // style as DrawStyled. The pop gives back the style that was current before.
    PushTextStyle(static_cast<uint32_t>(style));
    const int32_t width = UnicodeTextWidth(text.c_str());
    PopTextStyle();
    return width;
}

void DrawStyled(Painter& painter, int32_t style, const std::u16string& text, int32_t x, int32_t y) {
    PushTextStyle(static_cast<uint32_t>(style));
    DrawUnicodeText(painter, text.c_str(), x, y, MessengerGump::TextColour);
    PopTextStyle();
}

void FillIcon(Image16& icon, int32_t art) {
    const Size size = GumpArtSizeOf(art);
    // Art without a size leaves the icon as it is. The test also makes sure that the sizes are
    // positive before they are narrowed to 16 bits.
    if (size.width <= 0 || size.height <= 0) {
        return;
    }
    icon = Image16(static_cast<uint16_t>(size.width), static_cast<uint16_t>(size.height));
    Painter painter(icon.View());
    DrawGumpArt(painter, Blit_CopyKeyed, art, 0, 0);
}

void OnStandardControl(Gump* window) {
    // The callback receives only the window, so the number of the pressed control is read from
    // buttonValue and passed to the derived window's OnCommand.
    window->OnCommand(window->buttonValue);
}

void BeginResize(Gump* window) {
    // The cast holds because only CreateStandardControl installs this callback, on a button linked
    // to a MessengerGump.
    auto* messenger = static_cast<MessengerGump*>(window);
    const Rect screen = window->ScreenRect();
    const Size area = platform::TheDisplay().ScreenSize();
    // The window may grow to the edge of the screen, but the maximum never falls below the
    // minimum: on a screen 1024 wide, a window at 700 has 324 left, and with a minimum of 400 the
    // maximum is 400.
    const int32_t maximumWidth = std::max(area.width - screen.left, messenger->MinimumWidth());
    const int32_t maximumHeight = std::max(area.height - screen.top, messenger->MinimumHeight());
    auto* band = new ResizeGump(window->Left(), window->Top(), window->Width(), window->Height(),
                                std::max(ResizeMinimumWidth, messenger->MinimumWidth()),
                                std::max(ResizeMinimumHeight, messenger->MinimumHeight()), maximumWidth,
                                maximumHeight, window, 0, window->Width(), window->Height());
    band->Link(nullptr);
}

} // namespace

// Gives the first art number of the frame's pieces; style 0 and unknown styles share the default.
int32_t MessengerFrameArt(int32_t frameStyle) {
    switch (frameStyle) {
    case 1:
        return 5054;
    case 2:
        return 9200;
    case 3:
        return 3500;
    default:
        return 2600;
    }
}

MessengerFrameMetrics MessengerFrameOf(int32_t frameStyle) {
    // One piece, 2602 for style 0, supplies the border size on which the whole layout is based.
    const Size corner = GumpArtSizeOf(MessengerFrameArt(frameStyle) + 2);
    return {corner.width, corner.height};
}

size_t CountUnreadMessages() {
    return TheMessageStore().CountUnread();
}

MessengerGump::MessengerGump(int32_t frameStyle) : frameStyle_(frameStyle) {
    AddKind(GumpKind::MessengerGump);
    SetTypeName("messenger gump");
    SetUsesTransparency(true);
    FillIcon(unreadIcon_, UnreadIconArt);
    FillIcon(icon_, IconArt);
    // The minimised size comes from the normal icon alone, also while the unread one is shown.
    SetMinimisedSize(icon_.width, icon_.height);
}

MessengerGump::~MessengerGump() = default;

void MessengerGump::SetTitle(std::u16string_view title, bool centred) {
    // Cut to 255 units. The title is part of the frame picture, so a change shows only after the
    // next DrawFrame.
    title_ = title.substr(0, 255);
    titleCentred_ = centred;
}

void MessengerGump::SetNoticeText(std::u16string_view text) {
    noticeText_ = text.substr(0, 255);
}

void MessengerGump::SetLabelText(std::u16string_view text) {
    // Unlike title and notice, the label is drawn anew at each Draw and needs no Relayout to
    // appear.
    labelText_ = text.substr(0, 255);
}

void MessengerGump::SetMinimumSize(int32_t width, int32_t height) {
    // Only stored here; the window grows to it at the next Relayout.
    minimumWidth_ = width;
    minimumHeight_ = height;
}

// Null for a number out of range and for a control this window did not create, so callers must
// test unless they created it themselves.
Button* MessengerGump::Control(int32_t number) const {
    return number >= 0 && number < StandardControlCount ? controls_[static_cast<size_t>(number)] : nullptr;
}

void MessengerGump::CreateStandardControl(int32_t number, int32_t placementCode,
                                          std::u16string_view tooltip) {
    // A second request for the same number is ignored, so the first button keeps its art, tooltip
    // and placement.
    if (number < 0 || number >= StandardControlCount || controls_[static_cast<size_t>(number)] != nullptr) {
        return;
    }
    ControlArt art = ControlArts[static_cast<size_t>(number)];
    if (frameStyle_ != 0 && number == 3) {
        art = FramedOk;
    } else if (frameStyle_ != 0 && number == 4) {
        art = FramedCancel;
    }
    // Resizing, minimising and closing are handled here; controls from 3 upwards report to
    // OnCommand.
    ButtonCallback callback = OnStandardControl;
    if (number == 0) {
        callback = BeginResize;
    } else if (number == 1) {
        callback = [](Gump* window) { window->Minimize(); };
    } else if (number == 2) {
        callback = [](Gump* window) { window->Close(); };
    }
    auto* button =
        new StandardControl(number == 14 ? ButtonType::Toggle : ButtonType::Push, callback, art,
                            tooltip.empty() ? ControlTooltips[static_cast<size_t>(number)] : tooltip);
    if (art.hover != 0) {
        button->SetHoverArt(art.hover);
    }
    button->SetId(number, true);
    button->Link(this);
    controls_[static_cast<size_t>(number)] = button;
    placementCodes_[static_cast<size_t>(number)] = placementCode;
}

void MessengerGump::Relayout(int32_t width, int32_t height) {
    // Zero or less means the present size, and the minimum applies to both cases: with a minimum
    // of 400, a width of 300 becomes 400, and 0 in a window 500 wide stays 500.
    const int32_t newWidth = std::max(width > 0 ? width : Width(), minimumWidth_);
    const int32_t newHeight = std::max(height > 0 ? height : Height(), minimumHeight_);
    // The bounds are set first because the painting and placing below read Width() and Height().
    SetBounds(Left(), Top(), newWidth, newHeight);
    SetRowStride(newWidth);
    CreateLayerPicture(0);
    DrawFrame();
    LayoutControls();
}

void MessengerGump::DrawFrame() {
    Image16* picture = LayerPicture(0);
    if (picture == nullptr) {
        return;
    }
    // Keyed drawing leaves transparent pixels untouched, so old contents would show through
    // without this.
    std::fill(picture->pixels.begin(), picture->pixels.end(), 0);
    Painter painter(picture->View());
    painter.SetClip({0, 0, Width(), Height()});
    PaintNinePieceFrame(painter, MessengerFrameArt(frameStyle_), Width(), Height(), Blit_CopyKeyed);
    const MessengerFrameMetrics frame = MessengerFrameOf(frameStyle_);
    if (!title_.empty()) {
        // Centred, a title 100 wide in a window of 400 starts at 150; otherwise it starts just
        // inside the corner piece.
        const int32_t x =
            titleCentred_ ? (Width() - StyledWidth(TitleStyle, title_)) / 2 : frame.cornerWidth + 2;
        DrawStyled(painter, TitleStyle, title_, x, TitleY);
    }
    // When a notice view exists it shows the text instead, and painting it here as well would
    // double it.
    if (!noticeText_.empty() && noticeView == nullptr) {
        const int32_t left = frame.cornerWidth / 2;
        PushTextStyle(NoticeStyle);
        // The width is kept at 1 or more for a window narrower than its borders.
        DrawUnicodeTextWrappedStyled(painter, std::max(Width() - 2 * left, 1), noticeText_.c_str(), left,
                                     frame.cornerHeight + 2, TextColour, false);
        PopTextStyle();
    }
    int32_t y = frame.cornerHeight + 5;
    // Paints one header row and moves y on only if the row is shown, so hidden rows leave no gap.
    // A row with a view gets its label alone, as the view shows the value, but it still takes up
    // its height. PlaceViews repeats this arithmetic, so the two must change together.
    const auto row = [&](bool shown, const char16_t* label, const std::u16string& value,
                         const HtmlView* view) {
        if (!shown) {
            return;
        }
        const std::u16string labelText = label;
        DrawStyled(painter, LabelStyle, labelText, ValueX - StyledWidth(LabelStyle, labelText), y);
        if (view == nullptr) {
            DrawStyled(painter, LabelStyle, value, ValueX, y);
        }
        y += RowPitch;
    };
    row(showTo, u"TO: ", toText, recipientView);
    row(showFrom, u"FROM: ", fromText, nullptr);
    row(showDate, u"DATE: ", dateText, nullptr);
    row(showSubject, u"SUBJECT: ", subjectText, subjectView);
}

// The check box sits on the bottom row, which reaches into the body view above it: its label is
// drawn over the children, as the box itself is, so that the view does not cover it.
void MessengerGump::DrawLabel(Painter& painter) {
    const Button* box = Control(14);
    if (labelText_.empty() || box == nullptr) {
        return;
    }
    // This painter works in screen coordinates, whereas DrawFrame paints into the window's own
    // picture, so the window's position is added here.
    const Rect screen = ScreenRect();
    DrawStyled(painter, LabelStyle, labelText_, screen.left + box->Left() + box->Width() + 5,
               screen.top + box->Top());
}

void MessengerGump::PlaceControl(int32_t number) {
    Button* button = controls_[static_cast<size_t>(number)];
    const MessengerFrameMetrics frame = MessengerFrameOf(frameStyle_);
    const int32_t w = Width(), h = Height(), cw = frame.cornerWidth, ch = frame.cornerHeight;
    const int32_t bw = button->Width(), bh = button->Height();
    // The space left between four buttons in a row, or six below. With a width of 400, corners of
    // 30 and buttons of 30, gap4 is (400 - 60 - 120 - 10) / 3 = 70, and codes 1, 3, 4 and 5 give
    // 35, 135, 235 and 335. Each button uses its own width, so a row is even only if its buttons
    // are equally wide.
    const int32_t gap4 = (w - 2 * cw - 4 * bw - 10) / 3;
    const int32_t gap6 = (w - 2 * cw - 6 * bw - 10) / 5;
    int32_t x = 0;
    int32_t y = h - bh - ch;
    switch (placementCodes_[static_cast<size_t>(number)]) {
    case 1:
        x = cw + 5;
        break;
    case 2:
        x = (w - bw) / 2;
        break;
    case 3:
        x = cw + 5 + bw + gap4;
        break;
    case 4:
        x = w - 2 * bw - gap4 - cw - 5;
        break;
    case 5:
        x = w - bw - cw - 5;
        break;
    case 6:
    case 7:
    case 8:
    case 9: {
        // The inner places of a row of six; codes 1 and 5 are its ends. With the same numbers gap6
        // is 30, so code 6 has k = 1 and lands at 95, and code 9 has k = 4 and lands at 275.
        const int32_t k = placementCodes_[static_cast<size_t>(number)] - 5;
        x = cw + 5 + k * bw + k * gap6;
        break;
    }
    default:
        // Controls with a fixed place: the resize grip in the lower right corner, close at the
        // upper right.
        if (number == 0) {
            x = w - bw;
            y = h - bh;
        } else if (number == 1) {
            // Minimise stands to the left of close by that button's width. Placement happens after
            // creation, so the order in which the two were created does not matter.
            const Button* close = Control(2);
            x = w - bw - cw - (close != nullptr ? close->Width() : 0);
            y = 12;
        } else if (number == 2) {
            x = w - bw - cw;
            y = 12;
        } else {
            x = (w - bw) / 2;
            y = h - ch;
        }
        break;
    }
    // In a window too small for its border the control stays at the edge instead of getting a
    // negative position.
    button->SetBounds(std::max(x, 0), std::max(y, 0), bw, bh);
}

void MessengerGump::PlaceViews() {
    const MessengerFrameMetrics frame = MessengerFrameOf(frameStyle_);
    const int32_t w = Width(), h = Height(), cw = frame.cornerWidth, ch = frame.cornerHeight;
    const int32_t oneRow = 2 * GumpArtSizeOf(OneRowArt).height + 18;
    const int32_t viewWidth = w - cw / 2 - ValueX;
    if (recipientView != nullptr) {
        recipientView->SetRect(ValueX, ch + 5, viewWidth, oneRow);
    }
    // Follows the rows of DrawFrame, the 28 being its 5 plus one row of 23. With a corner height
    // of 40, To and Subject alone are at 45 and 68, and the area below them starts at 91.
    int32_t y = showTo ? ch + 28 : ch + 5;
    y += showFrom ? RowPitch : 0;
    y += showDate ? RowPitch : 0;
    if (subjectView != nullptr) {
        subjectView->SetRect(ValueX, y, viewWidth, oneRow);
    }
    y += showSubject ? RowPitch : 0;
    if (noticeView != nullptr) {
        noticeView->SetRect(cw / 2, ch, w - cw, std::max(h - 2 * ch - 30, 1));
    }
    const Rect area{cw / 2, y, w - cw / 2, h - ch - 5};
    // When the header rows leave no room, the list or body view keeps its previous place.
    if (area.IsEmpty()) {
        return;
    }
    // A list takes precedence: in a window with both, the body view is not placed here.
    if (listControl != nullptr) {
        listControl->Layout(area);
    } else if (bodyView != nullptr) {
        // With an editor notice the body view shrinks to a single row placed lower down; otherwise
        // it fills the rest of the area.
        if (editorNotice) {
            bodyView->SetRect(area.left, area.top + 31, area.Width(), oneRow);
        } else {
            bodyView->SetRect(area.left, area.top + 4, area.Width(), std::max(area.Height() - 4, 1));
        }
    }
}

void MessengerGump::LayoutControls() {
    for (int32_t number = 0; number < StandardControlCount; ++number) {
        if (controls_[static_cast<size_t>(number)] != nullptr) {
            PlaceControl(number);
        }
    }
    PlaceViews();
}

void MessengerGump::Draw(Painter& painter) {
    // Done before drawing, so that the buttons appear in their current state; a minimised window
    // has this done too.
    UpdateButtonStates();
    if (!IsMinimised()) {
        Gump::Draw(painter);
        DrawLabel(painter);
        return;
    }
    const Image16& icon = CountUnreadMessages() > 0 ? unreadIcon_ : icon_;
    const Rect screen = ScreenRect();
    painter.DrawBitmap(Blit_CopyKeyed, icon.View(), screen.left, screen.top);
}

bool MessengerGump::IconHit(int32_t x, int32_t y) const {
    // The same choice as in Draw, so the clickable shape is that of the icon on show. Pixels of
    // value 0 are transparent and let the click pass.
    const Image16& icon = CountUnreadMessages() > 0 ? unreadIcon_ : icon_;
    return icon.PixelAt(x, y) != 0;
}

bool MessengerGump::HitTest(int32_t x, int32_t y) const {
    if (IsMinimised()) {
        return IconHit(x, y);
    }
    return Gump::HitTest(x, y);
}

void MessengerGump::OnLButtonDown(int32_t x, int32_t y) {
    // The window is raised without taking the keyboard focus unless it already has it. The
    // companion is raised after it, so it ends up in front.
    BringToFront(KeyboardFocusGump() == this);
    if (Gump* companion = CompanionWindow()) {
        companion->BringToFront(false);
    }
    pressed_ = true;
    dragged_ = false;
    pressX_ = x;
    pressY_ = y;
    SetMouseCapture(this);
    if (!IsMinimised()) {
        return;
    }
    // Clicks are counted only while minimised. The first press starts the time that OnIdle
    // watches, and a second one before it runs out marks the double click, which is carried out on
    // release.
    if (clickState_ == 0) {
        clickState_ = 1;
        firstClickTime_ = platform::MonotonicTickMs();
    } else {
        clickState_ = 2;
    }
}

void MessengerGump::OnIdle() {
    if (clickState_ != 1 ||
        platform::MonotonicTickMs() - firstClickTime_ <= platform::DesktopDoubleClickTimeMs()) {
        return;
    }
    clickState_ = 0;
    // The time for a second click is over. If the button is still down, the press becomes a drag;
    // if it was released, it was a single click and has no effect.
    dragged_ = pressed_;
}

void MessengerGump::OnMouseDrag(int32_t x, int32_t y) {
    // A window without the resize control cannot be moved by dragging.
    if (!pressed_ || Control(0) == nullptr) {
        return;
    }
    // An icon stays put until OnIdle has ruled out a double click, so a small movement between the
    // two clicks does not shift it.
    if (IsMinimised() && !dragged_) {
        return;
    }
    dragged_ = true;
    // The press point is not moved along, since the coordinates are relative to the window:
    // pressed at 10 and dragged to 14, the window moves by 4 and the pointer is at 10 again.
    MoveBy(x - pressX_, y - pressY_, true);
}

void MessengerGump::OnLButtonUp(int32_t, int32_t) {
    pressed_ = false;
    dragged_ = false;
    ReleaseMouseCapture(this);
    // The state is cleared before restoring, so the next time the window is minimised the count
    // starts from the beginning.
    if (IsMinimised() && clickState_ == 2) {
        clickState_ = 0;
        Restore();
        CallHook(&SoundRequests::playSound, RestoreSound, 0, 0, 0, 0, 0);
    }
}

void MessengerGump::OnRButtonUp(int32_t, int32_t) {
    Close();
}

void MessengerGump::OnKey(int key) {
    // Only the body view takes keys here; in a window without one they are dropped.
    if (bodyView != nullptr) {
        bodyView->OnKey(key);
    }
}

void MessengerGump::Resize(int32_t width, int32_t height, int32_t) {
    // The size goes through Relayout, so the minimum applies and the frame is repainted to fit;
    // the third argument has no effect.
    Relayout(width, height);
}
