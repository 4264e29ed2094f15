#pragma once

#include <functional>
#include <string_view>

namespace platform {

// True for an http or https address without control characters or blanks: the only kind the
// program hands to the desktop.
bool IsOpenableUrl(std::string_view url);

enum class BrowserResult { Started, NotFound, Refused };

// Starts the desktop's opener on the address with an argument vector (never a shell).
BrowserResult OpenUrlWithDesktop(std::string_view url);

// Tests replace the launcher to record what would have been opened.
using BrowserLauncher = std::function<BrowserResult(std::string_view url)>;
void SetBrowserLauncherForTest(BrowserLauncher launcher);

} // namespace platform
