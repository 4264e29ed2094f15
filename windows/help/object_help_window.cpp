/*
 * Shows a server help text in a framed panel with a scroll bar and keeps the open window in
 * TheRememberedWindows, so that opening a new one first deletes the old. The constructor fills the
 * list and lays out the edges around it; a sticky window then moves to the place of the last drag.
 * Scrolling runs both ways: a change reported for the list sets the bar, and moving or stepping
 * the bar scrolls the list. Work on the list's text is wrapped in HelpFontScope so that it uses
 * the help font. A check made once per run sets whether popup help is enabled.
 */
#include "windows/help/object_help_window.h"

#include "windows/desktop/remembered_windows.h"

#include "core/hook_tables.h"
#include "resources/gump_art.h"
#include "resources/language.h"
#include "resources/localisation.h"
#include "settings/option_values.h"
#include "settings/popup_help_settings.h"
#include "ui/panel_border.h"
#include "ui/panel_scroll_bar.h"
#include "ui/text_list_panel.h"
#include "ui/text_list_panel_style.h"
#include "windows/help/object_help.h"

#include <algorithm>
#include <cctype>
#include <string_view>

namespace {

constexpr int32_t HorizontalEdgeArt = 2700;
constexpr int32_t VerticalEdgeArt = 2701;
constexpr int32_t ScrollButtonArt = 252;
constexpr int32_t ListId = 0;

struct LanguageCheckState {
    bool checked = false;
};

bool& LanguageChecked() {
    return ContextObject<LanguageCheckState>().checked;
}

// Art that cannot be found counts as 0 wide, so the layout gives it no room instead of failing.
int32_t ArtWidth(int32_t art) {
    int32_t width = 0, height = 0;
    return GetGumpArtSize(art, &width, &height) ? width : 0;
}

int32_t ArtHeight(int32_t art) {
    int32_t width = 0, height = 0;
    return GetGumpArtSize(art, &width, &height) ? height : 0;
}

// The sizes are compared first because std::equal reads as many characters from b as a has. The
// casts matter too: tolower is undefined for a negative char.
bool SameCaseBlind(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char l, char r) {
               return std::tolower(static_cast<unsigned char>(l)) ==
                      std::tolower(static_cast<unsigned char>(r));
           });
}

// The text list measures and draws in the help font while it is set.
class HelpFontScope {
  public:
    HelpFontScope() { TheTextListPanelStyle().drawingObjectHelp = true; }
    // The flag is set to false, not to its earlier value, so scopes must not be nested: the inner
    // one would end the help font for the outer one too.
    ~HelpFontScope() { TheTextListPanelStyle().drawingObjectHelp = false; }
    HelpFontScope(const HelpFontScope&) = delete;
    HelpFontScope& operator=(const HelpFontScope&) = delete;
};

} // namespace

ObjectHelpWindow::ObjectHelpWindow(int32_t x, int32_t y, int32_t width, int32_t height,
                                   std::u16string_view text) {
    SetTypeName("object help");
    SetUsesTransparency(false);
    // A size of zero or less is raised to 1, so the panel always has an area.
    SetBounds(x, y, std::max(width, 1), std::max(height, 1));
    top_ = new PanelBorder(this);
    bottom_ = new PanelBorder(this);
    left_ = new PanelBorder(this);
    right_ = new PanelBorder(this);
    scrollBar_ = new PanelScrollBar(this);
    list_ = new TextListPanel(this, true, false, 1, ListId, 0);
    {
        // The block ends the help font before the window is linked and moved.
        const HelpFontScope font;
        list_->AddLine(text, TheOptionValues().popupHelpTextColor, 0, -1, -1);
        const int32_t edge = ArtHeight(HorizontalEdgeArt);
        const int32_t side = ArtWidth(VerticalEdgeArt);
        const int32_t bar = ArtWidth(ScrollButtonArt);
        top_->SetRect(false, HorizontalEdgeArt, 0, 0, Width());
        bottom_->SetRect(false, HorizontalEdgeArt, 0, Height() - edge, Width());
        // The side strips fill the gap between the top and bottom ones. With edges 8 high and a
        // window of 100, they start at 8 and are 84 long.
        left_->SetRect(true, VerticalEdgeArt, 0, edge, Height() - 2 * edge);
        right_->SetRect(true, VerticalEdgeArt, Width() - side, edge, Height() - 2 * edge);
        scrollBar_->SetRect(side, edge, Height() - 2 * edge);
        // The list takes what the two sides and the bar leave. With a width of 160, sides of 8 and
        // a bar of 16, it starts at 24 and is 128 wide.
        list_->SetRect(side + bar, edge, Width() - 2 * side - bar, Height() - 2 * edge);
        list_->ScrollTo(0);
    }
    Link(nullptr);
    // The remembered place overrides the x and y passed in.
    if (ThePopupHelpSettings().sticky) {
        const ObjectHelpPosition& remembered = RememberedObjectHelpPosition();
        MoveTo(remembered.x, remembered.y, true);
    }
}

void ObjectHelpWindow::Restyle() {
    if (list_->Lines().empty()) {
        return;
    }
    const HelpFontScope font;
    // The whole help text is one list line, so the first line is all of it. It is copied because
    // Clear drops the line it comes from.
    const std::u16string text = list_->Lines().front().text;
    list_->Clear();
    list_->AddLine(text, TheOptionValues().popupHelpTextColor, 0, -1, -1);
    list_->ScrollTo(0);
}

ObjectHelpWindow::~ObjectHelpWindow() {
    // A window destroyed without being closed must still give up its remembered entry; the check
    // keeps OnClosing from running twice.
    if (!IsClosed()) {
        OnClosing();
    }
}

void ObjectHelpWindow::OnClosing() {
    // Only its own entry is cleared: by the time an old window closes, the entry may be empty or
    // name another window.
    if (TheRememberedWindows().objectHelp == this) {
        TheRememberedWindows().objectHelp.Reset();
    }
}

// Only points that hit a child count as the window. A point at (30, 20) is tested as (6, 12) in a
// child placed at (24, 8).
bool ObjectHelpWindow::HitTest(int32_t x, int32_t y) const {
    for (Gump* child = FirstChild(); child != nullptr; child = child->NextSibling()) {
        if (child->HitTest(x - child->Left(), y - child->Top())) {
            return true;
        }
    }
    return false;
}

void ObjectHelpWindow::OnLButtonDown(int32_t x, int32_t y) {
    dragging_ = true;
    dragX_ = x;
    dragY_ = y;
}

void ObjectHelpWindow::OnLButtonUp(int32_t, int32_t) {
    dragging_ = false;
}

void ObjectHelpWindow::OnMouseDrag(int32_t x, int32_t y) {
    if (!dragging_) {
        return;
    }
    // Points are relative to the window, so moving it brings the press point back under the
    // pointer and dragX_ and dragY_ stay unchanged. A press at 10 dragged to 14 moves the window
    // by 4.
    MoveBy(x - dragX_, y - dragY_, true);
    // Each drag step is remembered, sticky or not, so switching sticky on later uses the last
    // place.
    RememberedObjectHelpPosition() = {Left(), Top()};
}

void ObjectHelpWindow::OnScrollChanged(int32_t position, int32_t range, int32_t) {
    scrollBar_->SetPosition(position, range);
}

void ObjectHelpWindow::OnScrollBarMoved(int32_t position, int32_t range, Gump*) {
    const HelpFontScope font;
    list_->ScrollToFraction(position, range);
}

void ObjectHelpWindow::OnScrollBarStep(int32_t down, Gump*) {
    const HelpFontScope font;
    list_->ScrollStep(down != 0);
}

ObjectHelpPosition& RememberedObjectHelpPosition() {
    return TheDesktopLayout().objectHelp;
}

void ResetClientLanguageCheck() {
    LanguageChecked() = false;
}

Gump* ObjectHelpGump() {
    return TheRememberedWindows().objectHelp.Get();
}

void DeleteObjectHelpGump() {
    if (ObjectHelpWindow* window = TheRememberedWindows().objectHelp.Get()) {
        // The entry is emptied before Close, so ObjectHelpGump no longer names the window while it
        // closes.
        TheRememberedWindows().objectHelp.Reset();
        window->Close();
    }
}

// Null text opens a window with an empty line.
void OpenObjectHelpGump(int32_t x, int32_t y, const char16_t* text) {
    DeleteObjectHelpGump();
    auto* window = new ObjectHelpWindow(x, y, ObjectHelpWindow::DefaultWidth, ObjectHelpWindow::DefaultHeight,
                                        text != nullptr ? std::u16string_view(text) : std::u16string_view());
    TheRememberedWindows().objectHelp = window;
    // A sticky window keeps its remembered place exactly and is not pulled onto the screen.
    if (!ThePopupHelpSettings().sticky) {
        window->ClampToScreen();
    }
}

void CheckClientLanguage() {
    if (LanguageChecked()) {
        return;
    }
    LanguageChecked() = true;
    InitLocalisation();
    PopupHelpSettings& help = ThePopupHelpSettings();
    // Popup help starts off for "English" in any letter case and on for other names. A null name
    // is compared as an empty one and so switches it on.
    if (!help.keyGiven) {
        const char* name = GetLanguageName();
        help.enabled = !SameCaseBlind(name != nullptr ? name : "", "english");
    }
}
