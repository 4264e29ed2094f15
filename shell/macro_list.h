#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Action ids of a macro, as the macros file and the macro editor number them.
enum class MacroActionId : int32_t {
    Null = 0,
    Say,
    Emote,
    Whisper,
    Yell,
    Walk,
    WarPeace,
    Paste,
    Open,
    Close,
    Minimize,
    Maximize,
    OpenDoor,
    UseSkill,
    LastSkill,
    CastSpell,
    LastSpell,
    LastObject,
    Bow,
    Salute,
    QuitGame,
    AllNames,
    LastTarget,
    TargetSelf,
    ArmDisarm,
    WaitForTarg,
    TargetNext,
    AttackLast,
    Delay,
    CircleTrans,
    Command,
    CloseGumps,
    AlwaysRun,
    SaveDesktop,
    KillGumpOpen,
    PrimaryAbility,
    SecondaryAbility,
    EquipLastWeapon,
    SetUpdateRange,
    ModifyUpdateRange,
    IncreaseUpdateRange,
    DecreaseUpdateRange,
    MaxUpdateRange,
    MinUpdateRange,
    DefaultUpdateRange,
    UpdateRangeInfo,
    EnableRangeColor,
    DisableRangeColor,
    ToggleRangeColor,
    InvokeVirtue,
};
constexpr int32_t MacroActionIdCount = 50;

struct MacroAction {
    MacroActionId id = MacroActionId::Null;
    // Direction, window, skill, spell, hand or virtue, by action.
    int32_t argument = 0;
    // Only the actions that carry a text have one.
    std::unique_ptr<std::u16string> text;
};

struct Macro {
    static constexpr int32_t MaxActions = 10;

    uint32_t virtualKey = 0;
    // The scan code in bits 16-23, as a key message's parameter carries it.
    uint32_t keyField = 0;
    int32_t ctrl = 0, alt = 0, shift = 0;
    int32_t actionCount = 0;
    std::array<MacroAction, MaxActions> actions;
};

// The macros of the current character in file order. The macro editor replaces the whole list and then
// calls SaveMacros.
std::vector<std::unique_ptr<Macro>>& MacroList();
int32_t MacroCount();

// The names of the keys by set-1 scan code, read from "keynames.txt"; empty names are missing.
constexpr int KeyNameCount = 89;
std::array<std::string, KeyNameCount>& KeyNameTable();

// Whether the action carries a text.
bool MacroActionHasText(MacroActionId id);
