/*
 * Runs a resizable chat window for one session and one partner: typed lines leave as messenger
 * commands, received ones are added to the history. A weak reference among the messenger's open
 * windows marks the current window; OpenGmChat raises it if there is one, and a newly built window
 * closes it and takes its place. The constructor announces the chat and OnClosing ends it, each
 * with the same session prefix. History and scroll bar drive each other through the scroll
 * callbacks, while Layout places all the children from the window's current size.
 */
#include "messenger/gm_chat_gump.h"

#include "core/call_hook.h"
#include "core/ticks.h"
#include "display/display_geometry.h"
#include "messenger/messenger_lines.h"
#include "messenger/messenger_open_windows.h"
#include "messenger/messenger_services.h"
#include "messenger/messenger_state.h"
#include "platform/display.h"
#include "resources/gump_art.h"
#include "settings/chat_line_colours.h"
#include "settings/option_values.h"
#include "ui/button.h"
#include "ui/chat_lines.h"
#include "ui/desktop_layout.h"
#include "ui/gump_manager.h"
#include "ui/mouse_capture.h"
#include "ui/painted_art_frame.h"
#include "ui/panel_border.h"
#include "ui/panel_scroll_bar.h"
#include "ui/resize_gump.h"
#include "ui/text_list_panel.h"

#include <algorithm>
#include <string>

namespace {

constexpr char16_t TitleText[] = u"TOLVAR ONLINE GM CHAT";
constexpr char16_t WelcomeText[] = u"Welcome to Tolvar Online GM chat!";
constexpr int32_t HorizontalStripArt = 2700;
constexpr int32_t VerticalStripArt = 2701;
constexpr int32_t GripArt = 2703;
constexpr int32_t ArrowArt = 252;
constexpr int32_t TitlePieceArt = 256;
constexpr int32_t IconArt = 2642;
constexpr int32_t HistoryListId = 1;
constexpr int32_t DefaultWidth = 640;
constexpr int32_t DefaultHeight = 480;

Weak<Gump>& OpenWindow() {
    return TheMessengerOpenWindows().gmChat;
}

// Keeps a length from going negative when the borders need more than the window has: 10 - 2 * 8
// gives 0, not -6.
int32_t AtLeast0(int32_t value) {
    return std::max(value, 0);
}

void BeginResize(Gump* window) {
    // The window may grow to the edge of the game area: at 300 in an area 1024 wide that is 724.
    // Near the edge the minimum wins, so the maximum never falls below it.
    const int32_t maximumWidth =
        std::max(TheDisplayGeometry().GameAreaSize.width - window->Left(), GmChatGump::MinimumWidth);
    const int32_t maximumHeight =
        std::max(TheDisplayGeometry().GameAreaSize.height - window->Top(), GmChatGump::MinimumHeight);
    auto* band = new ResizeGump(window->Left(), window->Top(), window->Width(), window->Height(),
                                GmChatGump::MinimumWidth, GmChatGump::MinimumHeight, maximumWidth,
                                maximumHeight, window, 0, window->Width(), window->Height());
    band->Link(nullptr);
}

// "<session id> <partner name>", the start of every command the window sends.
std::u16string SessionPrefix(int32_t sessionId, std::u16string_view partnerName) {
    std::u16string prefix;
    // The digits are plain ASCII, so each one widens unchanged; session 12 with partner Host gives
    // "12 Host".
    for (const char digit : std::to_string(sessionId)) {
        prefix.push_back(static_cast<char16_t>(digit));
    }
    prefix += u' ';
    prefix += partnerName;
    return prefix;
}

} // namespace

GmChatGump* TheGmChatGump() {
    Gump* open = OpenWindow().Get();
    // The reference can still lead to a window that is already closed, which counts as no window
    // here.
    return open != nullptr && !open->IsClosed() ? static_cast<GmChatGump*>(open) : nullptr;
}

void OpenGmChat() {
    // This comes before the connection check, so an open window is raised even when the messenger
    // is disconnected.
    if (GmChatGump* open = TheGmChatGump()) {
        open->BringToFront(false);
        return;
    }
    if (!IsMessengerConnected()) {
        return;
    }
    const SavedWindowGeometry& saved = TheDesktopLayout().staffChat;
    const bool remembered = saved.Remembered();
    const MessengerState& state = Messenger();
    auto* window = new GmChatGump(
        remembered ? saved.x : 0, remembered ? saved.y : 0, remembered ? saved.width : DefaultWidth,
        remembered ? saved.height : DefaultHeight, state.GmChatSessionId, state.GmChatPartnerName);
    // Minimised only after the constructor has set the full bounds and the minimised size.
    if (remembered && saved.minimised) {
        window->Minimize();
    }
}

// The partner name is cut to PartnerNameUnits once, here, so that every command and the comparison
// in AddReceivedLine use the same shortened name.
GmChatGump::GmChatGump(int32_t x, int32_t y, int32_t width, int32_t height, int32_t sessionId,
                       std::u16string_view partnerName)
    : sessionId_(sessionId),
      partnerName_(partnerName.substr(0, std::min(partnerName.size(), PartnerNameUnits))) {
    AddKind(GumpKind::GmChatGump);
    SetTypeName("GM chat gump");
    SetBounds(x, y, std::max(width, MinimumWidth), std::max(height, MinimumHeight));
    SetMinimisedSize(GumpArtSizeOf(IconArt).width, GumpArtSizeOf(IconArt).height);
    // The former window has to be closed before the reference is changed; afterwards TheGmChatGump
    // would return this new window and close that instead.
    if (GmChatGump* former = TheGmChatGump()) {
        former->Close();
    }
    OpenWindow() = this;

    const OptionValues& o = TheOptionValues();
    for (PanelBorder*& strip : strips_) {
        strip = new PanelBorder(this);
    }
    title_ = new TextListPanel(this, false, false, 1, 0, o.chatColorConferenceMenuBackground);
    history_ = new TextListPanel(this, true, false, 256, HistoryListId, o.chatColorTextBackground);
    input_ = new TextListPanel(this, true, false, 12, 2, o.chatColorInputBackground);
    scroll_ = new PanelScrollBar(this);
    title_->AddLine(TitleText, o.chatColorSystemMessage, 0, -1, -1);
    history_->AddLine(WelcomeText, o.chatColorSystemMessage, o.chatColorSystemMessage, -1, -1);
    // The input starts with one empty line, so that InsertText has a last line to append to.
    input_->AddLine(u"", o.chatColorInput, 0, -1, -1);

    // The buttons are made at 0, 0 because Layout gives them their places.
    auto button = [this](int32_t art, int32_t pressed, ButtonCallback callback) {
        auto* made = new Button(0, 0, ButtonType::Push, 0, callback, art, pressed, 0);
        made->Link(this);
        return made;
    };
    minimise_ = button(2710, 2711, [](Gump* window) { MinimizeButtonCallback(window, 0); });
    close_ = button(2708, 2709, [](Gump* window) { window->Close(); });
    grip_ = button(GripArt, GripArt, [](Gump* window) { BeginResize(window); });
    // Layout uses the strips, panels, scroll bar and buttons without null checks, so all of them
    // must exist by now.
    Layout();
    Link(nullptr);
    GmsSendLine(GmsOpenGmChat, SessionPrefix(sessionId_, partnerName_));
}

GmChatGump::~GmChatGump() {
    // Covers a window destroyed without having been closed; after a normal close the call returns
    // at once.
    OnClosing();
}

void GmChatGump::OnClosing() {
    if (closed_) {
        return;
    }
    // Set before anything else, so that the end command goes out once, however often this is
    // called.
    closed_ = true;
    // A newer window may have taken the reference over, and it must not be cleared then.
    if (OpenWindow().Get() == this) {
        OpenWindow().Reset();
    }
    GmsSendLine(GmsEndGmChat, SessionPrefix(sessionId_, partnerName_));
}

// The children are stacked between the border strips. Take a = 5, t = 20, s = 400 and a height of
// 480: the history starts at 2 * 5 + 20 = 30 and is 370 high, ending at the strip at 400; the
// input starts at 405 and is 70 high, ending at 475, where the bottom strip begins.
void GmChatGump::Layout() {
    const int32_t a = GumpArtSizeOf(HorizontalStripArt).height;
    const int32_t b = GumpArtSizeOf(VerticalStripArt).width;
    const int32_t t = GumpArtSizeOf(ArrowArt).height;
    const int32_t v = GumpArtSizeOf(ArrowArt).width;
    const int32_t w = Width();
    const int32_t h = Height();
    // The strip above the input never rises above 90, so in a low window it is the input that
    // loses height.
    const int32_t s = std::max(h - InputAreaHeight, 90);
    strips_[0]->SetRect(false, HorizontalStripArt, 0, 0, w);
    strips_[1]->SetRect(false, HorizontalStripArt, 0, h - a, w);
    strips_[2]->SetRect(false, HorizontalStripArt, b, a + t, AtLeast0(w - 2 * b));
    strips_[3]->SetRect(false, HorizontalStripArt, b, s, AtLeast0(w - 2 * b));
    strips_[4]->SetRect(true, VerticalStripArt, 0, a, AtLeast0(h - 2 * a));
    strips_[5]->SetRect(true, VerticalStripArt, w - b, a, AtLeast0(h - 2 * a));
    strips_[6]->SetRect(true, TitlePieceArt, b, a, t);

    grip_->MoveTo(w - grip_->Width() - b, h - grip_->Height() - a, false);
    close_->MoveTo(w - close_->Width() - b, a, false);
    minimise_->MoveTo(w - close_->Width() - minimise_->Width() - b, a, false);
    title_->SetRect(b, a, AtLeast0(w - 2 * b - close_->Width() - minimise_->Width()), t);
    scroll_->SetRect(b, 2 * a + t, AtLeast0(s - 2 * a - t));
    history_->SetRect(b + v + 2, 2 * a + t, AtLeast0(w - 2 * b - 2 - v), AtLeast0(s - 2 * a - t));
    input_->SetRect(b, s + a, AtLeast0(w - 2 * b), AtLeast0(h - 2 * a - s));
}

void GmChatGump::Resize(int32_t width, int32_t height, int32_t) {
    // The bounds come first, since Layout reads the new width and height from the window.
    SetBounds(Left(), Top(), std::max(width, MinimumWidth), std::max(height, MinimumHeight));
    Layout();
}

void GmChatGump::AddLine(std::u16string_view text, int32_t messageType, int32_t highlightStart,
                         int32_t highlightEnd, std::u16string_view language) {
    const auto [colour, highlight] = ChatLineColours(messageType);
    // The message type decides both colours, and no more than three characters of the language are
    // passed on.
    history_->AddLine(text, colour, highlight, highlightStart, highlightEnd, language.substr(0, 3));
}

void GmChatGump::AddReceivedLine(std::u16string_view payload) {
    // The closing space belongs to the prefix, so "12 Host hello" becomes "hello" while "12
    // Hostess hello" is left whole. A payload shorter than the prefix does not match and is shown
    // as it came.
    const std::u16string prefix = SessionPrefix(sessionId_, partnerName_) + u' ';
    if (payload.substr(0, prefix.size()) == prefix) {
        payload.remove_prefix(prefix.size());
    }
    AddLine(payload, 0, -1, -1, {});
}

bool GmChatGump::SendTypedLine(std::u16string_view text) {
    std::u16string argument = SessionPrefix(sessionId_, partnerName_);
    argument += u' ';
    argument += text;
    // The text follows the prefix after a space, even when it is empty. The line is not added to
    // the history here.
    GmsSendLine(GmsGmChatText, argument);
    return true;
}

bool GmChatGump::OnLineEntered(const WideString& line, Gump* sender) {
    // A line from another panel is accepted without being sent.
    if (sender == input_) {
        return SendTypedLine(line.c_str() != nullptr ? line.c_str() : u"");
    }
    return true;
}

void GmChatGump::InsertText(std::u16string_view text) {
    input_->AppendToLastLine(text);
    FocusInput();
}

void GmChatGump::OnNotify(const WideString& what, Gump*) {
    InsertText(what.c_str() != nullptr ? what.c_str() : u"");
}

void GmChatGump::FocusInput() {
    // The old focus is cleared before the input takes it, and the caret goes to the end so that
    // typing continues after inserted text.
    ClearKeyboardFocus();
    SetKeyboardFocus(input_);
    input_->MoveCaretToEnd();
}

void GmChatGump::OnScrollChanged(int32_t position, int32_t range, int32_t id) {
    // The input panel scrolls too, with id 2, and must not move the history's bar.
    if (id == HistoryListId) {
        scroll_->SetPosition(position, range);
    }
}

void GmChatGump::OnScrollBarMoved(int32_t position, int32_t range, Gump*) {
    history_->ScrollToFraction(position, range);
}

void GmChatGump::OnScrollBarStep(int32_t down, Gump*) {
    history_->ScrollStep(down != 0);
}

void GmChatGump::OnLButtonDown(int32_t x, int32_t y) {
    BringToFront(true);
    pressX_ = x;
    pressY_ = y;
    pressed_ = true;
    // Presses are counted only while minimised, where a double click restores the window.
    if (IsMinimised()) {
        if (clickState_ == 1) {
            clickState_ = 2;
        } else {
            clickState_ = 1;
            firstPressTime_ = CurrentTick();
        }
    }
}

void GmChatGump::OnIdle() {
    // A first press still held after the double-click time becomes a drag, even without movement,
    // so its release restores nothing. If the button is already up, only the count lapses.
    if (clickState_ == 1 && CurrentTick() - firstPressTime_ > platform::TheDisplay().DoubleClickTimeMs()) {
        clickState_ = 0;
        dragStarted_ = pressed_;
    }
}

void GmChatGump::OnMouseDrag(int32_t x, int32_t y) {
    // There is no threshold: a single pixel starts the drag. The press point stays fixed because x
    // and y are relative to the window, which moves along.
    if (pressed_ && (x != pressX_ || y != pressY_)) {
        dragStarted_ = true;
        MoveBy(x - pressX_, y - pressY_, true);
    }
}

void GmChatGump::OnLButtonUp(int32_t x, int32_t y) {
    pressed_ = false;
    // A drag cancels the click count. After a plain first click the state stays 1, waiting for the
    // second press.
    if (dragStarted_) {
        dragStarted_ = false;
        clickState_ = 0;
    } else if (clickState_ == 2) {
        clickState_ = 0;
        if (IsMinimised()) {
            Restore();
        }
    }
    // A window restored just above gets here as well. A release on the title leaves the focus
    // alone; anywhere else it puts the caret in the input.
    if (!IsMinimised()) {
        const bool overTitle = x >= title_->Left() && x < title_->Left() + title_->Width() &&
                               y >= title_->Top() && y < title_->Top() + title_->Height();
        if (!overTitle) {
            FocusInput();
            CallHook(&ChatLines::offerLineForTranslation, history_);
        }
    }
    ReleaseMouseCapture(this);
}

void GmChatGump::OnKey(int key) {
    // Keys that reach the window itself are passed on to the input.
    input_->OnKey(key);
}

void GmChatGump::OnKillFocus() {
    input_->OnKillFocus();
}
