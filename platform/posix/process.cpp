/*
 * Starts, watches, lists and ends processes, and reads or sets this process's descriptor limit.
 * Children are started with posix_spawn and collected with waitpid, which gives their exit code.
 * Other processes are known by id alone and are observed through /proc, since waitpid works only
 * for children. Both waiting functions poll every 10 milliseconds until a steady-clock deadline,
 * so changes to the system time do not affect them.
 */
#include "platform/process.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <spawn.h>
#include <string_view>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace platform {

namespace {

// "LANG=C" gives "LANG"; an entry without "=" is taken whole, because find then returns npos.
std::string_view EntryName(std::string_view entry) {
    return entry.substr(0, entry.find('='));
}

bool IsReplaced(std::string_view entry, const std::vector<std::string>& extras) {
    for (const std::string& extra : extras) {
        if (EntryName(extra) == EntryName(entry)) {
            return true;
        }
    }
    return false;
}

// Undoes the actions whatever way the spawn goes.
class SpawnActions {
  public:
    SpawnActions() { posix_spawn_file_actions_init(&actions_); }
    ~SpawnActions() { posix_spawn_file_actions_destroy(&actions_); }
    // A copy would destroy the same actions a second time.
    SpawnActions(const SpawnActions&) = delete;
    SpawnActions& operator=(const SpawnActions&) = delete;
    posix_spawn_file_actions_t* Get() { return &actions_; }

  private:
    posix_spawn_file_actions_t actions_;
};

} // namespace

// The pointer arrays borrow their text from the arguments, the options and environ, so those must
// stay unchanged until posix_spawn returns. An empty result means the child could not be prepared
// or started.
std::optional<ChildProcess> StartChildProcess(const std::vector<std::string>& arguments,
                                              const ChildOptions& options) {
    if (arguments.empty()) {
        return std::nullopt;
    }
    std::vector<char*> argv;
    for (const auto& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        // An inherited entry with the same name is left out, as a child searching its environment
        // could otherwise find the old value first.
        if (!IsReplaced(*entry, options.extraEnvironment)) {
            envp.push_back(*entry);
        }
    }
    for (const auto& entry : options.extraEnvironment) {
        envp.push_back(const_cast<char*>(entry.c_str()));
    }
    envp.push_back(nullptr);
    SpawnActions actions;
    // Actions run in the order they are added, so a relative output file is resolved inside the
    // working folder.
    if (!options.workingFolder.empty() &&
        posix_spawn_file_actions_addchdir_np(actions.Get(), options.workingFolder.c_str()) != 0) {
        return std::nullopt;
    }
    // Standard error is made a duplicate of standard output instead of a second open of the file,
    // so both share one offset and do not overwrite each other.
    if (!options.outputFile.empty() &&
        (posix_spawn_file_actions_addopen(actions.Get(), STDOUT_FILENO, options.outputFile.c_str(),
                                          O_WRONLY | O_CREAT | O_TRUNC, 0600) != 0 ||
         posix_spawn_file_actions_adddup2(actions.Get(), STDOUT_FILENO, STDERR_FILENO) != 0)) {
        return std::nullopt;
    }
    pid_t pid = -1;
    // posix_spawn takes argv[0] as a path and does not search PATH.
    if (posix_spawn(&pid, argv[0], actions.Get(), nullptr, argv.data(), envp.data()) != 0) {
        return std::nullopt;
    }
    return ChildProcess{pid};
}

std::optional<ChildProcess> StartChildProcess(const std::vector<std::string>& arguments,
                                              const std::vector<std::string>& extraEnvironment) {
    return StartChildProcess(arguments, ChildOptions{extraEnvironment, {}, {}});
}

// Returns the exit code once the child has ended, which also reaps it, so a second wait on the
// same child finds nothing. An empty result stands for both a timeout and a failed waitpid; a
// timeout leaves the child running.
std::optional<int> WaitForChildProcess(ChildProcess process, int timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        int status = 0;
        const pid_t result = waitpid(process.id, &status, WNOHANG);
        if (result == process.id) {
            if (WIFEXITED(status)) {
                return WEXITSTATUS(status);
            }
            if (WIFSIGNALED(status)) {
                // Follows the shell's convention: a child ended by SIGKILL, signal 9, gives 137.
                return 128 + WTERMSIG(status);
            }
        } else if (result < 0 && errno != EINTR) {
            return std::nullopt;
        }
        // Checked after waitpid, so even a timeout of 0 looks at the child once.
        if (std::chrono::steady_clock::now() >= deadline) {
            return std::nullopt;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

void AskChildProcessToEnd(ChildProcess process) {
    AskProcessToEnd(process.id);
}

void KillChildProcess(ChildProcess process) {
    KillProcess(process.id);
}

namespace {

// Accepts only names made of digits, which picks the process folders out of /proc: "1234" gives
// 1234, "self" is refused. An empty name and "0" are refused as well.
std::optional<int> ProcessIdFromName(const char* name) {
    int id = 0;
    for (const char* c = name; *c != '\0'; ++c) {
        // The bound is 214748363, and ten times that plus 9 is 2147483639, which still fits an
        // int.
        if (*c < '0' || *c > '9' || id > (INT_MAX - 9) / 10) {
            return std::nullopt;
        }
        id = id * 10 + (*c - '0');
    }
    return id > 0 ? std::optional<int>(id) : std::nullopt;
}

std::optional<std::string> ProgramPathOf(int processId) {
    const std::string link = "/proc/" + std::to_string(processId) + "/exe";
    char target[PATH_MAX];
    const ssize_t length = readlink(link.c_str(), target, sizeof target - 1);
    if (length <= 0) {
        return std::nullopt;
    }
    // readlink does not end the text with a zero, so the length it returned is used.
    std::string path(target, static_cast<size_t>(length));
    // A program file replaced while it runs still names the process.
    constexpr std::string_view ReplacedMark = " (deleted)";
    if (path.ends_with(ReplacedMark)) {
        path.resize(path.size() - ReplacedMark.size());
    }
    return path;
}

// Also false when the process has ended and its folder is gone.
bool OwnedByThisUser(int processId) {
    struct stat info {};
    const std::string folder = "/proc/" + std::to_string(processId);
    return stat(folder.c_str(), &info) == 0 && info.st_uid == getuid();
}

} // namespace

// Calls visit for this user's other processes until it returns false. Processes whose program path
// cannot be read are passed over, and one that was listed may have ended by the time visit sees
// it.
void ForEachProcessOfThisUser(const std::function<bool(const ProcessInfo&)>& visit) {
    DIR* folder = opendir("/proc");
    if (folder == nullptr) {
        return;
    }
    const int ownId = getpid();
    while (const dirent* entry = readdir(folder)) {
        const std::optional<int> id = ProcessIdFromName(entry->d_name);
        if (!id || *id == ownId || !OwnedByThisUser(*id)) {
            continue;
        }
        std::optional<std::string> path = ProgramPathOf(*id);
        if (path && !visit(ProcessInfo{*id, std::move(*path)})) {
            break;
        }
    }
    closedir(folder);
}

int ThisProcessId() {
    return static_cast<int>(getpid());
}

// The soft limit is what applies to this process. Where it is unlimited or cannot be read, sysconf
// is asked, and 1024 is the last resort.
size_t DescriptorLimit() {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) {
        const long most = sysconf(_SC_OPEN_MAX);
        return most > 0 ? static_cast<size_t>(most) : 1024;
    }
    return static_cast<size_t>(limit.rlim_cur);
}

// Only the soft limit changes; the hard limit is written back as read, and setrlimit refuses a
// soft limit above it.
bool SetDescriptorLimit(size_t wanted) {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0) {
        return false;
    }
    limit.rlim_cur = static_cast<rlim_t>(wanted);
    return setrlimit(RLIMIT_NOFILE, &limit) == 0;
}

bool IsProcessRunning(int processId) {
    if (processId <= 0) {
        return false;
    }
    const std::string statPath = "/proc/" + std::to_string(processId) + "/stat";
    std::FILE* file = std::fopen(statPath.c_str(), "r");
    if (file == nullptr) {
        return false;
    }
    char line[1024];
    const bool read = std::fgets(line, sizeof line, file) != nullptr;
    std::fclose(file);
    if (!read) {
        return false;
    }
    // The state letter follows the program name in parentheses, which may itself hold ")".
    const std::string_view text(line);
    const size_t nameEnd = text.rfind(')');
    if (nameEnd == std::string_view::npos || nameEnd + 2 >= text.size()) {
        return false;
    }
    // In "42 (a) b) S 1" the last ")" is at index 8, so the state "S" is at index 10.
    const char state = text[nameEnd + 2];
    // A zombie has finished running and only waits for its parent to collect it, so it counts as
    // ended.
    return state != 'Z' && state != 'X';
}

// Works for processes that are not children, but tells nothing of how they ended. False means the
// process was still running at the deadline.
bool WaitForProcessToEnd(int processId, int timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (IsProcessRunning(processId)) {
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

void AskProcessToEnd(int processId) {
    // kill treats 0 and negative numbers as process groups, or as every process it may signal for
    // -1, so such ids must not reach it.
    if (processId > 0) {
        kill(processId, SIGTERM);
    }
}

// Unlike SIGTERM, SIGKILL cannot be caught, so the process gets no chance to clean up.
void KillProcess(int processId) {
    if (processId > 0) {
        kill(processId, SIGKILL);
    }
}

// Returns only if execv fails; on success the new program takes over this process, with the same
// id and environment. The first argument is the name the program sees as its own, so callers must
// include it.
void ReplaceProcess(const std::string& programPath, const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    for (const auto& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    execv(programPath.c_str(), argv.data());
}

} // namespace platform
