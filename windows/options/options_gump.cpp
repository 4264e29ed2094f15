/*
 * Runs the options window: it builds rows from a layout table, paints frame, tab icons, texts and
 * the visible rows into one layer picture, and lets the macro and filter tabs show child controls
 * by page number. Redraw repaints that picture when something changes, and Draw copies it to the
 * screen with the children on top. Presses are tested against the same picture and the same row
 * positions that were painted. Edits to the rows stay in them until Apply stores every tab at
 * once. A shared picker record carries a chosen hue back to the item that asked for it.
 */
#include "windows/options/options_gump.h"
#include "core/hook_tables.h"

#include "chat/filter_lists.h"
#include "core/call_hook.h"
#include "core/live_objects.h"
#include "display/display_geometry.h"
#include "display/view_redraws.h"
#include "resources/gump_art.h"
#include "resources/language.h"
#include "resources/string_table.h"
#include "resources/text_drawing.h"
#include "resources/unicode_font.h"
#include "settings/option_changed.h"
#include "settings/option_values.h"
#include "settings/options.h"
#include "ui/desktop_layout.h"
#include "ui/gump_art_drawing.h"
#include "ui/gump_manager.h"
#include "ui/hue_picker_gump.h"
#include "ui/input_control.h"
#include "ui/mouse_capture.h"
#include "ui/scroll_bar.h"
#include "ui/scroll_mapping.h"
#include "ui/window_list_state.h"
#include "windows/desktop/opened_windows.h"
#include "windows/macros/macro_editor.h"
#include "windows/options/filter_lock.h"
#include "windows/options/filter_page.h"
#include "windows/options/option_items.h"

#include <algorithm>
#include <new>

namespace {

constexpr int32_t FrameBaseArt = 2600;
constexpr int32_t ScrollBarX = 565, ScrollBarY = 45, ScrollBarHeight = 360;
constexpr int32_t ButtonsY = 405;
constexpr int32_t TabIconPitch = 66;
constexpr int32_t TabIconTop = 45;
constexpr int32_t DescriptionX = 70, DescriptionY = 50, TitleY = 20;
// The first number of a pair is the icon of the chosen tab, the second that of an unchosen one.
// Tab 2 has zeros, which means no icon, and SetTab refuses such a tab.
constexpr int32_t TabIcons[OptionsTabCount][2] = {{217, 218}, {219, 220}, {0, 0},     {223, 224}, {236, 237},
                                                  {225, 226}, {227, 228}, {229, 230}, {231, 232}, {234, 235}};

Size ArtSize(int32_t art) {
    Size size{};
    GetGumpArtSize(art, &size.width, &size.height);
    return size;
}

// One picker serves every colour item of every options window.
struct HuePickerState {
    // The weak reference reads as null once the picker is gone. The window and item are plain
    // pointers, so the window's destructor has to clear them.
    Weak<Gump> picker;
    OptionsGump* window = nullptr;
    ColorOption* item = nullptr;
};
HuePickerState& ThePicker() {
    return ContextObject<HuePickerState>();
}

} // namespace

// The text settings are global, so they are saved here and restored by the destructor. Scopes may
// nest as long as they end in reverse order, which block scope ensures. Row heights depend on
// these settings, so measuring, drawing and clicking each need a scope around them.
OptionsTextScope::OptionsTextScope()
    : font_(GetUnicodeFont()), spaceWidth_(GetUnicodeSpaceWidth()), softEdge_(GetUnicodeSoftEdge()) {
    SetUnicodeFont(0);
    SetUnicodeSpaceWidth(6);
    SetUnicodeSoftEdge(false);
}

OptionsTextScope::~OptionsTextScope() {
    SetUnicodeFont(font_);
    SetUnicodeSpaceWidth(spaceWidth_);
    SetUnicodeSoftEdge(softEdge_);
}

// A missing table gives an empty list, and the first null entry ends the reading. An entry whose
// text is null is kept as an empty string, so the entries after it keep their positions.
std::vector<std::u16string> ReadOptionsTable() {
    std::vector<std::u16string> entries;
    const auto table = GetStringTable("options", GetLanguageCode(), "options", false, false, false);
    if (table == nullptr) {
        return entries;
    }
    for (int32_t i = 0; i < table->GetCount(); ++i) {
        const WideString* entry = table->GetEntry(i);
        if (entry == nullptr) {
            break;
        }
        entries.emplace_back(entry->c_str() != nullptr ? entry->c_str() : u"");
    }
    return entries;
}

// If there is no memory for the window object, null is returned and the window list keeps what it
// had.
Gump* OpenOptionsGump() {
    OptionsGump* window = new (std::nothrow) OptionsGump(ReadOptionsTable());
    if (window != nullptr) {
        TheWindowList().TheOptionsGump = window;
    }
    return window;
}

// This form skips Build, so there are no rows, pages or scroll bar. The null filter_ is what
// SetTab, Apply and OnCommand test before doing anything.
OptionsGump::OptionsGump() : Gump(0, 0, nullptr, 1, 0, 0) {
    AddKind(GumpKind::OptionsGump);
    SetTypeName("OptionsGump");
}

OptionsGump::OptionsGump(std::span<const std::u16string> layoutEntries) : Gump(0, 0, nullptr, 1, 0, 0) {
    AddKind(GumpKind::OptionsGump);
    SetTypeName("OptionsGump");
    layout_ = ParseOptionsLayout(layoutEntries);
    Build();
}

void OptionsGump::Build() {
    // The items come first because both special pages take their labels from them.
    for (const OptionRecord& record : layout_.items) {
        items_.push_back(MakeOptionItem(record, this));
    }
    const int32_t width = ArtSize(202).width + ArtSize(203).width + 555;
    SetRowStride(width);
    // Centres the window in the game area: a window 600 wide in an area of 640 starts at (640 -
    // 600) / 2 = 20.
    SetBounds((TheDisplayGeometry().GameAreaSize.width - width) / 2,
              (TheDisplayGeometry().GameAreaSize.height - WindowHeight) / 2, width, WindowHeight);
    CreateLayerPicture(0);
    CreateButtons();
    auto labelsOf = [this](int32_t tab) {
        std::vector<std::u16string> labels;
        for (const OptionItem* item : ItemsOfTab(tab)) {
            labels.push_back(item->Label());
        }
        return labels;
    };
    AdoptLegacyFilterPassword();
    filter_ = std::make_unique<FilterPage>(*this, labelsOf(FilterTab));
    macros_ = std::make_unique<MacroEditor>(*this, labelsOf(MacroTab));
    // The bar exists only if at least one of its pictures has a width. Everything that moves it
    // therefore tests scrollBar_ first, and the window still works without it.
    if (ArtSize(ScrollBar::BottomArt).width > 0 || ArtSize(ScrollBar::TrackArt).width > 0 ||
        ArtSize(ScrollBar::TopArt).width > 0) {
        scrollBar_ = new ScrollBar(this);
        scrollBar_->SetRect(ScrollBarX, ScrollBarY, ScrollBarHeight);
    }
    // Must follow the creation of the filter page, since SetTab does nothing while filter_ is
    // null.
    SetTab(0);
    Redraw();
    // The handler captures this window, so the subscription has to end before the window does; the
    // destructor sees to that.
    optionSubscription_ = OptionChanged().Subscribe([this](const OptionRow& row, OptionSource) {
        bool changed = false;
        for (const auto& item : items_) {
            // The call stands before the ||, so every item is asked even after one has reported a
            // change. The other way round, later items would keep stale values.
            changed = item->FollowStoredValue(row) || changed;
        }
        if (changed) {
            Redraw();
        }
    });
}

// The last argument puts the buttons on page 0, whose children Draw shows whatever page is
// current, so they stay in view on all tabs.
void OptionsGump::CreateButtons() {
    MakeOptionsButton(*this, 164, ButtonsY, CloseWindow, 243, 241, 242, 0);
    MakeOptionsButton(*this, 258, ButtonsY, ApplyOnly, 239, 240, 238, 0);
    MakeOptionsButton(*this, 356, ButtonsY, ResetDefaults, 246, 244, 245, 0);
    MakeOptionsButton(*this, 453, ButtonsY, ApplyAndClose, 249, 248, 247, 0);
}

OptionsGump::~OptionsGump() {
    // The id is 0 for a window that never went through Build and has nothing to unsubscribe.
    if (optionSubscription_ != 0) {
        OptionChanged().Unsubscribe(optionSubscription_);
    }
    HuePickerState& picker = ThePicker();
    // A picker opened by another options window is left alone. For this window's own, the record
    // is emptied as well, since its item dies together with the window.
    if (picker.window == this) {
        if (Gump* open = picker.picker.Get()) {
            open->Close();
        }
        picker = {};
    }
}

Gump* OptionsGump::KeyCaptureField() const {
    return macros_ != nullptr ? static_cast<Gump*>(macros_->KeyEntry()) : nullptr;
}

std::vector<OptionItem*> OptionsGump::ItemsOfTab(int32_t tab) const {
    std::vector<OptionItem*> found;
    for (const auto& item : items_) {
        if (item->Tab() == tab) {
            found.push_back(item.get());
        }
    }
    return found;
}

// Returns 0 both for a number out of range and for a tab without an icon, so callers need a single
// test.
int32_t OptionsGump::TabIconArt(int32_t tab, bool current) {
    if (tab < 0 || tab >= OptionsTabCount) {
        return 0;
    }
    return TabIcons[tab][current ? 0 : 1];
}

// Tabs 0 to 4 stand in a column on the left and 5 to 9 on the right. Tab 7 is third in its column:
// y = 45 + 66 * 2 = 177, and x = 640 - 57 = 583 in a window 640 wide. The size is that of the
// unchosen icon in either state.
Rect OptionsGump::TabIconRect(int32_t tab, int32_t windowWidth) {
    const int32_t x = tab < 5 ? 10 : windowWidth - 57;
    const int32_t y = TabIconTop + TabIconPitch * (tab % 5);
    const Size size = ArtSize(TabIconArt(tab, false));
    return {x, y, x + size.width, y + size.height};
}

void OptionsGump::ShowPage(int32_t page) {
    SetPage(static_cast<uint8_t>(page));
}

void OptionsGump::SetTab(int32_t tab) {
    if (filter_ == nullptr || tab == currentTab_ || tab < 0 || tab >= OptionsTabCount ||
        TabIconArt(tab, true) == 0) {
        return;
    }
    // Leaving a tab that has its own controls returns to page 0, which hides them. The ordinary
    // tabs below never set a page, so without this the controls would stay over their rows.
    if (currentTab_ == MacroTab || currentTab_ == FilterTab) {
        ShowPage(0);
    }
    currentTab_ = tab;
    scroll_ = 0;
    scrollMaximum_ = 0;
    if (tab != MacroTab && tab != FilterTab) {
        // Scrolling counts items, not pixels, and stops when the last item is at the top: 7 items
        // give a maximum of 6, and an empty tab gives 0.
        scrollMaximum_ = std::max(static_cast<int32_t>(ItemsOfTab(tab).size()) - 1, 0);
    }
    if (scrollBar_ != nullptr) {
        scrollBar_->SetPosition(0, scrollMaximum_);
    }
    Redraw();
    if (tab == MacroTab) {
        ShowPage(MacroTab);
    } else if (tab == FilterTab) {
        // The filter page chooses its own starting page, because its lock may call for the
        // password first.
        ShowPage(filter_->EntryPage());
    }
}

// At either end the clamped value equals the current one and nothing is repainted.
void OptionsGump::ScrollStep(bool down) {
    const int32_t scroll = down ? std::min(scroll_ + 1, scrollMaximum_) : std::max(scroll_ - 1, 0);
    if (scroll == scroll_) {
        return;
    }
    scroll_ = scroll;
    if (scrollBar_ != nullptr) {
        scrollBar_->SetPosition(scroll_, scrollMaximum_);
    }
    Redraw();
}

// The range passed on is scrollMaximum_ + 1 because the rows run from 0 to scrollMaximum_
// inclusive. The bar is not repositioned as in ScrollStep, since the movement came from it.
void OptionsGump::SetScrollFromBar(int32_t position, int32_t range) {
    // The thumb's pixels map onto item rows; only a change of row redraws.
    const int32_t scroll = ScaleThumb(position, range, scrollMaximum_ + 1);
    if (scroll == scroll_) {
        return;
    }
    scroll_ = scroll;
    Redraw();
}

// Gives the rows on show with their tops, for painting and for clicks alike, so the two cannot
// disagree. The macro and filter tabs have none, as their items only supply labels.
std::vector<std::pair<OptionItem*, int32_t>> OptionsGump::VisibleItems() const {
    std::vector<std::pair<OptionItem*, int32_t>> visible;
    if (currentTab_ == MacroTab || currentTab_ == FilterTab) {
        return visible;
    }
    const OptionsTextScope scope;
    int32_t skipped = 0;
    int32_t top = ItemsTop;
    for (OptionItem* item : ItemsOfTab(currentTab_)) {
        if (skipped++ < scroll_) {
            continue;
        }
        const int32_t height = item->Height();
        // Rows are shown whole or not at all. If 100 pixels were free, heights of 40, 40 and 30
        // would show two rows; the third would end at 110, and nothing after it is tried even if
        // it would fit.
        if (top + height > ItemsBottom) {
            break;
        }
        visible.emplace_back(item, top);
        top += height;
    }
    return visible;
}

void OptionsGump::Redraw() {
    Image16* surface = LayerPicture(0);
    if (surface == nullptr || surface->pixels.empty()) {
        return;
    }
    // Zero is the see-through value: Draw copies the picture with a key, and the press handler
    // takes a zero pixel to be outside an icon.
    std::fill(surface->pixels.begin(), surface->pixels.end(), uint16_t{0});
    DrawNinePieceFrame(50, 0, 550, 450, FrameBaseArt, *surface, true);
    for (int32_t tab = 0; tab < OptionsTabCount; ++tab) {
        const int32_t art = TabIconArt(tab, tab == currentTab_);
        if (art != 0) {
            const Rect rect = TabIconRect(tab, Width());
            DrawGumpArt(Blit_Copy, art, rect.left, rect.top, surface->pixels.data(), surface->width,
                        surface->height);
        }
    }
    const auto visible = VisibleItems();
    const OptionsTextScope scope;
    // No tab is chosen while the number is negative, and using it as an index into the titles
    // would read outside them.
    if (currentTab_ >= 0) {
        const ClipRect clip{0, 0, surface->width, surface->height};
        const std::u16string& title = layout_.titles[static_cast<size_t>(currentTab_)];
        if (!title.empty()) {
            int32_t width = 0, height = 0, third = 0;
            MeasureUnicodeText(title.c_str(), &width, &height, &third);
            // Half of the space left over goes before the title: text 100 wide in a window of 600
            // starts at 250.
            DrawUnicodeText(surface->pixels.data(), surface->width, title.c_str(), (Width() - width) / 2,
                            TitleY, OptionItem::TextColour, clip);
        }
        const std::u16string& description = layout_.descriptions[static_cast<size_t>(currentTab_)];
        if (!description.empty()) {
            DrawUnicodeTextWrappedStyled(surface->pixels.data(), Width() - 150, surface->width,
                                         description.c_str(), DescriptionX, DescriptionY,
                                         OptionItem::TextColour, clip, false);
        }
    }
    for (const auto& [item, top] : visible) {
        item->Draw(*surface, top);
    }
}

void OptionsGump::Draw(Painter& painter) {
    if (!IsVisible()) {
        return;
    }
    if (const Image16* picture = CurrentPicture()) {
        const Rect screen = ScreenRect();
        painter.DrawBitmap(Blit_CopyKeyed, picture->View().Area({0, 0, Width(), Height()}), screen.left,
                           screen.top);
    }
    // A minimised window is its picture alone, without child controls.
    if (IsMinimised()) {
        return;
    }
    // Children are painted from last to first, so the first child ends up on top. Those belonging
    // to a page other than 0 or the current one are passed over.
    for (Gump* child = LastChild(); child != nullptr && IsValidObject(child);
         child = child->PreviousSibling()) {
        if (child->Page() == 0 || child->Page() == Page()) {
            child->Draw(painter);
        }
    }
}

void OptionsGump::Apply() {
    if (filter_ == nullptr) {
        return;
    }
    // Cleared before anything is stored, so that the test at the end reflects this Apply and not
    // an earlier one.
    TheOptionValues().deferredOptionChanged = false;
    // Items of all tabs are stored, including those the player never looked at. Build creates the
    // macro editor and the filter page together, so the test of filter_ above covers macros_ too.
    for (const auto& item : items_) {
        item->Apply();
    }
    macros_->Apply();
    filter_->WriteBack();
    // The word and ignore lists are saved after WriteBack has run, not before, so the page has had
    // its turn first.
    SaveFilterList(FilterListKind::Obscenity);
    SaveFilterList(FilterListKind::Ignore);
    SaveDesktop();
    CallHook(&ViewRedraws::requestFullRedraw);
    if (TheOptionValues().deferredOptionChanged && !layout_.restartNotice.empty()) {
        OpenWaitingGump(layout_.restartNotice.c_str());
    }
}

// Affects the current tab alone. Items raise defaultsChanged_ through MarkDefaultsChanged when
// their value really differs, and one repaint then serves them all. Their defaults still need
// Apply to be stored.
void OptionsGump::ResetTabToDefaults() {
    defaultsChanged_ = false;
    for (OptionItem* item : ItemsOfTab(currentTab_)) {
        item->ResetToDefault();
    }
    if (defaultsChanged_) {
        Redraw();
    }
    if (currentTab_ == FilterTab) {
        filter_->ResetToDefaults();
    }
}

// Commands are told apart by number, and the first matching range wins, so the ranges of the
// filter page, the macro editor and the window's own buttons must not overlap.
void OptionsGump::OnCommand(int32_t command) {
    if (filter_ == nullptr) {
        return;
    }
    if (command >= FilterPage::Accept && command <= FilterPage::Confirm) {
        filter_->OnCommand(command);
    } else if (command >= MacroEditor::NewMacro && command <= MacroEditor::NextMacro) {
        macros_->OnCommand(command);
    } else if (command == CloseWindow) {
        Close();
    } else if (command == ApplyAndClose) {
        Apply();
        Close();
    } else if (command == ApplyOnly) {
        Apply();
    } else if (command == ResetDefaults) {
        ResetTabToDefaults();
    }
}

void OptionsGump::OnChildChanged(Gump* child) {
    // The filter page answers true for its own controls, which keeps their changes from reaching
    // the macro editor.
    if (filter_ != nullptr && filter_->OnChildChanged(child)) {
        return;
    }
    if (macros_ != nullptr) {
        macros_->OnChildChanged(child);
    }
}

void OptionsGump::OnLButtonDown(int32_t x, int32_t y) {
    pressX_ = x;
    pressY_ = y;
    pressed_ = true;
    BringToFront(false);
    for (int32_t tab = 0; tab < OptionsTabCount; ++tab) {
        const int32_t art = TabIconArt(tab, tab == currentTab_);
        const Rect rect = TabIconRect(tab, Width());
        if (art == 0 || x < rect.left || y < rect.top || x >= rect.right || y >= rect.bottom) {
            continue;
        }
        const Image16* picture = LayerPicture(0);
        // Being inside the icon's rectangle is not enough: the painted pixel must be non-zero, so
        // a press on a see-through corner goes on to the remaining tests.
        if (picture != nullptr && picture->PixelAt(x, y) != 0) {
            SetTab(tab);
            return;
        }
    }
    capturedItem_ = nullptr;
    for (const auto& [item, top] : VisibleItems()) {
        if (y >= top && y < top + item->Height()) {
            // OnClick measures the label again to find its rows, so it needs the text settings
            // that VisibleItems used; that method's own scope has ended by now.
            const OptionsTextScope scope;
            if (item->OnClick(x, y, top)) {
                // The item and its top are remembered so that later drags are measured from the
                // same place, even when the mouse leaves the row.
                capturedItem_ = item;
                capturedTop_ = top;
            }
            break;
        }
    }
}

void OptionsGump::OnMouseDrag(int32_t x, int32_t y) {
    if (!pressed_) {
        return;
    }
    if (capturedItem_ != nullptr) {
        const OptionsTextScope scope;
        capturedItem_->OnClick(x, y, capturedTop_);
        return;
    }
    // Reached when no item holds the mouse. The window moves by the distance from the press point,
    // so a press at (30, 40) dragged to (35, 38) shifts it by 5 and -2.
    MoveBy(x - pressX_, y - pressY_, true);
}

void OptionsGump::OnLButtonUp(int32_t, int32_t) {
    pressed_ = false;
    capturedItem_ = nullptr;
    ReleaseMouseCapture(this);
}

// Closes without Apply, so row edits that were not applied are lost.
void OptionsGump::OnRButtonUp(int32_t, int32_t) {
    ReleaseMouseCapture(this);
    Close();
}

Gump* OptionsGump::OpenHuePicker() {
    return ThePicker().picker.Get();
}

// Callers check first that no picker is open, because the record below is overwritten whole. The
// item pointer stays good while its window lives, since the window owns its items.
void OptionsGump::OpenHuePickerFor(ColorOption* item) {
    auto* picker = new HuePickerGump(100, 100, HuePickerGump::BackgroundArt, false, "", 3);
    picker->SetAnswersOptions(true);
    picker->Link(nullptr);
    ThePicker() = {picker, this, item};
}

// The record is emptied after any answer, a cancelled one included, so the next click on a swatch
// can open a new picker.
void OptionsGump::OnHuePicked(int32_t hue) {
    HuePickerState& picker = ThePicker();
    if (picker.window == this && picker.item != nullptr) {
        picker.item->TakePickedHue(hue);
    }
    picker = {};
}

// An id of 0 steps up and any other steps down. A null bar, or one whose parent is not an options
// window, is ignored.
void OptionsScrollStepFromBar(int32_t id, Gump* bar) {
    if (OptionsGump* window = bar != nullptr ? gump_cast<OptionsGump>(bar->Parent()) : nullptr) {
        window->ScrollStep(id != 0);
    }
}

void OptionsScrollFromBar(int32_t position, int32_t range, Gump* bar) {
    if (OptionsGump* window = bar != nullptr ? gump_cast<OptionsGump>(bar->Parent()) : nullptr) {
        window->SetScrollFromBar(position, range);
    }
}

// The picker knows no window, so the shared record says who receives the answer. If nobody is
// recorded, the record is just reset.
void OptionsHuePickedByPicker(int32_t hue) {
    if (OptionsGump* window = ThePicker().window) {
        window->OnHuePicked(hue);
    } else {
        ThePicker() = {};
    }
}
