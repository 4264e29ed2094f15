#pragma once

#include <cstdint>

// What the packet handlers, the login screens and the game windows ask of the application: its
// window, its version, war mode and the server's target cursor. The shell fills these at
// start-up; an empty hook does nothing or gives the answer named beside it.
struct ApplicationRequests {
    // Null text: the plain title.
    void (*setWindowTitle)(const char* text) = nullptr;
    void (*sendSystemInfoIfDue)() = nullptr;
    int (*timeZoneBiasHours)() = nullptr;             // empty: 0
    const char* (*clientVersionText)() = nullptr;     // empty: ""
    bool (*testInstallFlags)(uint8_t mask) = nullptr; // empty: false
    void (*toggleWarMode)(int state) = nullptr;
    void (*setWarMode)(int state) = nullptr;
    void (*beginTargeting)() = nullptr;
    void (*endTargeting)() = nullptr;
    bool (*openUrlInBrowser)(const char* url) = nullptr; // empty: false
    void (*setWindowResizable)(bool resizable) = nullptr;
};
ApplicationRequests& TheApplicationRequests();

void ShellSetWindowTitle(const char* text);
// When the server list arrives: the hardware summary, at most once an hour.
void ShellSendSystemInfoIfDue();
// The local time zone's offset from UTC in hours.
int ShellTimeZoneBiasHours();
// The version text the version packets carry.
const char* ShellClientVersionText();
bool ShellTestInstallFlags(uint8_t mask);
// The shell's war-mode request and the war state the server confirmed.
void RequestWarMode(int state);
void ConfirmWarMode(int state);
// The target cursor the server asked for, and its end.
void ShellBeginTargeting();
void ShellEndTargeting();
// Hands an http or https address to the desktop's browser; false when it was not opened.
bool ShellOpenUrlInBrowser(const char* url);
// The free-resize flag: while it is clear the main window is held at the login screens' size.
void ShellSetWindowResizable(bool resizable);
