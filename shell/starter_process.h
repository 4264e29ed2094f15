#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

// The launcher ("starter") that installs and patches the game, found among the running processes by
// its program's file name, and asked to end before the game replaces its files.

// Longest launcher path the settings may give.
inline constexpr size_t LongestStarterPath = 260;

// The launcher's full path from the settings ("StartExePath"), when there is one of acceptable length.
std::optional<std::string> StarterProgramPath();

// The part of a path after its last "\" or "/".
std::string_view FileNamePart(std::string_view path);

// Calls callback (process id, task id, program file name) for every running process of this user
// until it returns 0. Linux has no 16-bit tasks: the task id is always 0.
using ProcessCallback = std::function<int(int32_t processId, uint16_t taskId, std::string_view fileName)>;
void EnumerateProcesses(const ProcessCallback& callback);

struct StarterSearch {
    std::string wantedName;
    std::optional<int32_t> processId;
};

// Compares the file name's last part with the wanted name, without regard to case; on a match keeps
// the process id and returns 0 (stop), else 1.
int MatchStarterProcess(int32_t processId, uint16_t taskId, std::string_view fileName, StarterSearch& search);

// How long the launcher is given at each stage; tests shorten them.
struct StarterWaitTimes {
    // For the launcher to end by itself.
    int endByItselfMs = 15000;
    // For it to end once asked to; half of it before it is killed outright.
    int endWhenStoppedMs = 9900;
    // After it has gone while its "runs" marker is still held.
    int markerGraceMs = 5000;
};

// True when no launcher is left running: none was found, it ended by itself, or it was stopped.
// False when the launcher's path is unknown or it is still there after all.
bool CloseStarter(const StarterWaitTimes& times = {});
