/*
 * Runs the conference chat window: it builds the frame strips, text panels, scroll bars and
 * buttons, lays them out, and turns menu choices, typed lines and server updates into text or
 * requests. The shared weak reference behind OpenChat holds the current window, so a new window
 * closes the former one before it registers itself. Sizes and divider distances are stored, pane
 * sizes are worked out from them, and the two layout methods run after each change. Menu picks
 * come back through OnNotify, which fills the input line or opens a prompt whose answer arrives in
 * OnDialogAccept. While minimised, the window draws, hit-tests and counts clicks as a single
 * picture.
 */
#include "chat/chat_gump.h"

#include "chat/chat_prompt_gump.h"
#include "chat/chat_requests.h"
#include "chat/chat_texts.h"
#include "chat/chat_translation.h"
#include "chat/chat_windows.h"
#include "core/ticks.h"
#include "display/display_geometry.h"
#include "gfx/span_painters.h"
#include "net/account_session.h"
#include "platform/display.h"
#include "resources/gump_art.h"
#include "settings/chat_line_colours.h"
#include "settings/option_values.h"
#include "ui/button.h"
#include "ui/gump_manager.h"
#include "ui/mouse_capture.h"
#include "ui/painted_art_frame.h"
#include "ui/panel_border.h"
#include "ui/panel_scroll_bar.h"
#include "ui/popup_menu_panel.h"
#include "ui/resize_gump.h"
#include "ui/text_list_panel.h"
#include "world/game_session.h"

#include <algorithm>

namespace {

constexpr int32_t HorizontalStripArt = 2700;
constexpr int32_t VerticalStripArt = 2701;
constexpr int32_t GripArt = 2703;
constexpr int32_t MenuButtonArt = 252;
constexpr int32_t MenuPieceArt = 256;
constexpr int32_t MaximumSize = 4096;

// The command menu: {label, command} chat texts in menu order.
constexpr std::array<std::pair<int32_t, int32_t>, 10> CommandTexts = {
    {{3, 68}, {4, 71}, {5, 84}, {6, 83}, {7, 80}, {9, 72}, {10, 73}, {11, 75}, {12, 76}, {14, 85}}};

// The reference is weak, so it does not keep the window alive; TheChatGump also filters out a
// window that is closed but not yet destroyed.
Weak<Gump>& OpenChat() {
    return TheChatWindows().chat;
}

// GetChatText can give null, and building a std::u16string from a null pointer is undefined, so
// null becomes an empty string here.
std::u16string ChatTextOrEmpty(int32_t n) {
    const char16_t* text = GetChatText(n);
    return text != nullptr ? text : u"";
}

// A trailing '$' marks a command text that is complete as it stands; OnNotify puts such a text
// straight into the input line and opens a prompt for the others.
bool EndsInSend(std::u16string_view text) {
    return !text.empty() && text.back() == u'$';
}

// A press on a strip or a text panel reaches the window through that panel, which holds the capture:
// the release gives it back whichever part of the window took it.
void ReleaseCaptureWithin(Gump* window) {
    Gump* capture = MouseCaptureGump();
    // The walk starts at the panel holding the capture and climbs its parents. With no capture it
    // ends at once, and a capture held by another window is left alone.
    for (Gump* part = capture; part != nullptr; part = part->Parent()) {
        if (part == window) {
            ReleaseMouseCapture(capture);
            return;
        }
    }
}

// The resize grip resizes the window up to the game area's bottom-right corner.
void BeginResize(Gump* window) {
    // The minimum wins when the window stands near the edge: with a game area 800 wide and the
    // window at 750, the 50 left over becomes 93, so the maximum never falls below the minimum.
    const int32_t maximumWidth =
        std::max(TheDisplayGeometry().GameAreaSize.width - window->Left(), ChatGump::MinimumResizeWidth);
    const int32_t maximumHeight =
        std::max(TheDisplayGeometry().GameAreaSize.height - window->Top(), ChatGump::MinimumResizeHeight);
    auto* handle = new ResizeGump(window->Left(), window->Top(), window->Width(), window->Height(),
                                  ChatGump::MinimumResizeWidth, ChatGump::MinimumResizeHeight, maximumWidth,
                                  maximumHeight, window, 0, window->Width(), window->Height());
    handle->Link(nullptr);
}

// The divider grip's band starts at the panes' corner and moves both dividers to the release point.
void BeginDividerMove(Gump* window) {
    // The cast relies on this being called only for a ChatGump, as the divider grip's callback
    // does.
    const auto* chat = static_cast<const ChatGump*>(window);
    const int32_t maximumWidth = std::max(window->Width() - 60, ChatGump::MinimumDividerWidth);
    const int32_t maximumHeight = std::max(window->Height() - 8, ChatGump::MinimumDividerHeight);
    // The 1 after the window is the flag by which Resize tells a divider move from a change of the
    // window's size; BeginResize gives 0 there.
    auto* handle =
        new ResizeGump(window->Left(), window->Top(), chat->LeftPaneWidth() + 5, chat->TopPaneHeight() + 4,
                       ChatGump::MinimumDividerWidth, ChatGump::MinimumDividerHeight, maximumWidth,
                       maximumHeight, window, 1, chat->LeftPaneWidth() + 5, chat->TopPaneHeight() + 4);
    handle->Link(nullptr);
}

} // namespace

ChatGump* TheChatGump() {
    Gump* open = OpenChat().Get();
    return open != nullptr && !open->IsClosed() ? static_cast<ChatGump*>(open) : nullptr;
}

ChatGump::ChatGump(int32_t x, int32_t y, int32_t width, int32_t height, std::u16string_view chatName)
    : chatName_(chatName) {
    AddKind(GumpKind::ChatGump);
    SetTypeName("chat gump");
    SetBounds(x, y, std::clamp(width, 1, MaximumSize), std::clamp(height, 1, MaximumSize));
    SetMinimisedSize(GumpArtSizeOf(MinimisedArt).width, GumpArtSizeOf(MinimisedArt).height);
    // This must come before the registration below: afterwards TheChatGump would find this new
    // window instead of the former one.
    if (ChatGump* former = TheChatGump()) {
        former->Close();
    }
    OpenChat() = this;

    // Entry 0 stands for creating a conference and has no join text. It must stay first and is
    // never removed, because OnNotify, AddChannel and RemoveChannel all count on server
    // conferences starting at 1.
    conferences_.push_back({ChatTextOrEmpty(0), {}});
    // The order is kept because a command's position becomes part of its prompt's id and decides
    // which prompt text it gets.
    for (const auto& [label, command] : CommandTexts) {
        commands_.push_back({ChatTextOrEmpty(label), ChatTextOrEmpty(command)});
    }

    const OptionValues& o = TheOptionValues();
    for (PanelBorder*& strip : strips_) {
        strip = new PanelBorder(this);
    }
    // The numbers 2 and 4 given to chatText_ and users_ below are the ones OnScrollChanged tests
    // to choose a scroll bar, so they must change together.
    conferenceLabel_ = new TextListPanel(this, false, false, 1, 0, o.chatColorConferenceMenuBackground);
    commandLabel_ = new TextListPanel(this, false, false, 1, 1, o.chatColorCommandMenuBackground);
    chatText_ = new TextListPanel(this, true, false, 256, 2, o.chatColorTextBackground);
    input_ = new TextListPanel(this, true, false, 12, 3, o.chatColorInputBackground);
    users_ = new TextListPanel(this, false, true, 3000, 4, o.chatColorUserListBackground);
    textScroll_ = new PanelScrollBar(this);
    userScroll_ = new PanelScrollBar(this);
    conferenceLabel_->AddLine(ChatTextOrEmpty(1), o.chatColorMenuOption, 0, -1, -1);
    commandLabel_->AddLine(ChatTextOrEmpty(2), o.chatColorMenuOption, 0, -1, -1);
    chatText_->AddLine(ChatTextOrEmpty(94), o.chatColorSystemMessage, 0, -1, -1);
    // The input panel starts with one empty line, which the later calls on its last line read and
    // replace.
    input_->AddLine(u"", o.chatColorInput, 0, -1, -1);

    auto button = [this](int32_t art, int32_t pressed, ButtonCallback callback, int32_t id) {
        auto* made = new Button(0, 0, ButtonType::Push, 0, callback, art, pressed, 0);
        made->SetId(id, false);
        made->Link(this);
        return made;
    };
    minimise_ = button(
        2710, 2711, [](Gump* window) { MinimizeButtonCallback(window, 0); }, 0);
    close_ = button(
        2708, 2709, [](Gump* window) { window->Close(); }, 0);
    conferenceButton_ = button(
        MenuButtonArt, 253, [](Gump* window) { window->OnCommand(0); }, 0);
    commandButton_ = button(
        MenuButtonArt, 253, [](Gump* window) { window->OnCommand(1); }, 0);
    resizeGrip_ = button(
        GripArt, GripArt, [](Gump* window) { BeginResize(window); }, 0);
    dividerGrip_ = button(
        GripArt, GripArt, [](Gump* window) { BeginDividerMove(window); }, 0);
    // Both layout methods use the child pointers without checking them, so they can run only once
    // every strip, panel and button exists.
    LayoutFrame();
    LayoutChildren();
    Link(nullptr);
}

ChatGump::~ChatGump() {
    // During destruction this call reaches ChatGump's own OnClosing; closed_ makes it do nothing
    // if the window was already closed.
    OnClosing();
}

void ChatGump::OnClosing() {
    if (closed_) {
        return;
    }
    // Set before the rest, so that closing followed by destruction sends the leave request at most
    // once.
    closed_ = true;
    // The reference is cleared only if it still names this window, so a late close cannot
    // unregister a newer one.
    if (OpenChat().Get() == this) {
        OpenChat().Reset();
    }
    if (TheGameSession().Active()) {
        SendLeaveChat();
    }
}

// The distances are stored unclamped; LeftPaneWidth and TopPaneHeight apply the minimums whenever
// they are read.
void ChatGump::SetDividers(int32_t vertical, int32_t horizontal) {
    verticalDivider_ = vertical;
    horizontalDivider_ = horizontal;
    LayoutFrame();
    LayoutChildren();
}

int32_t ChatGump::LeftPaneWidth() const {
    // The divider is measured from the right edge: a width of 400 with a divider of 200 gives 200,
    // while a width of 200 gives 0, raised to 34. The stored divider is untouched, so widening the
    // window brings the pane back.
    return std::max(Width() - verticalDivider_, MinimumLeftWidth);
}

int32_t ChatGump::TopPaneHeight() const {
    // A height of 300 with a divider of 120 gives 180; a height of 150 gives 30, raised to 90.
    return std::max(Height() - horizontalDivider_, MinimumTopHeight);
}

// Strips 0 to 3 are horizontal: top, bottom, below the menu row and above the input line. Strips 4
// to 6 are the left edge, the right edge and the line between the panes, and 7 and 8 are the
// pieces beside the menu buttons. Lengths stop at 0 when the window is smaller than its frame.
void ChatGump::LayoutFrame() {
    const int32_t bh = GumpArtSizeOf(HorizontalStripArt).height;
    const int32_t bw = GumpArtSizeOf(VerticalStripArt).width;
    const int32_t mh = GumpArtSizeOf(MenuButtonArt).height;
    const int32_t w = Width();
    const int32_t h = Height();
    const int32_t l = LeftPaneWidth();
    const int32_t t = TopPaneHeight();
    strips_[0]->SetRect(false, HorizontalStripArt, 0, 0, w);
    strips_[1]->SetRect(false, HorizontalStripArt, 0, h - bh, w);
    strips_[2]->SetRect(false, HorizontalStripArt, bw, bh + mh, std::max(w - 2 * bw, 0));
    strips_[3]->SetRect(false, HorizontalStripArt, bw, t, std::max(l - bw, 0));
    strips_[4]->SetRect(true, VerticalStripArt, 0, bh, std::max(h - 2 * bh, 0));
    strips_[5]->SetRect(true, VerticalStripArt, w - bw, bh, std::max(h - 2 * bh, 0));
    strips_[6]->SetRect(true, VerticalStripArt, l, bh, std::max(h - 2 * bh, 0));
    strips_[7]->SetRect(true, MenuPieceArt, bw, bh, mh);
    strips_[8]->SetRect(true, MenuPieceArt, l + bw, bh, mh);
}

void ChatGump::LayoutChildren() {
    const int32_t bh = GumpArtSizeOf(HorizontalStripArt).height;
    const int32_t bw = GumpArtSizeOf(VerticalStripArt).width;
    const int32_t mw = GumpArtSizeOf(MenuButtonArt).width;
    const int32_t mh = GumpArtSizeOf(MenuButtonArt).height;
    const int32_t w = Width();
    const int32_t h = Height();
    const int32_t l = LeftPaneWidth();
    const int32_t t = TopPaneHeight();
    auto at_least0 = [](int32_t value) { return std::max(value, 0); };
    // The close button is placed first, since the minimise button sits against its left side and
    // the command label further down ends where the minimise button begins.
    close_->MoveTo(w - close_->Width() - bw, bh, false);
    minimise_->MoveTo(close_->Left() - minimise_->Width(), bh, false);
    conferenceButton_->MoveTo(bw, bh, false);
    commandButton_->MoveTo(l + bw, bh, false);
    resizeGrip_->MoveTo(w - bw - resizeGrip_->Width(), h - bh - resizeGrip_->Height(), false);
    dividerGrip_->MoveTo(l - dividerGrip_->Width(), t - dividerGrip_->Height(), false);
    conferenceLabel_->SetRect(bw + mw, bh, at_least0(l - mw - bw), mh);
    commandLabel_->SetRect(l + mw + bw, bh, at_least0(minimise_->Left() - (l + mw + bw)), mh);
    chatText_->SetRect(bw + mw, 2 * bh + mh, at_least0(l - mw - bw), at_least0(t - 2 * bh - mh));
    textScroll_->SetRect(bw, 2 * bh + mh, at_least0(t - 2 * bh - mh));
    input_->SetRect(bw, t + bh, at_least0(l - bw), at_least0(h - 2 * bh - t));
    // The height leaves room for three horizontal strips and the menu row. With bh 4, mh 20 and h
    // 300 the list starts at 28 and is 268 high, so it ends at 296, where the bottom strip begins.
    users_->SetRect(l + mw + bw, 2 * bh + mh, at_least0(w - 2 * bw - l - mw), at_least0(h - 3 * bh - mh));
    userScroll_->SetRect(l + bw, 2 * bh + mh, at_least0(h - 3 * bh - mh));
    // Open menus follow the layout too, at the same positions where OnCommand opens them: 0 for
    // conferences and the left pane's width for commands.
    if (PopupMenuPanel* menu = ConferenceMenu()) {
        menu->MoveTo(0, bh + mh, false);
        menu->FitToParent();
    }
    if (PopupMenuPanel* menu = CommandMenu()) {
        menu->MoveTo(l, bh + mh, false);
        menu->FitToParent();
    }
}

// With flag 1 the width and height are the divider's release point, turned into distances from the
// right and bottom edges: a release at 300 in a window 400 wide stores 100, from which
// LeftPaneWidth gets 300 again.
void ChatGump::Resize(int32_t width, int32_t height, int32_t flag) {
    if (flag == 1) {
        // The divider grip: the size stays, the dividers follow the release point.
        verticalDivider_ = Width() - width;
        horizontalDivider_ = Height() - height;
    } else {
        SetBounds(Left(), Top(), std::clamp(width, 1, MaximumSize), std::clamp(height, 1, MaximumSize));
    }
    LayoutFrame();
    LayoutChildren();
}

// A menu that is closed but not yet destroyed counts as absent, so the next press opens a new one.
PopupMenuPanel* ChatGump::ConferenceMenu() const {
    Gump* menu = conferenceMenu_.Get();
    return menu != nullptr && !menu->IsClosed() ? static_cast<PopupMenuPanel*>(menu) : nullptr;
}

PopupMenuPanel* ChatGump::CommandMenu() const {
    Gump* menu = commandMenu_.Get();
    return menu != nullptr && !menu->IsClosed() ? static_cast<PopupMenuPanel*>(menu) : nullptr;
}

PopupMenuPanel* ChatGump::OpenMenu(const std::vector<std::u16string>& rows, int32_t x) {
    // These pointers lead into the caller's rows, which must outlive their use; in OnCommand the
    // rows last until that call returns.
    std::vector<const char16_t*> strings;
    for (const std::u16string& row : rows) {
        strings.push_back(row.c_str());
    }
    auto* menu = new PopupMenuPanel(this, strings, TheOptionValues().chatColorConferenceMenuBackground);
    menu->MoveTo(x, GumpArtSizeOf(HorizontalStripArt).height + GumpArtSizeOf(MenuButtonArt).height, false);
    menu->FitToParent();
    return menu;
}

// Each menu button is a toggle: a press while its menu is open closes it, otherwise the rows are
// gathered anew, so an open menu does not show conferences added later.
void ChatGump::OnCommand(int32_t id) {
    if (id == 0) {
        if (PopupMenuPanel* open = ConferenceMenu()) {
            open->Close();
            return;
        }
        std::vector<std::u16string> rows;
        for (const Conference& conference : conferences_) {
            rows.push_back(conference.name);
        }
        conferenceMenu_ = OpenMenu(rows, 0);
    } else if (id == 1) {
        if (PopupMenuPanel* open = CommandMenu()) {
            open->Close();
            return;
        }
        std::vector<std::u16string> rows;
        for (const Command& command : commands_) {
            rows.push_back(command.label);
        }
        commandMenu_ = OpenMenu(rows, LeftPaneWidth());
    }
}

void ChatGump::OnNotify(const WideString& what, Gump* sender) {
    // The chosen text is copied first, so it stays usable after the sender is closed below.
    const std::u16string chosen = what.c_str() != nullptr ? what.c_str() : u"";
    if (sender != nullptr && sender == ConferenceMenu()) {
        // The row is matched by name, not by position, because conferences may have come or gone
        // since the menu opened. A name that has vanished matches nothing and leaves the input
        // line as it was.
        const auto found = std::find_if(conferences_.begin(), conferences_.end(),
                                        [&](const Conference& entry) { return entry.name == chosen; });
        sender->Close();
        if (found == conferences_.begin()) {
            // Returning here skips FocusInput, which would move the keyboard focus from the new
            // prompt to the input line.
            new ChatPromptGump(this, -1, ChatTextOrEmpty(18), ChatTextOrEmpty(19), ChatTextOrEmpty(20));
            return;
        }
        if (found != conferences_.end()) {
            input_->SetLastLineText(found->joinText);
        }
    } else if (sender != nullptr && sender == CommandMenu()) {
        sender->Close();
        // Prompt texts are numbered from 96 over only those commands that do not end in '$', so
        // the loop counts the ones it passes. If commands 0 and 2 need a prompt and 1 does not,
        // command 2 gets text 97.
        int32_t promptNumber = 0;
        for (size_t index = 0; index < commands_.size(); ++index) {
            const Command& command = commands_[index];
            if (command.label != chosen) {
                promptNumber += EndsInSend(command.text) ? 0 : 1;
                continue;
            }
            if (EndsInSend(command.text)) {
                input_->SetLastLineText(command.text);
            } else {
                // The id 2 * index + 1 is never negative, which sets it apart from the -1 of the
                // create prompt. Index 3 gives 7, and OnDialogAccept halves that back to 3.
                new ChatPromptGump(this, 2 * static_cast<int32_t>(index) + 1,
                                   ChatTextOrEmpty(96 + promptNumber), {}, {});
                return;
            }
            break;
        }
    } else if (sender == users_) {
        // On an empty line the name follows text 68, the text of the first command, and a space
        // lets the message be typed after it. On a line already begun only the name is added.
        if (input_->GetLastLineText().empty()) {
            input_->AppendToLastLine(ChatTextOrEmpty(68) + chosen + u' ');
        } else {
            input_->AppendToLastLine(chosen);
        }
    }
    FocusInput();
}

bool ChatGump::OnLineEntered(const WideString& line, Gump* sender) {
    if (sender == input_) {
        SendTypedChatLine(line.c_str() != nullptr ? line.c_str() : u"");
    }
    return true;
}

void ChatGump::OnDialogAccept(Gump* dialog, const WideString& first, const WideString& second) {
    // The cast holds because the dialogs this window opens with itself as owner are
    // ChatPromptGumps.
    auto* prompt = static_cast<ChatPromptGump*>(dialog);
    const std::u16string_view firstText = first.c_str() != nullptr ? first.c_str() : u"";
    if (prompt->Id() < 0) {
        SendCreateConference(firstText, second.c_str() != nullptr ? second.c_str() : u"");
        return;
    }
    // Undoes the numbering from OnNotify by integer division; the bounds check below keeps an
    // unexpected id from reading past the commands.
    const auto index = static_cast<size_t>(prompt->Id() / 2);
    if (index < commands_.size()) {
        input_->SetLastLineText(commands_[index].text);
        // The first command ends in a space so that the player can go on typing, as with a name
        // picked from the user list; the others get the closing '$'.
        input_->AppendToLastLine(std::u16string(firstText) + (index == 0 ? u" " : u"$"));
    }
    FocusInput();
}

void ChatGump::FocusInput() {
    if (!input_->IsClosed()) {
        SetKeyboardFocus(input_);
        input_->MoveCaretToEnd();
    }
}

void ChatGump::AddChannel(std::u16string_view name, bool flag) {
    const char16_t last = flag ? u' ' : u'$';
    std::u16string key(name);
    // The index leaves out entry 0, so it is one shorter than the list when up to date. After a
    // removal it is empty and is rebuilt here, unless only entry 0 is left, for which an empty
    // index is right.
    if (conferenceIndex_.size() + 1 != conferences_.size()) {
        conferenceIndex_.clear();
        for (size_t i = 1; i < conferences_.size(); ++i) {
            conferenceIndex_.emplace(conferences_[i].name, i);
        }
    }
    // A known name is not added twice: only the last character of its join text changes, to follow
    // the new flag.
    if (const auto found = conferenceIndex_.find(key); found != conferenceIndex_.end()) {
        std::u16string& join = conferences_[found->second].joinText;
        if (!join.empty()) {
            join.back() = last;
        }
        return;
    }
    // For the name Den without the flag this gives text 65 followed by "Den"$, and with the flag a
    // space in place of the '$'.
    std::u16string join = ChatTextOrEmpty(65);
    join += u'"';
    join += name;
    join += u'"';
    join += last;
    // The size is read before the push, so it is the position the new entry is about to take; the
    // key is also still whole here, as the next line moves it away.
    conferenceIndex_.emplace(key, conferences_.size());
    conferences_.push_back({std::move(key), std::move(join)});
}

void ChatGump::RemoveChannel(std::u16string_view name) {
    // Starting at 1 protects the create entry even if the server names a conference the same.
    // AddChannel keeps names unique, so the first match is enough.
    for (size_t i = 1; i < conferences_.size(); ++i) {
        if (conferences_[i].name == name) {
            conferences_.erase(conferences_.begin() + static_cast<std::ptrdiff_t>(i));
            // The positions after it moved: the index is made again at the next addition.
            conferenceIndex_.clear();
            return;
        }
    }
}

void ChatGump::AddText(std::u16string_view text, int32_t kind, int32_t nameStart, int32_t nameEnd,
                       std::u16string_view language) {
    const auto [textColour, nameColour] = ChatLineColours(kind);
    // Only the first three characters of the language are passed on; substr also accepts a shorter
    // or empty one.
    chatText_->AddLine(text, textColour, nameColour, nameStart, nameEnd, language.substr(0, 3));
}

void ChatGump::SetConferenceLabel(std::u16string_view text) {
    conferenceLabel_->SetLine(text, TheOptionValues().chatColorMenuOption, 0, -1, -1);
}

void ChatGump::SetUser(std::u16string_view name, int32_t kind) {
    const OptionValues& o = TheOptionValues();
    const int32_t colour = kind == 1 || kind == 3 ? o.chatColorOpsName
                           : kind == 2            ? o.chatColorMutedName
                                                  : o.chatColorName;
    // The old line goes first, so that a user whose kind changes is listed once, in the new
    // colour.
    users_->RemoveLine(name);
    users_->AddLine(name, colour, 0, -1, -1);
}

void ChatGump::RemoveUser(std::u16string_view name) {
    users_->RemoveLine(name);
}

void ChatGump::ClearUsers() {
    users_->Clear();
}

void ChatGump::MarkNewLine() {
    // A window that is open shows the line itself and needs no mark. The mark is cleared in
    // OnLButtonUp when a double click restores the window.
    if (IsMinimised()) {
        newLineMark_ = true;
    }
}

// Panels report here and the matching scroll bar follows; OnScrollBarMoved and OnScrollBarStep
// carry the player's scrolling the other way.
void ChatGump::OnScrollChanged(int32_t position, int32_t range, int32_t id) {
    if (id == 2) {
        textScroll_->SetPosition(position, range);
    } else if (id == 4) {
        userScroll_->SetPosition(position, range);
    }
}

// A sender other than the user list's bar is taken to be the chat text's bar.
void ChatGump::OnScrollBarMoved(int32_t position, int32_t range, Gump* sender) {
    (sender == userScroll_ ? users_ : chatText_)->ScrollToFraction(position, range);
}

void ChatGump::OnScrollBarStep(int32_t down, Gump* sender) {
    (sender == userScroll_ ? users_ : chatText_)->ScrollStep(down != 0);
}

void ChatGump::Draw(Painter& painter) {
    if (!IsMinimised()) {
        Panel::Draw(painter);
        return;
    }
    // Panel::Draw is bypassed while minimised, so visibility has to be tested here.
    if (IsVisible()) {
        const Rect screen = ScreenRect();
        DrawGumpArt(painter, Blit_CopyKeyed, MinimisedPicture(), screen.left, screen.top);
    }
}

bool ChatGump::HitTest(int32_t x, int32_t y) const {
    if (!IsMinimised()) {
        return Panel::HitTest(x, y);
    }
    const platform::Size size = GumpArtSizeOf(MinimisedPicture());
    // The range tests come before the pixel read, so it never gets a point outside the picture.
    // Pixels of value 0 do not count as part of the window.
    return !IsHitTestDisabled() && x >= 0 && y >= 0 && x < size.width && y < size.height &&
           GetGumpArtPixel(MinimisedPicture(), x, y) != 0;
}

Gump* ChatGump::ChildAtPoint(int32_t x, int32_t y, Gump* excluded) {
    // The minimised picture is one piece: its children are neither shown nor hit.
    return IsMinimised() ? this : Panel::ChildAtPoint(x, y, excluded);
}

void ChatGump::OnLButtonDown(int32_t x, int32_t y) {
    BringToFront(false);
    held_ = true;
    dragging_ = false;
    pressX_ = x;
    pressY_ = y;
    if (IsMinimised()) {
        // A second press while the first is still pending makes a double click, which takes effect
        // only at its release in OnLButtonUp.
        if (clickState_ == 1) {
            clickState_ = 2;
        } else {
            clickState_ = 1;
            firstClickTime_ = CurrentTick();
        }
    }
}

void ChatGump::OnIdle() {
    if (clickState_ == 1 &&
        ElapsedTicks(CurrentTick(), firstClickTime_) > platform::TheDisplay().DoubleClickTimeMs()) {
        // Too slow for a double click: a press still held is a drag.
        clickState_ = 0;
        // If the button is already up, this ends the single click and the next press starts a new
        // count.
        dragging_ = held_;
    }
}

void ChatGump::OnMouseDrag(int32_t x, int32_t y) {
    // The press point stays fixed while the window moves: a press at (10, 5) dragged to (14, 8)
    // moves it by 4 and 3.
    if (held_ && (x != pressX_ || y != pressY_)) {
        dragging_ = true;
        MoveBy(x - pressX_, y - pressY_, true);
    }
}

void ChatGump::OnLButtonUp(int32_t x, int32_t y) {
    held_ = false;
    // The capture is given back before the minimised case returns early, so both states release
    // it.
    ReleaseCaptureWithin(this);
    if (IsMinimised()) {
        // A drag cancels the click count, so moving the picture never restores it. A plain first
        // click leaves clickState_ at 1, waiting for a second press or for OnIdle to time it out.
        if (dragging_) {
            dragging_ = false;
            clickState_ = 0;
        } else if (clickState_ == 2) {
            clickState_ = 0;
            newLineMark_ = false;
            Restore();
        }
        return;
    }
    dragging_ = false;
    const int32_t reach = GumpArtSizeOf(MenuButtonArt).width - 10;
    const int32_t menuHeight = GumpArtSizeOf(MenuButtonArt).height;
    // The left part of each label also works as its menu button. With menu art 40 wide the reach
    // is 30, so x from the label's left edge up to 29 beyond it opens or closes the menu.
    auto inMenuPart = [&](const TextListPanel* label) {
        return x >= label->Left() && x < label->Left() + reach && y >= label->Top() &&
               y < label->Top() + menuHeight;
    };
    if (inMenuPart(conferenceLabel_)) {
        OnCommand(0);
    } else if (inMenuPart(commandLabel_)) {
        OnCommand(1);
    } else {
        FocusInput();
    }
    OfferChatLineForTranslation(chatText_);
}

void ChatGump::OnKey(int key) {
    // Keys that reach the window itself are handed to the input line, so typing works without the
    // focus being on that panel.
    input_->OnKey(key);
}

void ChatGump::OnKillFocus() {
    input_->OnKillFocus();
}
