/*
 * Builds the rows in which a macro's commands are edited, and the choices behind their drop-downs.
 * Free functions map an action id to its name, to the kind of argument it takes and to the values
 * offered for it. A row turns these into a command entry and at most one argument entry, and opens
 * a list box for either. A change goes from the row to the list, which adds or removes rows, and
 * on to the list's parent window. The rows' top positions are also the scroll state, so scrolling
 * shifts them all by one row height.
 */
#include "windows/macros/macro_commands.h"

#include "core/call_hook.h"
#include "core/wide_text.h"
#include "platform/display.h"
#include "resources/skill_names.h"
#include "ui/button.h"
#include "ui/gump_manager.h"
#include "ui/input_control.h"
#include "ui/list_box_control.h"
#include "ui/mouse_capture.h"
#include "windows/books/spell_table.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr int32_t CommandArt = 2445, ArgumentArt = 2446, DropDownArt = 2485;
constexpr int32_t ControlFont = 1, ControlHue = 902;
constexpr int32_t MaxArgumentText = 80;
constexpr int32_t DropDownRows = 10;
constexpr int32_t LastActionId = 49;
constexpr int32_t WindowCount = 18;
constexpr int32_t DragThreshold = 4;

enum Action : int32_t {
    Say = 1,
    Emote = 2,
    Whisper = 3,
    Yell = 4,
    Walk = 5,
    Open = 8,
    Close = 9,
    Minimize = 10,
    Maximize = 11,
    UseSkill = 13,
    CastSpellAction = 15,
    ArmDisarm = 24,
    Delay = 28,
    Command = 30,
    SetUpdateRange = 38,
    ModifyUpdateRange = 39,
    InvokeVirtue = 49,
};

// The index is the argument stored for Walk, so the order must not change: 0 is "NW (top)" and 7
// is "W (topleft)".
constexpr const char* DirectionNames[] = {"NW (top)",    "N (topright)",   "NE (right)", "E (bottomright)",
                                          "SE (bottom)", "S (bottomleft)", "SW (left)",  "W (topleft)"};

// Filters the choices for Minimize and Maximize only; Open and Close offer all 18 windows.
bool Minimizable(int32_t window) {
    return window != 8 && window != 9 && window != 10 && window != 11 && window != 17;
}

// An index outside 0 to 17 never reaches the hook, and a null answer becomes an empty name.
std::string WindowName(int32_t window) {
    const char* name =
        window >= 0 && window < WindowCount ? CallHook(&MacroEditorHooks::windowName, window) : nullptr;
    return name != nullptr ? name : "";
}

std::string SkillName(int32_t skill) {
    const SkillNameTable& table = SkillNames();
    if (skill < 0 || skill >= table.count) {
        return "";
    }
    const auto& slot = table.names[static_cast<size_t>(skill)];
    // A name that fills its slot has no terminator; the search then ends at the slot's end and the
    // whole slot is used.
    return std::string(slot.data(), std::find(slot.begin(), slot.end(), '\0'));
}

bool HasUseButton(int32_t skill) {
    const SkillNameTable& table = SkillNames();
    return skill >= 0 && skill < table.count && table.hasUseButton[static_cast<size_t>(skill)] != 0;
}

// Walks the table's alphabetical order, whose entries are skill ids, and keeps those with a use
// button. The clamp holds the loop within the table if count is negative or too large.
std::vector<int32_t> UsableSkillsAlphabetically() {
    std::vector<int32_t> skills;
    const SkillNameTable& table = SkillNames();
    for (int32_t i = 0; i < std::clamp(table.count, 0, SkillNameTable::MaxSkills); ++i) {
        const int32_t skill = table.alphabetical[static_cast<size_t>(i)];
        if (HasUseButton(skill)) {
            skills.push_back(skill);
        }
    }
    return skills;
}

// The name a list argument's value shows: nothing for a value the list does not hold.
std::string ArgumentName(int32_t actionId, int32_t value) {
    switch (actionId) {
    case Walk:
        return value >= 0 && value < 8 ? DirectionNames[value] : "";
    case Open:
    case Close:
    case Minimize:
    case Maximize:
        return WindowName(value);
    case UseSkill: {
        // A skill without a use button shows the name of the next higher one that has it: if 5 has
        // none and 6 has one, 5 shows the name of 6. The stored value is not changed, and a
        // negative value searches from 0.
        const int32_t count = SkillNames().count;
        for (int32_t skill = std::max(value, 0); skill < count; ++skill) {
            if (HasUseButton(skill)) {
                return SkillName(skill);
            }
        }
        return "";
    }
    case CastSpellAction: {
        const char* name = GetSpellName(value);
        return name != nullptr ? name : "";
    }
    case ArmDisarm:
        return value == 1 ? "Left Hand" : value == 2 ? "Right Hand" : "";
    case InvokeVirtue:
        return value == 1 ? "Honor" : value == 2 ? "Sacrifice" : value == 3 ? "Valor" : "";
    default:
        return "";
    }
}

// The callback receives no id of its own, so it reads the pressed arrow's id from buttonValue.
void DeliverToList(Gump* list) {
    list->OnCommand(list->buttonValue);
}

// In a list 70 high, tops from 1 to 43 pass: rows at 14 and 40 are shown, rows at -12 and 66 are
// hidden.
bool ShownAfterMove(const Gump* row, int32_t listHeight) {
    return row->Top() >= 1 && row->Top() + MacroCommandGump::RowHeight < listHeight;
}

} // namespace

// Decides which control ReplaceArgument builds. An id classed as List also needs a case in
// MacroArgumentChoices and in ArgumentName, or its drop-down is empty and its value shows no name.
MacroArgumentKind MacroArgumentKindOf(int32_t actionId) {
    switch (actionId) {
    case Say:
    case Emote:
    case Whisper:
    case Yell:
    case Delay:
    case Command:
    case SetUpdateRange:
    case ModifyUpdateRange:
        return MacroArgumentKind::Text;
    case Walk:
    case Open:
    case Close:
    case Minimize:
    case Maximize:
    case UseSkill:
    case CastSpellAction:
    case ArmDisarm:
    case InvokeVirtue:
        return MacroArgumentKind::List;
    default:
        return MacroArgumentKind::None;
    }
}

std::string MacroCommandName(int32_t actionId) {
    if (actionId == MacroNoneCommand) {
        return "(NONE)";
    }
    // Only ids 1 to 49 are looked up. An id such as 50, or one whose name is null or empty, gets
    // the "missing name" text, so a row never shows an unnamed command as blank.
    const char* name = actionId > 0 && actionId <= LastActionId
                           ? CallHook(&MacroEditorHooks::actionName, actionId)
                           : nullptr;
    if (name == nullptr || name[0] == 0) {
        return std::to_string(actionId) + " missing name";
    }
    return name;
}

std::vector<MacroChoice> MacroCommandChoices() {
    std::vector<MacroChoice> choices;
    for (int32_t id = 1; id <= LastActionId; ++id) {
        // This action is not offered for new rows, but a macro that already holds it still shows
        // its name and a text argument.
        if (id != Command) {
            choices.push_back({id, MacroCommandName(id)});
        }
    }
    choices.push_back({MacroNoneCommand, "(NONE)"});
    return choices;
}

std::vector<MacroChoice> MacroArgumentChoices(int32_t actionId) {
    std::vector<MacroChoice> choices;
    switch (actionId) {
    case Walk:
        for (int32_t i = 0; i < 8; ++i) {
            choices.push_back({i, DirectionNames[i]});
        }
        break;
    case Open:
    case Close:
    case Minimize:
    case Maximize:
        for (int32_t i = 0; i < WindowCount; ++i) {
            // The value stored is the window index, not the position in the list, so leaving
            // windows out does not shift the values of the others.
            if (actionId == Open || actionId == Close || Minimizable(i)) {
                choices.push_back({i, WindowName(i)});
            }
        }
        break;
    case UseSkill:
        for (const int32_t skill : UsableSkillsAlphabetically()) {
            choices.push_back({skill, SkillName(skill)});
        }
        break;
    case CastSpellAction:
        for (int32_t i = 0; i < GetSpellCount(); ++i) {
            // The argument is the spell's id, which need not equal its index in the table.
            const int32_t id = GetSpellIdByIndex(i);
            choices.push_back({id, ArgumentName(CastSpellAction, id)});
        }
        break;
    case ArmDisarm:
        choices = {{1, "Left Hand"}, {2, "Right Hand"}};
        break;
    case InvokeVirtue:
        choices = {{1, "Honor"}, {2, "Sacrifice"}, {3, "Valor"}};
        break;
    default:
        break;
    }
    return choices;
}

// A null action or id 0 leaves the row blank, with no argument control. Otherwise shownCommand_ is
// set here too, so that a later pick of the same command is seen as no change and keeps the loaded
// argument.
MacroCommandGump::MacroCommandGump(int32_t x, int32_t y, const EditedMacroAction* action)
    : Gump(x, y, nullptr, 1, RowWidth, RowHeight) {
    AddKind(GumpKind::MacroCommandGump);
    SetTypeName("macro cmd gump");
    command_ = new InputControl(4, 4, CommandArt, CommandArt, EntryMode::DropDown, 40, ControlFont,
                                ControlHue, false, false, 0);
    command_->Link(this);
    if (action != nullptr && action->id != 0) {
        command_->SetNumericValue(action->id);
        command_->SetText(MacroCommandName(action->id));
        shownCommand_ = action->id;
        ReplaceArgument(action->id, action->argument, action->text ? &*action->text : nullptr);
    }
}

int32_t MacroCommandGump::Command() const {
    return command_->NumericValue();
}

EditedMacroAction MacroCommandGump::Action() const {
    EditedMacroAction action;
    action.id = Command();
    // The kind of control present decides which field is filled: a drop-down gives the number, a
    // text entry gives the text. An action without an argument keeps the defaults of both.
    if (auto* list = gump_cast<InputControl>(argument_)) {
        action.argument = list->NumericValue();
    } else if (auto* text = gump_cast<UnicodeInputControl>(argument_)) {
        action.text = text->GetText();
    }
    return action;
}

// Closes the old argument control and builds the one the action needs. The text is used only for a
// text argument and the number only for a list; a null text starts the entry empty.
void MacroCommandGump::ReplaceArgument(int32_t actionId, int32_t argument, const std::u16string* text) {
    if (argument_ != nullptr) {
        argument_->Close();
        argument_ = nullptr;
    }
    const int32_t x = 4 + command_->Width() + 4;
    switch (MacroArgumentKindOf(actionId)) {
    case MacroArgumentKind::Text: {
        auto* entry = new UnicodeInputControl(x, 4, ArgumentArt, ArgumentArt, EntryMode::Text,
                                              MaxArgumentText, ControlFont, ControlHue, true, false, 0);
        entry->SetText(text != nullptr ? *text : std::u16string());
        argument_ = entry;
        break;
    }
    case MacroArgumentKind::List: {
        auto* entry = new InputControl(x, 4, ArgumentArt, ArgumentArt, EntryMode::DropDown, 40, ControlFont,
                                       ControlHue, false, false, 0);
        entry->SetNumericValue(argument);
        entry->SetText(ArgumentName(actionId, argument));
        argument_ = entry;
        break;
    }
    case MacroArgumentKind::None:
        // argument_ is null at this point, so there is nothing to link.
        return;
    }
    argument_->Link(this);
}

void MacroCommandGump::ChooseCommand(int32_t actionId) {
    // The entry must hold the new id before OnChildChanged runs, because that reads it back
    // through Command().
    command_->SetNumericValue(actionId);
    command_->SetText(MacroCommandName(actionId));
    OnChildChanged(command_);
}

void MacroCommandGump::OnChildChanged(Gump* child) {
    // Null when the row has no list as its parent; the row then still updates its own controls but
    // tells nobody.
    auto* list = dynamic_cast<MacroListGump*>(Parent());
    if (child == command_) {
        const int32_t id = Command();
        if (id == shownCommand_) {
            return;
        }
        // Recorded before anything else happens, so a second notice with the same id stops at the
        // test above.
        shownCommand_ = id;
        if (id == MacroNoneCommand) {
            if (list != nullptr) {
                // RemoveRow closes this row and tells the window itself, so nothing may follow but
                // the return.
                list->RemoveRow(this);
            }
            return;
        }
        // Starting values: the alphabetically first usable skill, spell 1, and 0 for the rest. For
        // Walk 0 is a real direction, but for ArmDisarm and InvokeVirtue it is no entry, so their
        // field stays empty until one is picked.
        int32_t argument = 0;
        if (id == UseSkill) {
            const auto usable = UsableSkillsAlphabetically();
            argument = usable.empty() ? 0 : usable.front();
        } else if (id == CastSpellAction) {
            argument = 1;
        }
        ReplaceArgument(id, argument, nullptr);
        if (id == ArmDisarm || id == InvokeVirtue) {
            if (auto* entry = gump_cast<InputControl>(argument_)) {
                entry->SetText("");
            }
        }
    }
    if (list != nullptr) {
        list->RowChanged(this);
    }
}

void MacroCommandGump::OnDropDown(Gump* control) {
    auto* entry = gump_cast<InputControl>(control);
    if (entry == nullptr) {
        return;
    }
    const bool isCommand = entry == command_;
    const int32_t actionId = Command();
    const std::vector<MacroChoice> choices =
        isCommand ? MacroCommandChoices() : MacroArgumentChoices(actionId);
    // The list box is linked without a parent, so its position has to be in screen coordinates;
    // the row's origin is converted and the entry's offset within the row added.
    int32_t rowX = 0, rowY = 0;
    LocalToScreen(rowX, rowY);
    const int32_t rows = !isCommand && actionId == Walk ? 0 : DropDownRows;
    auto* list = new ListBoxControl(entry->Left() + rowX - 2, entry->Top() + entry->Height() + rowY + 1,
                                    DropDownArt, ControlFont, ControlHue, rows);
    for (const MacroChoice& choice : choices) {
        list->AddItem(choice.value, choice.name.c_str());
    }
    // The owner entry is where the list box writes the picked value, which then comes back to this
    // row as a child change.
    list->SetOwnerEntry(entry);
    list->SetVisible(true);
    list->Redraw(-1);
    list->Link(nullptr);
    SetMouseCapture(list);
    // The press that opened the list goes on as a drag over it, so a release picks an entry.
    const platform::Point pointer = platform::TheDisplay().PointerPosition();
    int32_t x = pointer.x, y = pointer.y;
    list->ScreenToLocal(x, y);
    list->OnMouseDrag(x, y);
}

// Both arrows start hidden. AddRow shows the down arrow once there is a second row, and the scroll
// methods switch both from then on.
MacroListGump::MacroListGump(int32_t x, int32_t y) : Gump(x, y, nullptr, 1, ListWidth, ListHeight) {
    SetTypeName("macro list gump");
    SetRowStride(ListWidth);
    auto* up = new Button(ListWidth - 8, 4, ButtonType::AutoRepeat, 0, DeliverToList, 2435, 2435, 0);
    up->SetId(0, true);
    up->SetHoverArt(2436);
    up->SetVisible(false);
    up->Link(this);
    auto* down =
        new Button(ListWidth - 8, ListHeight - 14, ButtonType::AutoRepeat, 0, DeliverToList, 2437, 2437, 0);
    down->SetId(1, true);
    down->SetHoverArt(2438);
    down->SetVisible(false);
    down->Link(this);
    up_ = up;
    down_ = down;
}

// Gives a snapshot sorted by top position, so the order of the child list does not matter and
// callers may close or add rows while looping. Closed rows are skipped because they can still be
// among the children.
std::vector<MacroCommandGump*> MacroListGump::Rows() const {
    std::vector<MacroCommandGump*> rows;
    for (Gump* child = FirstChild(); child != nullptr; child = child->NextSibling()) {
        if (auto* row = gump_cast<MacroCommandGump>(child); row != nullptr && !row->IsClosed()) {
            rows.push_back(row);
        }
    }
    std::sort(rows.begin(), rows.end(), [](const Gump* a, const Gump* b) { return a->Top() < b->Top(); });
    return rows;
}

void MacroListGump::RemoveAllRows() {
    for (MacroCommandGump* row : Rows()) {
        row->Close();
    }
    // Arrows left from the macro shown before would scroll rows that are gone.
    up_->SetVisible(false);
    down_->SetVisible(false);
}

// Places the row under the lowest one, wherever scrolling has put that. In an unscrolled list the
// tops are 14, 40 and 66; the first two end at 40 and 66, within the height of 70, and the third
// would end at 92 and is hidden. MaxRows is not checked here but by the callers that add a blank
// row.
MacroCommandGump* MacroListGump::AddRow(const EditedMacroAction* action) {
    const auto rows = Rows();
    const int32_t y = rows.empty() ? FirstRowY : rows.back()->Top() + MacroCommandGump::RowHeight;
    auto* row = new MacroCommandGump(10, y, action);
    row->SetVisible(y >= 8 && y + MacroCommandGump::RowHeight <= Height());
    row->Link(this);
    if (!rows.empty()) {
        down_->SetVisible(true);
    }
    return row;
}

std::vector<EditedMacroAction> MacroListGump::Actions() const {
    std::vector<EditedMacroAction> actions;
    for (const MacroCommandGump* row : Rows()) {
        if (row->Command() != 0 && row->Command() != MacroNoneCommand) {
            actions.push_back(row->Action());
        }
    }
    return actions;
}

// Keeps a blank row at the bottom: once the lowest row gets a command, another is added, until
// there are ten. The window is told last, when the rows are complete.
void MacroListGump::RowChanged(MacroCommandGump* row) {
    const auto rows = Rows();
    if (static_cast<int32_t>(rows.size()) <= MaxRows - 1 && !rows.empty() && rows.back() == row) {
        AddRow(nullptr);
    }
    if (Gump* window = Parent()) {
        window->OnChildChanged(this);
    }
}

// Moves the rows below up into the gap: with tops 14, 40 and 66, removing the one at 40 brings the
// last from 66 to 40 and shows it.
void MacroListGump::RemoveRow(MacroCommandGump* row) {
    const auto rows = Rows();
    const bool wasLowest = !rows.empty() && rows.back() == row;
    // Ten rows with a command in the last mean there is no blank row, so removing one must add it.
    // If the tenth is blank, it moves up and serves on. The size test comes first and keeps back()
    // off an empty vector.
    const bool wasFull = static_cast<int32_t>(rows.size()) == MaxRows && rows.back()->Command() != 0;
    for (MacroCommandGump* other : rows) {
        if (other->Top() > row->Top()) {
            other->SetBounds(other->Left(), other->Top() - MacroCommandGump::RowHeight, other->Width(),
                             other->Height());
            if (other->Top() + MacroCommandGump::RowHeight < Height()) {
                other->SetVisible(true);
            }
        }
    }
    // Closed before AddRow, which skips closed rows and so places the blank row under those that
    // remain.
    row->Close();
    if (wasLowest || wasFull) {
        AddRow(nullptr);
    }
    if (Gump* window = Parent()) {
        window->OnChildChanged(this);
    }
}

// Moves the rows down by one if any lies above the list. With tops -12, 14 and 40 the result is
// 14, 40 and 66; the single row above is then back in view and the up arrow goes.
void MacroListGump::ScrollUp() {
    const auto rows = Rows();
    const auto above =
        std::count_if(rows.begin(), rows.end(), [](const Gump* row) { return row->Top() < 0; });
    if (above == 0) {
        return;
    }
    for (MacroCommandGump* row : rows) {
        row->SetBounds(row->Left(), row->Top() + MacroCommandGump::RowHeight, row->Width(), row->Height());
        row->SetVisible(ShownAfterMove(row, Height()));
    }
    if (above == 1) {
        up_->SetVisible(false);
    }
    down_->SetVisible(true);
}

void MacroListGump::ScrollDown() {
    const auto rows = Rows();
    // Counts the shown rows and those under them. At least two are needed, so the lowest row never
    // scrolls past the first position: tops 14 and 40 become -12 and 14, and the down arrow goes.
    const auto below =
        std::count_if(rows.begin(), rows.end(), [](const Gump* row) { return row->Top() > 0; });
    if (below < 2) {
        return;
    }
    for (MacroCommandGump* row : rows) {
        row->SetBounds(row->Left(), row->Top() - MacroCommandGump::RowHeight, row->Width(), row->Height());
        row->SetVisible(ShownAfterMove(row, Height()));
    }
    if (below == 2) {
        down_->SetVisible(false);
    }
    up_->SetVisible(true);
}

// The ids are those given to the arrows in the constructor: 0 is up, and any other value scrolls
// down.
void MacroListGump::OnCommand(int32_t id) {
    if (id == 0) {
        ScrollUp();
    } else {
        ScrollDown();
    }
}

void MacroListGump::OnLButtonDown(int32_t x, int32_t y) {
    pressed_ = true;
    dragging_ = false;
    pressX_ = x;
    pressY_ = y;
    if (Gump* window = Parent()) {
        window->BringToFront(false);
    }
}

void MacroListGump::OnLButtonUp(int32_t, int32_t) {
    pressed_ = false;
    dragging_ = false;
    ReleaseMouseCapture(this);
}

void MacroListGump::OnMouseDrag(int32_t x, int32_t y) {
    if (!pressed_) {
        return;
    }
    // A drag starts only after more than 4 pixels on either axis, so a slightly shaky click does
    // not move the window. Once started, smaller movements count too.
    if (!dragging_ && (std::abs(x - pressX_) > DragThreshold || std::abs(y - pressY_) > DragThreshold)) {
        dragging_ = true;
    }
    if (dragging_) {
        if (Gump* window = Parent()) {
            // The coordinates are local to the list, which moves with the window. The pointer is
            // therefore back at the press point after each move, and pressX_ and pressY_ must stay
            // as they are.
            window->MoveBy(x - pressX_, y - pressY_, true);
        }
    }
}
