/*
 * Opens a web address in the user's browser by starting the desktop's opener as a separate
 * process. OpenUrlWithDesktop has IsOpenableUrl refuse anything but an http or https address with
 * a host, then calls the launcher set for tests or, without one, SpawnDesktopOpener. That finds
 * the opener on PATH and does not wait for it to finish, so Started means it was spawned, not that
 * a page appeared. The test launcher is shared state, read and set under LauncherMutex.
 */
#include "platform/browser.h"

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <mutex>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace platform {

namespace {

constexpr std::string_view OpenerName = "xdg-open";

bool StartsWithCaseBlind(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) {
        return false;
    }
    for (size_t i = 0; i < prefix.size(); ++i) {
        const char c = text[i];
        const char lower = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
        if (lower != prefix[i]) {
            return false;
        }
    }
    return true;
}

// The host of "[user@]host[:port]"; a bracketed IPv6 host keeps its colons.
std::string_view HostOf(std::string_view authority) {
    // The last @ counts, so "a@b@host" gives "host".
    const size_t at = authority.rfind('@');
    if (at != std::string_view::npos) {
        authority.remove_prefix(at + 1);
    }
    if (!authority.empty() && authority.front() == '[') {
        const size_t close = authority.find(']');
        // An unclosed bracket gives an empty host, which IsOpenableUrl refuses; "[::1]:80" gives
        // "::1".
        return close == std::string_view::npos ? std::string_view{} : authority.substr(1, close - 1);
    }
    return authority.substr(0, authority.find(':'));
}

std::string FindOnPath(std::string_view program) {
    const char* pathVariable = getenv("PATH");
    const std::string_view path = pathVariable != nullptr ? pathVariable : "/usr/local/bin:/usr/bin:/bin";
    size_t start = 0;
    while (start <= path.size()) {
        // The last entry has no colon after it: end becomes the size, and start then moves past
        // it, which ends the loop.
        const size_t end = std::min(path.find(':', start), path.size());
        const std::string_view folder = path.substr(start, end - start);
        // An empty entry would mean the current folder, which we never search.
        if (!folder.empty() && folder.front() == '/') {
            std::string candidate = std::string(folder) + "/" + std::string(program);
            struct stat info {};
            if (stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
                access(candidate.c_str(), X_OK) == 0) {
                return candidate;
            }
        }
        start = end + 1;
    }
    return {};
}

BrowserResult SpawnDesktopOpener(std::string_view url) {
    const std::string opener = FindOnPath(OpenerName);
    if (opener.empty()) {
        return BrowserResult::NotFound;
    }
    std::string programName(OpenerName);
    // The arguments must be writable and null-terminated, which a string_view does not promise.
    // The address stays one argument, and no shell parses it.
    std::string address(url);
    char* arguments[] = {programName.data(), address.data(), nullptr};

    // The opener starts with default signal handling and nothing blocked, whatever we set up.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t noSignals, defaultSignals;
    sigemptyset(&noSignals);
    sigemptyset(&defaultSignals);
    // A signal set to be ignored stays ignored across exec, so SIGPIPE has to be named here to get
    // its default back.
    sigaddset(&defaultSignals, SIGPIPE);
    posix_spawnattr_setsigmask(&attributes, &noSignals);
    posix_spawnattr_setsigdefault(&attributes, &defaultSignals);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    pid_t child = 0;
    const int result = posix_spawn(&child, opener.c_str(), nullptr, &attributes, arguments, environ);
    posix_spawnattr_destroy(&attributes);
    if (result != 0) {
        return BrowserResult::NotFound;
    }
    // Nobody waits for the browser; a detached waiter only keeps the opener from lingering as a zombie.
    std::thread([child] { waitpid(child, nullptr, 0); }).detach();
    return BrowserResult::Started;
}

std::mutex& LauncherMutex() {
    static std::mutex mutex;
    return mutex;
}

BrowserLauncher& TestLauncher() {
    static BrowserLauncher launcher;
    return launcher;
}

} // namespace

bool IsOpenableUrl(std::string_view url) {
    for (const char c : url) {
        // Without the cast, bytes from 0x80 up would be negative where char is signed, and would
        // be refused as control characters.
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte == 0x7F) {
            return false;
        }
    }
    std::string_view rest;
    if (StartsWithCaseBlind(url, "http://")) {
        rest = url.substr(7);
    } else if (StartsWithCaseBlind(url, "https://")) {
        rest = url.substr(8);
    } else {
        return false;
    }
    const std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    return !HostOf(authority).empty();
}

BrowserResult OpenUrlWithDesktop(std::string_view url) {
    if (!IsOpenableUrl(url)) {
        return BrowserResult::Refused;
    }
    BrowserLauncher launcher;
    {
        // The launcher is copied under the lock and called after its release, so it may itself
        // call SetBrowserLauncherForTest without a deadlock.
        std::lock_guard lock(LauncherMutex());
        launcher = TestLauncher();
    }
    return launcher ? launcher(url) : SpawnDesktopOpener(url);
}

void SetBrowserLauncherForTest(BrowserLauncher launcher) {
    std::lock_guard lock(LauncherMutex());
    TestLauncher() = std::move(launcher);
}

} // namespace platform
