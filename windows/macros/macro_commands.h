#pragma once

#include "ui/gump.h"
#include "windows/macros/macro_editor_hooks.h"

#include <cstdint>
#include <string>
#include <vector>

class InputControl;

// What a macro action's argument is edited with.
enum class MacroArgumentKind { None, Text, List };
MacroArgumentKind MacroArgumentKindOf(int32_t actionId);
// The id the command list offers for removing a row.
inline constexpr int32_t MacroNoneCommand = 99;
// The name an action shows with; "%d missing name" for an id without one.
std::string MacroCommandName(int32_t actionId);
struct MacroChoice {
    int32_t value = 0;
    std::string name;
};
// The entries of the command list, and of the argument list of an action.
std::vector<MacroChoice> MacroCommandChoices();
std::vector<MacroChoice> MacroArgumentChoices(int32_t actionId);

// One command of the current macro: a command drop-down and at most one argument control.
class MacroCommandGump : public Gump {
  public:
    static constexpr GumpKind kKind = GumpKind::MacroCommandGump;
    static constexpr int32_t RowWidth = 270;
    static constexpr int32_t RowHeight = 26;

    // A blank row without an action.
    MacroCommandGump(int32_t x, int32_t y, const EditedMacroAction* action);

    int32_t Command() const;
    InputControl* CommandEntry() const { return command_; }
    Gump* Argument() const { return argument_; }
    // The action the row stands for; only meaningful when Command() is not 0.
    EditedMacroAction Action() const;
    // Chooses a command as the drop-down would.
    void ChooseCommand(int32_t actionId);

    void OnChildChanged(Gump* child) override;
    void OnDropDown(Gump* control) override;

  private:
    void ReplaceArgument(int32_t actionId, int32_t argument, const std::u16string* text);

    InputControl* command_ = nullptr;
    Gump* argument_ = nullptr;
    // The list box writes back whatever is picked; picking the command already shown changes nothing.
    int32_t shownCommand_ = 0;
};

// The current macro's command rows, two shown at a time, with arrows to scroll them.
class MacroListGump : public Gump {
  public:
    static constexpr int32_t ListWidth = 314;
    static constexpr int32_t ListHeight = 70;
    static constexpr int32_t FirstRowY = 14;
    static constexpr int32_t MaxRows = 10;

    MacroListGump(int32_t x, int32_t y);

    // Rows top to bottom.
    std::vector<MacroCommandGump*> Rows() const;
    void RemoveAllRows();
    MacroCommandGump* AddRow(const EditedMacroAction* action);
    void ScrollUp();
    void ScrollDown();
    Gump* UpArrow() const { return up_; }
    Gump* DownArrow() const { return down_; }
    // The rows' actions in order, blank rows left out.
    std::vector<EditedMacroAction> Actions() const;

    void RowChanged(MacroCommandGump* row);
    void RemoveRow(MacroCommandGump* row);

    void OnCommand(int32_t id) override;
    void OnLButtonDown(int32_t x, int32_t y) override;
    void OnLButtonUp(int32_t x, int32_t y) override;
    void OnMouseDrag(int32_t x, int32_t y) override;

  private:
    bool Shows(const Gump* row) const;
    Gump* up_ = nullptr;
    Gump* down_ = nullptr;
    bool pressed_ = false;
    bool dragging_ = false;
    int32_t pressX_ = 0, pressY_ = 0;
};
