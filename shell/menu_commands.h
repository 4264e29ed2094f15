#pragma once

#include <cstdint>

// Command ids the main window accepts from its accelerators and from any sender of commands.
namespace command {
constexpr uint32_t Exit = 40001;
constexpr uint32_t Options = 40004;
constexpr uint32_t FullScreenToggleMenu = 40043;
constexpr uint32_t MusicToggle = 40073;
constexpr uint32_t SoundToggle = 40074;
constexpr uint32_t FullScreenToggle = 40089;
constexpr uint32_t UndoAccelerator = 40114;
constexpr uint32_t WarModeToggle = 40115;
constexpr uint32_t MageSpellbook = 40116;
constexpr uint32_t AltZAccelerator = 40117;
constexpr uint32_t Radar = 40120;
constexpr uint32_t ObscenityFilterToggle = 40124;
constexpr uint32_t OptionsAlternate = 40125;
constexpr uint32_t HelpRequest = 40140;
constexpr uint32_t FootstepsToggle = 40143;
} // namespace command

// Runs a command; false when the id has no handler (the default processing gets it).
bool HandleMenuCommand(uint32_t id);

// The accelerator table: the command a key press produces, or 0.
uint32_t AcceleratorCommandFor(uint32_t virtualKey, bool ctrl, bool shift, bool alt);
