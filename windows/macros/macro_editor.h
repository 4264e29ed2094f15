#pragma once

#include "windows/macros/macro_editor_hooks.h"

#include <cstdint>
#include <string>
#include <vector>

class InputControl;
class MacroListGump;
class OptionsGump;
class ToggleControl;
class Gump;

// Tab 4 of the options window: a private copy of the macro list, one macro shown at a time with its
// key and its Ctrl, Alt and Shift conditions. Apply puts the copy in place of the live list.
class MacroEditor {
  public:
    static constexpr int32_t MaxKeyNameBytes = 20;
    enum Command : int32_t { NewMacro = 10, DeleteMacro = 11, PreviousMacro = 12, NextMacro = 13 };

    MacroEditor(OptionsGump& window, const std::vector<std::u16string>& labels);

    const std::vector<EditedMacro>& WorkingList() const { return macros_; }
    // -1 without a current macro.
    int32_t CurrentIndex() const { return current_; }
    InputControl* KeyEntry() const { return keyEntry_; }
    ToggleControl* ShiftBox() const { return shiftBox_; }
    ToggleControl* AltBox() const { return altBox_; }
    ToggleControl* CtrlBox() const { return ctrlBox_; }
    MacroListGump* CommandList() const { return commandList_; }

    void OnCommand(int32_t command);
    // True when the child is one of the page's controls.
    bool OnChildChanged(Gump* child);
    // The working list in place of the live one, then saved.
    void Apply();

  private:
    void ShowCurrent();

    OptionsGump& window_;
    std::vector<EditedMacro> macros_;
    int32_t current_ = -1;
    InputControl* keyEntry_ = nullptr;
    ToggleControl* shiftBox_ = nullptr;
    ToggleControl* altBox_ = nullptr;
    ToggleControl* ctrlBox_ = nullptr;
    MacroListGump* commandList_ = nullptr;
};

// The name the system gives the key of a key message's data, cut to 20 bytes; bit 30 (the repeat
// flag) does not change it.
std::string MacroKeyName(uint32_t keyField);
