/*
 * Shows help pages in one draggable window. Buttons arrive through OnCommand and links through
 * OnLinkClicked; both ask Help for a page and hand its HTML to the view through SetPage. The open
 * window is kept in TheRememberedWindows, where Current finds it, so the button callbacks and the
 * link hook carry no window pointer. A new window closes the former one before taking that slot,
 * and a closing window empties the slot only while it still holds it.
 */
#include "windows/help/context_help_gump.h"

#include "windows/desktop/remembered_windows.h"

#include "core/wide_string.h"
#include "display/cursor.h"
#include "display/display_geometry.h"
#include "gfx/pixel_layout.h"
#include "gfx/span_painters.h"
#include "resources/cliloc.h"
#include "resources/gump_art.h"
#include "resources/hue_table.h"
#include "resources/text_drawing.h"
#include "resources/unicode_font.h"
#include "settings/option_values.h"
#include "ui/button.h"
#include "ui/gump_art_drawing.h"
#include "ui/html_view.h"
#include "ui/input_control.h"
#include "ui/link_destinations.h"
#include "ui/mouse_capture.h"
#include "windows/desktop/game_window_services.h"

#include <algorithm>

namespace {

constexpr uint32_t ViewStyle = 0x2002;
constexpr int32_t ViewX = 20, ViewY = 42, ViewWidth = 362, ViewHeight = 216;
constexpr int32_t LinkColour = 31;
constexpr int32_t NarrowButtonArt = 2445;
constexpr int32_t WideButtonArt = 2443;
constexpr int32_t ButtonY = 260;
constexpr int32_t FirstButtonX = 42;
constexpr int32_t SearchEntryArt = 3507;
constexpr int32_t SearchEntryY = 258;
constexpr int32_t SearchMaximum = 80;
constexpr int32_t SearchFont = 2;
constexpr int32_t TextHue = 902;
constexpr int32_t TitleCliloc = 3010000;
constexpr int32_t FirstButtonCliloc = 3010002;
constexpr int32_t TitleTop = 20;
constexpr int32_t FrameArt = 2600;

// Missing art counts as width 0, so the layout sums still work without it.
int32_t ArtWidth(int32_t art) {
    int32_t width = 0, height = 0;
    return GetGumpArtSize(art, &width, &height) ? width : 0;
}

// Only A to Z are folded; any other letter has to match exactly. A text shorter than the prefix
// fails before the comparison, which would otherwise read past its end.
bool StartsWithCaseBlind(std::u16string_view text, std::u16string_view prefix) {
    const auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; };
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(),
                      [&lower](char16_t a, char16_t b) { return lower(a) == lower(b); });
}

// The number at the front of the text as "%d" reads it; 0 when there is none. Large values stay
// within the 32-bit range.
int32_t LeadingNumber(std::u16string_view text) {
    size_t at = 0;
    while (at < text.size() && (text[at] == u' ' || text[at] == u'\t')) {
        ++at;
    }
    bool negative = false;
    if (at < text.size() && (text[at] == u'-' || text[at] == u'+')) {
        negative = text[at] == u'-';
        ++at;
    }
    int64_t value = 0;
    for (; at < text.size() && text[at] >= u'0' && text[at] <= u'9'; ++at) {
        // The cap is applied after every digit, so the 64-bit value cannot overflow however long
        // the number is. For 4294967296 the last step exceeds the limit and gives 2147483647; with
        // a minus sign the result is -2147483647.
        value = std::min<int64_t>(value * 10 + (text[at] - u'0'), INT32_MAX);
    }
    return static_cast<int32_t>(negative ? -value : value);
}

// The hue table colour is in 555 form and is converted only when the display uses 565.
uint16_t TitleColour() {
    uint16_t colour = HueEntryColours(TextHue)[1];
    return TheOptionValues().use565 ? Convert555To565(colour) : colour;
}

// A button callback receives no command number, so each command gets a function of its own from
// this template. The window is looked up at the time of the click, and nothing happens if none is
// open.
template <int32_t command> void RunCommand(Gump*) {
    if (ContextHelpGump* window = ContextHelpGump::Current()) {
        window->OnCommand(command);
    }
}

} // namespace

// Centres the window: a game area of 640 by 480 puts its corner at 120, 90.
ContextHelpGump::ContextHelpGump()
    : Gump((TheDisplayGeometry().GameAreaSize.width - WindowWidth) / 2,
           (TheDisplayGeometry().GameAreaSize.height - WindowHeight) / 2, nullptr, 2, WindowWidth,
           WindowHeight) {
    AddKind(GumpKind::ContextHelpGump);
    SetTypeName("Context Help");
    CreateLayerPicture(0);
    CreateLayerPicture(1);
    // This has to come before the slot is assigned. Afterwards Current would give the new window,
    // and the former one would stay open.
    if (ContextHelpGump* former = Current()) {
        former->Close();
    }
    TheRememberedWindows().contextHelp = this;
    Help::ClearHelpWaiting();

    view_ = new HtmlView(this, 0, ViewStyle, false, true);
    // A blank page for the time being; CreateContextHelpGump puts in the current help page once
    // the window is built.
    SetPage(u" ");
    view_->SetRect(ViewX, ViewY, ViewWidth, ViewHeight);
    view_->SetSelection(-1, -1);

    // The narrow art is used while four buttons and 84 further pixels stay below the window width
    // of 400, that is up to a width of 78.
    const int32_t buttonArt =
        4 * ArtWidth(NarrowButtonArt) + 84 < WindowWidth ? NarrowButtonArt : WideButtonArt;
    const int32_t buttonWidth = ArtWidth(buttonArt);
    // Shares what four buttons leave of 316 pixels among three gaps. A width of 60 gives a gap of
    // 76 / 3 = 25 and a step of 85, so the buttons stand at 42, 127, 212 and 297.
    const int32_t gap = (79 - buttonWidth) * 4 / 3;
    const int32_t step = gap + buttonWidth;
    const struct {
        int32_t x;
        ButtonCallback callback;
        TextButton** slot;
    } buttons[] = {
        {FirstButtonX, RunCommand<Back>, &back_},
        {FirstButtonX + step, RunCommand<Index>, &index_},
        {FirstButtonX + 2 * step, RunCommand<TopicsViewed>, &topicsViewed_},
        {3 * (step + 14), RunCommand<Search>, &search_},
    };
    // Labels are numbered on from the first cliloc in table order, so moving a row of the table
    // would change its label.
    int32_t cliloc = FirstButtonCliloc;
    for (const auto& button : buttons) {
        auto* made =
            new TextButton(button.x, ButtonY, ButtonType::Push, 0, button.callback, buttonArt, buttonArt, 0);
        made->SetLabelCliloc(cliloc++);
        made->Link(this);
        *button.slot = made;
    }
    // Puts the right edge of the search field 4 pixels before the search button. With the width of
    // 60 above, the edge is at 293 and the button at 297.
    searchX_ = 3 * gap + 3 * buttonWidth - ArtWidth(SearchEntryArt) + 38;
    searchY_ = SearchEntryY;

    Link(nullptr);
    // The frame and title are painted once into layer 0, the title over the frame; Draw then only
    // copies the finished picture.
    if (Image16* frame = LayerPicture(0)) {
        const ResizePicArts arts{FrameArt,     FrameArt + 1, FrameArt + 2, FrameArt + 3, FrameArt + 4,
                                 FrameArt + 5, FrameArt + 6, FrameArt + 7, FrameArt + 8};
        DrawResizePicInto(*frame, 0, 0, WindowWidth, WindowHeight, arts, false, 0, 0);
    }
    DrawTitle();
}

ContextHelpGump::~ContextHelpGump() {
    // A window deleted without being closed must still give up the slot. Inside the destructor the
    // call reaches this class's own OnClosing.
    if (!IsClosed()) {
        OnClosing();
    }
}

void ContextHelpGump::OnClosing() {
    // The slot may already belong to another window, which must not be forgotten because this one
    // closes.
    if (Current() == this) {
        TheRememberedWindows().contextHelp.Reset();
    }
}

ContextHelpGump* ContextHelpGump::Current() {
    return TheRememberedWindows().contextHelp.Get();
}

TextButton* ContextHelpGump::NavigationButton(int32_t command) const {
    switch (command) {
    case Back:
        return back_;
    case Index:
        return index_;
    case TopicsViewed:
        return topicsViewed_;
    case Search:
        return search_;
    default:
        return nullptr;
    }
}

void ContextHelpGump::SetPage(std::u16string_view html) {
    page_ = html;
    view_->SetText(html, 0);
    // The link colour belongs to the document, so it is set after the text is given and before the
    // redraw that uses it.
    if (HtmlDocument* document = view_->Document()) {
        document->linkColour = LinkColour;
    }
    view_->Redraw();
}

void ContextHelpGump::ShowCurrentHelpPage() {
    SetPage(Help::RenderCurrentPage());
}

// The search button is left out because it has to stay usable while the search field is open: the
// second press starts the search.
void ContextHelpGump::ShowNavigation(bool shown) {
    for (TextButton* button : {back_, index_, topicsViewed_}) {
        button->SetVisible(shown);
    }
}

void ContextHelpGump::OnCommand(int32_t command) {
    switch (command) {
    case Back:
        SetPage(Help::Back());
        break;
    case Index:
        Help::NavigateTo(IndexPage, 0, {});
        ShowCurrentHelpPage();
        break;
    case TopicsViewed:
        // Shown without NavigateTo, so this command itself adds no step to the page history.
        SetPage(Help::BuildRecentTopicsPage());
        break;
    case Search:
        // An open field means this is the second press: run the search. The text is copied out
        // before the field closes, and the pointer is cleared so that the next press opens a new
        // field.
        if (searchEntry_ != nullptr) {
            const std::u16string text = searchEntry_->GetText();
            Help::NavigateTo(SearchResultsPage, 0, text);
            ShowCurrentHelpPage();
            searchEntry_->Close();
            searchEntry_ = nullptr;
            ShowNavigation(true);
            break;
        }
        searchEntry_ =
            new UnicodeInputControl(searchX_, searchY_, SearchEntryArt, SearchEntryArt, EntryMode::Text,
                                    SearchMaximum, SearchFont, TextHue, true, false, 0);
        searchEntry_->Link(this);
        ShowNavigation(false);
        // The field is sent the press and release of a click at its own point 1, 1, as if the user
        // had clicked into it.
        searchEntry_->OnLButtonDown(1, 1);
        searchEntry_->OnLButtonUp(1, 1);
        break;
    default:
        break;
    }
}

void ContextHelpGump::OnLinkClicked(std::u16string_view link) {
    if (StartsWithCaseBlind(link, u"?RelatedTopics")) {
        // The prefix is 14 characters long and has just been matched, so substr cannot start past
        // the end. "?RelatedTopics12" gives topic 12.
        Help::NavigateTo(RelatedTopicsPage, LeadingNumber(link.substr(14)), {});
        ShowCurrentHelpPage();
        return;
    }
    if (StartsWithCaseBlind(link, u"?Index")) {
        Help::NavigateTo(IndexPage, 0, {});
        ShowCurrentHelpPage();
        return;
    }
    // Any other link is its first character and a topic number, such as "?15". The named links are
    // tested earlier because they would read as 0 here and be dropped.
    const int32_t topic = link.empty() ? 0 : LeadingNumber(link.substr(1));
    if (topic == 0) {
        return;
    }
    Help::NavigateTo(TopicPage, topic, {});
    ShowCurrentHelpPage();
}

void ContextHelpGump::DrawTitle() {
    Image16* picture = LayerPicture(0);
    if (picture == nullptr) {
        return;
    }
    WideString title;
    GetCliloc(title, TitleCliloc, 1);
    if (title.c_str() == nullptr) {
        return;
    }
    // Font and text style are shared drawing state, so both are put back after the title;
    // otherwise later text would be drawn with them.
    const int32_t font = GetUnicodeFont();
    SetUnicodeFont(0);
    PushTextStyle(0);
    const ClipRect clip{0, TitleTop, WindowWidth, TitleTop + 20};
    DrawUnicodeTextWrappedStyled(picture->pixels.data(), WindowWidth, RowStride(), title.c_str(), 0, TitleTop,
                                 TitleColour(), clip, true);
    PopTextStyle();
    SetUnicodeFont(font);
}

void ContextHelpGump::Draw(Painter& painter) {
    if (!IsVisible()) {
        return;
    }
    const Rect screen = ScreenRect();
    for (int32_t layer = 0; layer < LayerCount(); ++layer) {
        if (const Image16* picture = LayerPicture(layer)) {
            painter.DrawBitmap(SpanRoutine{Blit_CopyKeyed}, picture->View().Area({0, 0, Width(), Height()}),
                               screen.left, screen.top);
        }
    }
    // Children are drawn from last to first, so the first child ends up on top.
    for (Gump* child = LastChild(); child != nullptr && IsValidObject(child);
         child = child->PreviousSibling()) {
        child->Draw(painter);
    }
}

void ContextHelpGump::OnLButtonDown(int32_t x, int32_t y) {
    dragging_ = true;
    dragX_ = x;
    dragY_ = y;
    BringToFront(false);
}

void ContextHelpGump::OnLButtonUp(int32_t, int32_t) {
    dragging_ = false;
    ReleaseMouseCapture(this);
    UpdateCursorShape();
}

void ContextHelpGump::OnRButtonUp(int32_t, int32_t) {
    UpdateCursorShape();
    if (!pinned_) {
        Close();
    }
}

void ContextHelpGump::OnMouseDrag(int32_t x, int32_t y) {
    // The press point stays fixed during the drag; each move is the pointer's distance from it.
    if (dragging_ && movable_) {
        MoveBy(x - dragX_, y - dragY_, true);
    }
}

// Enter does the same as the search button: it opens the field, or runs the search if the field is
// open.
void ContextHelpGump::OnEnter() {
    OnCommand(Search);
}

// The pointer need not be kept, since the constructor has linked the window and stored it in the
// remembered slot.
void CreateContextHelpGump() {
    auto* window = new ContextHelpGump();
    window->SetPage(Help::RenderCurrentPage());
}

void InstallContextHelpHooks() {
    TheLinkDestinations().openHelpTopic = OpenHelpTopic;
    TheLinkDestinations().helpLinkClicked = [](const char16_t* href) {
        // A link clicked while no help window is open is ignored, as is a null one.
        if (ContextHelpGump* window = ContextHelpGump::Current(); window != nullptr && href != nullptr) {
            window->OnLinkClicked(href);
        }
    };
}
