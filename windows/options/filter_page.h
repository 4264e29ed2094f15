#pragma once

#include <cstdint>
#include <string>
#include <vector>

class Button;
class EditListGump;
class Gump;
class InputControl;
class OptionsGump;
class ToggleControl;
class UnicodeEditListGump;

// Tab 9 of the options window: the obscenity filter switch and word list, the ignore list, and the
// lock that keeps the page behind the player's password.
class FilterPage {
  public:
    static constexpr int32_t PasswordPage = 50;
    static constexpr int32_t PromptPage = 60;
    static constexpr int32_t HiddenPage = 99;
    static constexpr int32_t MaxPasswordLength = 16;
    // How far above its entry a password entry's label stands.
    static constexpr int32_t PasswordLabelRise = 18;
    enum Command : int32_t { Accept = 1, EditWords = 2, SetPassword = 3, Back = 4, Confirm = 5 };

    // Builds the controls as children of the window; labels are the first four of the tab's items.
    FilterPage(OptionsGump& window, const std::vector<std::u16string>& labels);

    // The page the window shows when tab 9 is chosen.
    int32_t EntryPage() const;
    void OnCommand(int32_t command);
    // True when the child is one of the page's controls. Ticking the lock without a password opens
    // the password page; Back from it without one, or an empty password, clears the tick again.
    bool OnChildChanged(Gump* child);
    // The lock is stored on only with a password to open it.
    void WriteBack();
    void ResetToDefaults();

    ToggleControl* FilterSwitch() const { return filterSwitch_; }
    ToggleControl* LockSwitch() const { return lockSwitch_; }
    EditListGump* IgnoreRows() const { return ignoreList_; }
    UnicodeEditListGump* WordRows() const { return wordList_; }
    InputControl* Prompt() const { return prompt_; }
    InputControl* NewPassword() const { return newPassword_; }
    InputControl* RepeatPassword() const { return repeatPassword_; }
    bool Unlocked() const { return unlocked_; }

  private:
    OptionsGump& window_;
    bool lockedAtOpen_ = false;
    bool unlocked_ = false;
    ToggleControl* filterSwitch_ = nullptr;
    ToggleControl* lockSwitch_ = nullptr;
    EditListGump* ignoreList_ = nullptr;
    UnicodeEditListGump* wordList_ = nullptr;
    Button* editArea_ = nullptr;
    Gump* editCaption_ = nullptr;
    InputControl* newPassword_ = nullptr;
    InputControl* repeatPassword_ = nullptr;
    InputControl* prompt_ = nullptr;
};

// A picture of a label in the options window's text: Unicode font 0, colour 0x0842.
Gump* MakeOptionsLabel(int32_t x, int32_t y, const std::u16string& text);
// The options window's push buttons deliver their number to its command handler.
Button* MakeOptionsButton(Gump& window, int32_t x, int32_t y, int32_t command, int32_t normalArt,
                          int32_t pressedArt, int32_t overArt, uint8_t page);
