#pragma once

#include <cstdint>

// What the packet handlers, the login screens and the game windows ask of the application: its
// window, its version, war mode and the server's target cursor. The shell fills these at
// start-up; an empty hook does nothing or gives the answer named beside it.
struct ApplicationRequests {
    // Null text: the plain title.
    void (*setWindowTitle)(const char* text) = nullptr;
    // When the server list arrives: the hardware summary, at most once an hour.
    void (*sendSystemInfoIfDue)() = nullptr;
    // The local time zone's offset from UTC in hours.
    int (*timeZoneBiasHours)() = nullptr; // empty: 0
    // The version text the version packets carry.
    const char* (*clientVersionText)() = nullptr;     // empty: ""
    bool (*testInstallFlags)(uint8_t mask) = nullptr; // empty: false
    void (*toggleWarMode)(int state) = nullptr;
    void (*setWarMode)(int state) = nullptr;
    // The target cursor the server asked for, and its end.
    void (*beginTargeting)() = nullptr;
    void (*endTargeting)() = nullptr;
    // Hands an http or https address to the desktop's browser; false when it was not opened.
    bool (*openUrlInBrowser)(const char* url) = nullptr; // empty: false
    // The skill the "last skill" macro uses again.
    void (*recordLastSkillUsed)(int32_t skill) = nullptr;
    // The free-resize flag: while it is clear the main window is held at the login screens' size.
    void (*setWindowResizable)(bool resizable) = nullptr;
};
ApplicationRequests& TheApplicationRequests();

// The shell's war-mode request and the war state the server confirmed.
void RequestWarMode(int state);
void ConfirmWarMode(int state);
