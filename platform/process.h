#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// A started program, named by its process id.
struct ChildProcess {
    int id = -1;
};

struct ChildOptions {
    // "NAME=value" entries added to this process's own environment, in place of any of the same name.
    std::vector<std::string> extraEnvironment;
    // Empty: this process's current folder.
    std::string workingFolder;
    // Where standard output and error go; empty: where this process's go.
    std::string outputFile;
};

// Starts a program with an argument vector (never through a shell).
std::optional<ChildProcess> StartChildProcess(const std::vector<std::string>& arguments,
                                              const ChildOptions& options);
std::optional<ChildProcess> StartChildProcess(const std::vector<std::string>& arguments,
                                              const std::vector<std::string>& extraEnvironment = {});

// Waits at most timeoutMs for the process to end; its exit code, or nothing when it still runs.
// A process ended by a signal reports 128 + the signal number.
std::optional<int> WaitForChildProcess(ChildProcess process, int timeoutMs);

// Asks the process to end, as a desktop session would on logout.
void AskChildProcessToEnd(ChildProcess process);
void KillChildProcess(ChildProcess process);

// A running program of this user, as the system's process list shows it.
struct ProcessInfo {
    int id = -1;
    // The full path of the program file the process runs.
    std::string programPath;
};

// Calls visit for every running process of this user (this process left out) whose program can be
// read, until visit returns false. Processes of other users are never offered: nothing here may
// end them.
void ForEachProcessOfThisUser(const std::function<bool(const ProcessInfo&)>& visit);

// Whether the process still runs; one that has ended but not been collected by its parent does not.
bool IsProcessRunning(int processId);
// Waits at most timeoutMs for the process to end; true when it no longer runs.
bool WaitForProcessToEnd(int processId, int timeoutMs);
void AskProcessToEnd(int processId);
void KillProcess(int processId);

// This process's own id.
int ThisProcessId();

// How many descriptors this process may hold open at once.
size_t DescriptorLimit();
// Sets that number (up to what the system allows this process); tests use it to run out of them.
bool SetDescriptorLimit(size_t limit);

// Runs the program in place of this process, with an argument vector (never through a shell).
// Returns only when the program could not be started.
void ReplaceProcess(const std::string& programPath, const std::vector<std::string>& arguments);

} // namespace platform
