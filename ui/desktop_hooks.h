#pragma once

#include <cstdint>

class Gump;
struct SavedWindowGeometry;

// What the desktop layout asks of the game windows and the shell, which sit above the window
// framework. They fill these at start-up; an empty hook does nothing or answers the value beside it.
struct DesktopHooks {
    // The character's other files saved with the layout.
    void (*saveMacros)() = nullptr;
    void (*saveSkillGroups)() = nullptr;
    // The house designs kept for the character, read and written with its layout.
    void (*loadHouseDesigns)() = nullptr;
    void (*saveHouseDesigns)() = nullptr;
    // The skills window opens with the server's answer.
    void (*setSkillsPendingOpen)(bool pending) = nullptr;
    // Whether a skills window is the player's own and not a snapshot of a server list.
    bool (*isOwnSkillsWindow)(const Gump* window) = nullptr; // empty: true
    // The fighting style window, linked at the top level.
    Gump* (*openFightingStyle)(int32_t x, int32_t y) = nullptr; // empty: null
    // The chat window's geometry with its dividers.
    void (*chatGeometry)(const Gump* chat, SavedWindowGeometry& geometry) = nullptr;
    // The open-chat request with the saved chat name.
    void (*requestChatOpen)() = nullptr;
    bool (*isMessagingConnected)() = nullptr; // empty: false
    void (*openMessengerWebView)() = nullptr;
    void (*openMessengerInbox)() = nullptr;
    // Where an item-properties window is anchored.
    void (*itemPropsAnchor)(const Gump* window, int32_t& x, int32_t& y) = nullptr; // empty: its position
};
DesktopHooks& TheDesktopHooks();
