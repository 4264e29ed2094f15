/*
 * Edits a private copy of the player's macros on the macro page of the options window. The
 * controls are linked to that window, and their commands and changes are handled here by OnCommand
 * and OnChildChanged. Each change is written at once to the macro at current_, and ShowCurrent
 * refills the controls from it. current_ is a valid index, or -1 when no macro is left. Nothing
 * reaches the live macros until Apply.
 */
#include "windows/macros/macro_editor.h"

#include "core/call_hook.h"
#include "core/hook_tables.h"
#include "platform/key_names.h"
#include "ui/button.h"
#include "ui/gump_manager.h"
#include "ui/input_control.h"
#include "ui/toggle_control.h"
#include "windows/macros/macro_commands.h"
#include "windows/options/filter_page.h"
#include "windows/options/options_gump.h"

#include <algorithm>
#include <tuple>

namespace {

constexpr int32_t ClearArt = 2151, ClearOverArt = 2152, CheckedArt = 2153, CheckedOverArt = 2154;
constexpr int32_t ControlFont = 1, ControlHue = 902;
constexpr int32_t KeyEntryArt = 2443;
constexpr int32_t KeyEntryLength = 16;

ToggleControl* MakeBox(Gump& window, int32_t x, int32_t y) {
    auto* box = new ToggleControl(x, y, ClearArt, CheckedArt, ControlFont, ControlHue, "", false,
                                  ClearOverArt, CheckedOverArt);
    box->SetPage(OptionsGump::MacroTab);
    box->Link(&window);
    return box;
}

void DeliverCommand(Gump* window) {
    window->OnCommand(window->buttonValue);
}

} // namespace

MacroEditorHooks& TheMacroEditorHooks() {
    return HookTable<MacroEditorHooks>();
}

std::string MacroKeyName(uint32_t keyField) {
    // Bit 30 is masked out first, so key fields that differ only there give the same name. The
    // limit below counts bytes, not characters.
    std::string name = platform::KeyNameForKeyField(keyField & ~(1u << 30));
    if (name.size() > MacroEditor::MaxKeyNameBytes) {
        name.resize(MacroEditor::MaxKeyNameBytes);
    }
    return name;
}

// Takes the copy and builds the controls. ShowCurrent has to come last, as it writes to all of
// them.
MacroEditor::MacroEditor(OptionsGump& window, const std::vector<std::u16string>& labels) : window_(window) {
    macros_ = CallHook(&MacroEditorHooks::copyLiveMacros);
    // With no live macros the editor starts on one blank macro, so that index 0 exists.
    if (macros_.empty()) {
        macros_.emplace_back();
    }
    current_ = 0;
    MakeOptionsButton(window, 162, 111, NewMacro, 2460, 2461, 2462, OptionsGump::MacroTab);
    MakeOptionsButton(window, 215, 111, DeleteMacro, 2463, 2464, 2465, OptionsGump::MacroTab);
    // The art numbers run in threes: 2466 to 2468 for the previous button and 2469 to 2471 for the
    // next, the third being the hover art.
    for (const auto& [x, command, art] :
         {std::tuple{283, PreviousMacro, 2466}, std::tuple{367, NextMacro, 2469}}) {
        auto* repeating = new Button(x, 111, ButtonType::AutoRepeat, 0, DeliverCommand, art, art + 1, 0);
        repeating->SetId(command, true);
        repeating->SetHoverArt(art + 2);
        repeating->SetPage(OptionsGump::MacroTab);
        repeating->Link(&window);
    }
    shiftBox_ = MakeBox(window, 258, 130);
    altBox_ = MakeBox(window, 258, 158);
    ctrlBox_ = MakeBox(window, 258, 186);
    keyEntry_ = new InputControl(143, 163, KeyEntryArt, KeyEntryArt, EntryMode::Text, KeyEntryLength,
                                 ControlFont, ControlHue, true, false, 0);
    keyEntry_->SetPage(OptionsGump::MacroTab);
    keyEntry_->Link(&window);
    commandList_ = new MacroListGump(130, 220);
    commandList_->SetPage(OptionsGump::MacroTab);
    commandList_->Link(&window);
    const int32_t labelX[] = {147, 212, 294, 294, 294, 147};
    const int32_t labelY[] = {135, 163, 135, 163, 191, 215};
    // Labels beyond the sixth are ignored, and missing ones leave their place empty.
    for (size_t i = 0; i < std::min<size_t>(labels.size(), 6); ++i) {
        Gump* label = MakeOptionsLabel(labelX[i], labelY[i], labels[i]);
        label->SetPage(OptionsGump::MacroTab);
        label->Link(&window);
    }
    ShowCurrent();
}

void MacroEditor::ShowCurrent() {
    const EditedMacro* macro = current_ >= 0 ? &macros_[static_cast<size_t>(current_)] : nullptr;
    keyEntry_->SetText(macro != nullptr && macro->virtualKey != 0 ? MacroKeyName(macro->keyField)
                                                                  : std::string());
    shiftBox_->SetChecked(macro != nullptr && macro->shift != 0);
    altBox_->SetChecked(macro != nullptr && macro->alt != 0);
    ctrlBox_->SetChecked(macro != nullptr && macro->ctrl != 0);
    commandList_->RemoveAllRows();
    if (macro != nullptr) {
        // AddRow does not call RowChanged. If it did, OnChildChanged would replace this same
        // actions vector in the middle of the loop.
        for (const EditedMacroAction& action : macro->actions) {
            commandList_->AddRow(&action);
        }
    }
    // Leaves a blank row for the next command: three actions give four rows, while ten fill the
    // list and get none.
    if (macro == nullptr || macro->actions.size() < static_cast<size_t>(MacroListGump::MaxRows)) {
        commandList_->AddRow(nullptr);
    }
}

void MacroEditor::OnCommand(int32_t command) {
    // Takes the focus off the key entry before the macro changes, so that a key pressed next is
    // not stored as the key of the macro switched to.
    if (keyEntry_->IsFocused()) {
        ClearKeyboardFocus();
    }
    const int32_t count = static_cast<int32_t>(macros_.size());
    switch (command) {
    case NewMacro:
        macros_.emplace_back();
        current_ = static_cast<int32_t>(macros_.size()) - 1;
        break;
    case DeleteMacro:
        if (current_ < 0) {
            return;
        }
        // With three macros, deleting index 1 keeps current_ at 1, and deleting index 2 moves it
        // to 1. Deleting the only macro gives -1, and from there only NewMacro has an effect.
        macros_.erase(macros_.begin() + current_);
        // The successor takes the deleted one's place; else the predecessor, else none.
        current_ = current_ < static_cast<int32_t>(macros_.size()) ? current_ : current_ - 1;
        break;
    case PreviousMacro:
        if (current_ <= 0) {
            return;
        }
        --current_;
        break;
    case NextMacro:
        if (current_ < 0 || current_ + 1 >= count) {
            return;
        }
        ++current_;
        break;
    default:
        return;
    }
    ShowCurrent();
}

// Returns true if the control belongs to the editor, even when there is no macro to change, and
// false for controls that others must handle.
bool MacroEditor::OnChildChanged(Gump* child) {
    if (child != keyEntry_ && child != shiftBox_ && child != altBox_ && child != ctrlBox_ &&
        child != commandList_) {
        return false;
    }
    if (current_ < 0) {
        return true;
    }
    EditedMacro& macro = macros_[static_cast<size_t>(current_)];
    if (child == keyEntry_) {
        // The key comes from the hooks, not from the entry's text; ShowCurrent then replaces that
        // text with the key's name.
        macro.virtualKey = CallHook(&MacroEditorHooks::lastKeyCode);
        macro.keyField = CallHook(&MacroEditorHooks::lastKeyData);
        ShowCurrent();
    } else if (child == shiftBox_) {
        macro.shift = shiftBox_->IsChecked() ? 1 : 0;
    } else if (child == commandList_) {
        // Actions leaves out blank rows, so the trailing one is never stored.
        macro.actions = commandList_->Actions();
    } else if (child == altBox_) {
        macro.alt = altBox_->IsChecked() ? 1 : 0;
    } else {
        macro.ctrl = ctrlBox_->IsChecked() ? 1 : 0;
    }
    return true;
}

// The live macros are replaced first, because saveMacros is given no list and would otherwise run
// before the edits are live.
void MacroEditor::Apply() {
    CallHook(&MacroEditorHooks::replaceLiveMacros, macros_);
    CallHook(&MacroEditorHooks::saveMacros);
}
