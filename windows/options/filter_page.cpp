/*
 * Builds the speech filter tab of the options window and carries its values to and from the
 * options and filter lists. The controls sit on several pages of one window: the tab itself, a
 * password prompt, a page for a new password and a hidden page for controls not yet wanted.
 * Buttons reach OnCommand(), which switches pages and checks or sets the password, while
 * OnChildChanged() reacts to the lock switch. List and switch edits stay in the controls until
 * WriteBack(), but a confirmed password is stored at once.
 */
#include "windows/options/filter_page.h"

#include "chat/filter_lists.h"
#include "core/wide_text.h"
#include "resources/ascii_font.h"
#include "resources/text_drawing.h"
#include "resources/unicode_font.h"
#include "settings/option_values.h"
#include "settings/options.h"
#include "ui/button.h"
#include "ui/dumb_gump.h"
#include "ui/edit_list_gump.h"
#include "ui/gump_manager.h"
#include "ui/input_control.h"
#include "ui/toggle_control.h"
#include "windows/options/filter_lock.h"
#include "windows/options/option_items.h"
#include "windows/options/options_gump.h"

#include <algorithm>

namespace {

constexpr int32_t ClearArt = 2151, ClearOverArt = 2152, CheckedArt = 2153, CheckedOverArt = 2154;
constexpr int32_t ControlFont = 1, ControlHue = 902;
constexpr int32_t PasswordArt = 2440;
// Marks the empty last row of the ignore list; WriteBack() recognises the row by this text.
constexpr char16_t NewRowText[] = u"(new)";

// The shared button callback: it passes on the window's buttonValue, which OnCommand() takes as
// the command.
void DeliverCommand(Gump* window) {
    window->OnCommand(window->buttonValue);
}

ToggleControl* MakeSwitch(Gump& window, int32_t x, int32_t y, bool checked) {
    auto* toggle = new ToggleControl(x, y, ClearArt, CheckedArt, ControlFont, ControlHue, "", checked,
                                     ClearOverArt, CheckedOverArt);
    toggle->SetPage(OptionsGump::FilterTab);
    toggle->Link(&window);
    return toggle;
}

// An entry of the password pages, with the words over it that say which password it wants.
InputControl* MakePasswordEntry(Gump& window, int32_t x, int32_t y, uint8_t page, const char16_t* label) {
    // The label goes on the same page as its entry, so that the two appear and vanish together.
    Gump* words = MakeOptionsLabel(x, y - FilterPage::PasswordLabelRise, label);
    words->SetPage(page);
    words->Link(&window);
    auto* entry = new InputControl(x, y, PasswordArt, PasswordArt, EntryMode::Text,
                                   FilterPage::MaxPasswordLength, ControlFont, ControlHue, true, false, 0);
    entry->SetPassword(true);
    entry->SetPage(page);
    entry->Link(&window);
    return entry;
}

// The caption over the hidden word list, in the 8-bit font the page's controls use.
Gump* MakeCaption(int32_t x, int32_t y) {
    constexpr const char* Caption = "Click to edit Profanity List";
    constexpr int32_t WrapWidth = 152;
    int32_t width = 0, height = 0, baseline = 0;
    AsciiFont::MeasureTextWrapped(ControlFont, Caption, WrapWidth, &width, &height, &baseline, 0);
    // Rounds the width up to an even number, so 151 becomes 152, and keeps both sizes above zero
    // for an empty measurement.
    width = std::max((width + 1) & ~1, 2);
    height = std::max(height, 1);
    std::vector<uint16_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
    AsciiFont::DrawTextWrapped(0, 0, ControlFont, ControlHue, Caption, WrapWidth, pixels.data(), width,
                               ClipRect{0, 0, width, height}, 0, false);
    return new DumbGump(x, y, width, height, 0, pixels.data(), -1);
}

} // namespace

// Draws the text into a picture of exactly its measured size. The text scope must last through
// both measuring and drawing, so that the two use the same settings.
Gump* MakeOptionsLabel(int32_t x, int32_t y, const std::u16string& text) {
    const OptionsTextScope scope;
    int32_t width = 0, height = 0, third = 0;
    MeasureUnicodeText(text.c_str(), &width, &height, &third);
    // An empty text still gets a picture of one pixel, so the buffer is never empty.
    width = std::max(width, 1);
    height = std::max(height, 1);
    std::vector<uint16_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
    DrawUnicodeText(pixels.data(), width, text.c_str(), 0, 0, OptionItem::TextColour,
                    ClipRect{0, 0, width, height});
    return new DumbGump(x, y, width, height, 0, pixels.data(), -1);
}

// Makes a push button that sends its command through DeliverCommand(), and links it to the window
// on the given page.
Button* MakeOptionsButton(Gump& window, int32_t x, int32_t y, int32_t command, int32_t normalArt,
                          int32_t pressedArt, int32_t overArt, uint8_t page) {
    auto* button = new Button(x, y, ButtonType::Push, 0, DeliverCommand, normalArt, pressedArt, 0);
    button->SetId(command, true);
    button->SetHoverArt(overArt);
    button->SetPage(page);
    button->Link(&window);
    return button;
}

// Makes the controls of all the pages at once; later steps just change which page is shown or
// which page a control is on.
FilterPage::FilterPage(OptionsGump& window, const std::vector<std::u16string>& labels) : window_(window) {
    // A lock without a password keeps nobody out; an older preferences file may still hold one.
    lockedAtOpen_ = TheOptionValues().filterPWOn && HasFilterPassword();
    // The prompt exists just for a lock that was on when the window opened, so prompt_ must be
    // tested before use.
    if (lockedAtOpen_) {
        prompt_ = MakePasswordEntry(window, 210, 171, PromptPage, u"Password");
        MakeOptionsButton(window, 272, 203, Accept, 2450, 2451, 2452, PromptPage);
    }
    ignoreList_ = new EditListGump(291, 141, 2433, static_cast<int32_t>(MaxIgnoreEntries));
    ignoreList_->SetNewRowFlag(true);
    for (const IgnoreEntry& entry : IgnoreList()) {
        ignoreList_->AddRow(entry.name.substr(0, EditListGump::MaxTextLength),
                            static_cast<int32_t>(entry.serial));
    }
    // A full list gets no row for a new name, which keeps the rows within MaxIgnoreEntries.
    if (ignoreList_->RowCount() < static_cast<int32_t>(MaxIgnoreEntries)) {
        ignoreList_->AddRow(NarrowedText(NewRowText), 0);
    }
    ignoreList_->SetPage(OptionsGump::FilterTab);
    ignoreList_->Link(&window);
    const int32_t labelX[] = {162, 312, 162, 332};
    const int32_t labelY[] = {115, 115, 247, 247};
    // There are four label positions; further labels are left out, and fewer leave the rest of the
    // places empty.
    for (size_t i = 0; i < std::min<size_t>(labels.size(), 4); ++i) {
        Gump* label = MakeOptionsLabel(labelX[i], labelY[i], labels[i]);
        label->SetPage(OptionsGump::FilterTab);
        label->Link(&window);
    }
    filterSwitch_ = MakeSwitch(window, 128, 110, TheOptionValues().obscenityFilter);
    // Shows the lock as it really works: an option that is on without a password starts as off.
    lockSwitch_ = MakeSwitch(window, 128, 242, lockedAtOpen_);
    wordList_ = new UnicodeEditListGump(122, 141, 2431, static_cast<int32_t>(MaxObscenityWords),
                                        static_cast<int32_t>(MaxFilterWordLength));
    for (const std::u16string& word : ObscenityWords()) {
        wordList_->AddLine(word.substr(0, MaxFilterWordLength), 0);
    }
    // The empty last row is where a new word is typed; WriteBack() drops it if it stays empty.
    if (wordList_->RowCount() < static_cast<int32_t>(MaxObscenityWords)) {
        wordList_->AddLine(u"", 0);
    }
    // The words stay out of sight until the player clicks the area over them, which sends
    // EditWords.
    wordList_->SetPage(HiddenPage);
    wordList_->Link(&window);
    // A button made with a size instead of pictures, placed at the word list's own position to
    // catch that click.
    editArea_ = new Button(122, 141, 210, 211, ButtonType::Push, 0, DeliverCommand, 0);
    editArea_->SetId(EditWords, true);
    editArea_->SetPage(OptionsGump::FilterTab);
    editArea_->Link(&window);
    editCaption_ = MakeCaption(132, 160);
    editCaption_->SetPage(OptionsGump::FilterTab);
    editCaption_->Link(&window);
    MakeOptionsButton(window, 300, 242, SetPassword, 2472, 2473, 2474, OptionsGump::FilterTab);
    newPassword_ = MakePasswordEntry(window, 213, 145, PasswordPage, u"New password");
    repeatPassword_ = MakePasswordEntry(window, 212, 193, PasswordPage, u"The new password again");
    MakeOptionsButton(window, 234, 227, Back, 2455, 2454, 2453, PasswordPage);
    MakeOptionsButton(window, 305, 226, Confirm, 2450, 2451, 2452, PasswordPage);
}

// The page to show when this tab is chosen: the prompt while the lock is closed, otherwise the tab
// itself.
int32_t FilterPage::EntryPage() const {
    // Once accepted, the lock stays open for the rest of this window's life.
    return lockedAtOpen_ && !unlocked_ ? PromptPage : OptionsGump::FilterTab;
}

// Handles the page's buttons. A wrong or mismatched password leaves the current page and its
// entries as they are, so the player can try again.
void FilterPage::OnCommand(int32_t command) {
    switch (command) {
    case Accept:
        if (prompt_ == nullptr || !FilterPasswordMatches(prompt_->GetText())) {
            OpenWaitingGump("Password incorrect!");
            return;
        }
        // The entered password is not left in the control once it has been accepted.
        prompt_->SetText("");
        unlocked_ = true;
        window_.ShowPage(OptionsGump::FilterTab);
        return;
    case EditWords:
        // Swaps places: the click area and caption go to the hidden page and the word list comes
        // onto the tab. Nothing here swaps them back, so the list stays open for this window.
        editArea_->SetPage(HiddenPage);
        editCaption_->SetPage(HiddenPage);
        wordList_->SetPage(OptionsGump::FilterTab);
        return;
    case SetPassword:
        newPassword_->SetText("");
        repeatPassword_->SetText("");
        window_.ShowPage(PasswordPage);
        return;
    case Back:
        // Turning the switch on led here; leaving without having set a password turns it off
        // again.
        if (!HasFilterPassword()) {
            lockSwitch_->SetChecked(false);
        }
        window_.ShowPage(OptionsGump::FilterTab);
        return;
    case Confirm: {
        const std::string& first = newPassword_->GetText();
        const std::string& second = repeatPassword_->GetText();
        if (first != second) {
            OpenWaitingGump("Passwords did not match!");
            return;
        }
        // first refers to the entry's own text, so the password is stored and tested for being
        // empty before the entries are cleared below.
        SetFilterPassword(first);
        // Two empty entries match and so remove the password, and the lock cannot stay on without
        // one.
        if (first.empty()) {
            lockSwitch_->SetChecked(false);
        }
        newPassword_->SetText("");
        repeatPassword_->SetText("");
        window_.ShowPage(OptionsGump::FilterTab);
        return;
    }
    default:
        return;
    }
}

// Returns true just for the lock switch; changes of other controls are left to the caller.
bool FilterPage::OnChildChanged(Gump* child) {
    if (child != lockSwitch_) {
        return false;
    }
    // The lock asks for its password first.
    if (lockSwitch_->IsChecked() && !HasFilterPassword()) {
        // Goes through the same command as the button, so the entries are emptied before the page
        // is shown. Turning the switch off keeps the stored password.
        OnCommand(SetPassword);
    }
    return true;
}

// Replaces the options and both lists with what the controls hold. The lists are cleared and
// filled in place, in row order.
void FilterPage::WriteBack() {
    // The lock is saved as on just when a password exists, even if the switch was left on.
    SetOption(TheOptionValues().filterPWOn, lockSwitch_->IsChecked() && HasFilterPassword());
    std::vector<IgnoreEntry>& ignored = IgnoreList();
    ignored.clear();
    for (int32_t i = 0; i < ignoreList_->RowCount(); ++i) {
        const InputControl* row = ignoreList_->RowAt(i);
        // Only the last row can be the placeholder, and only while its text is unchanged; a
        // "(new)" higher up is kept as a name.
        const bool newRow = i == ignoreList_->RowCount() - 1 && row->GetText() == NarrowedText(NewRowText);
        if (!newRow && ignored.size() < MaxIgnoreEntries) {
            ignored.push_back({row->GetText(), static_cast<uint32_t>(row->NumericValue())});
        }
    }
    SetOption(TheOptionValues().obscenityFilter, filterSwitch_->IsChecked());
    std::vector<std::u16string>& words = ObscenityWords();
    words.clear();
    for (int32_t i = 0; i < wordList_->RowCount(); ++i) {
        const std::u16string& text = wordList_->RowAt(i)->GetText();
        // Only an empty last row is dropped; an empty row between words is written back as an
        // empty word.
        const bool trailingEmpty = i == wordList_->RowCount() - 1 && text.empty();
        if (!trailingEmpty && words.size() < MaxObscenityWords) {
            words.push_back(text);
        }
    }
}

// Resets the filter switch and the word list in the controls alone; the stored words change at the
// next WriteBack(). The ignore list, the lock and its password are not touched.
void FilterPage::ResetToDefaults() {
    filterSwitch_->SetChecked(false);
    while (wordList_->RowCount() > 0) {
        wordList_->RemoveRow(wordList_->RowAt(wordList_->RowCount() - 1));
    }
    // Leaves one empty row, as the constructor does for an empty list, so there is a place to
    // type.
    wordList_->AddLine(u"", 0);
}
