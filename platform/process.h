#pragma once

#include <optional>
#include <string>
#include <vector>

namespace platform {

// A started program, named by its process id.
struct ChildProcess {
    int id = -1;
};

// Starts a program with an argument vector (never through a shell); the extra environment entries
// ("NAME=value") are added to this process's own.
std::optional<ChildProcess> StartChildProcess(const std::vector<std::string>& arguments,
                                              const std::vector<std::string>& extraEnvironment = {});

// Waits at most timeoutMs for the process to end; its exit code, or nothing when it still runs.
// A process ended by a signal reports 128 + the signal number.
std::optional<int> WaitForChildProcess(ChildProcess process, int timeoutMs);

// Asks the process to end, as a desktop session would on logout.
void AskChildProcessToEnd(ChildProcess process);
void KillChildProcess(ChildProcess process);

} // namespace platform
