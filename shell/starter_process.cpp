/*
 * Finds the launcher by the file name in its configured path and sees to it that it ends. It first
 * waits for the launcher to leave by itself, then asks, then kills, and finally searches the
 * processes again, so the answer rests on what is running and not on the earlier steps.
 */
#include "shell/starter_process.h"

#include "platform/instance_marker.h"
#include "platform/process.h"
#include "platform/settings_store.h"
#include "resources/data_file_paths.h"
#include "core/ascii_case.h"

#include <chrono>
#include <thread>

namespace {

// The launcher holds this marker while it runs.
constexpr const char* StarterMarkerName = "QxStarterApp";

std::optional<int32_t> FindStarter(std::string_view wantedName) {
    StarterSearch search{std::string(wantedName), std::nullopt};
    // The matcher returns 0 at the first hit, which ends the enumeration; without a hit the id
    // stays empty.
    EnumerateProcesses([&search](int32_t processId, uint16_t taskId, std::string_view fileName) {
        return MatchStarterProcess(processId, taskId, fileName, search);
    });
    return search.processId;
}

void StopStarter(int32_t processId, int waitMs) {
    platform::AskProcessToEnd(processId);
    // The time is split between asking and killing: 9900 gives 4950 and 4950. The second wait
    // takes the remainder, so an odd 7 gives 3 and 4 and nothing is lost.
    if (!platform::WaitForProcessToEnd(processId, waitMs / 2)) {
        platform::KillProcess(processId);
        platform::WaitForProcessToEnd(processId, waitMs - waitMs / 2);
    }
}

} // namespace

std::optional<std::string> StarterProgramPath() {
    std::optional<std::string> path = platform::TheSettingsStore().Read(InstallSettingsKey, "StartExePath");
    if (!path || path->empty() || path->size() > LongestStarterPath) {
        return std::nullopt;
    }
    return path;
}

// "C:\game\start.exe" gives "start.exe"; a path ending in a separator gives an empty name. The
// result points into the caller's text, which must outlive it.
std::string_view FileNamePart(std::string_view path) {
    const size_t last = path.find_last_of("\\/");
    return last == std::string_view::npos ? path : path.substr(last + 1);
}

void EnumerateProcesses(const ProcessCallback& callback) {
    platform::ForEachProcessOfThisUser([&callback](const platform::ProcessInfo& process) {
        return callback(process.id, 0, process.programPath) != 0;
    });
}

int MatchStarterProcess(int32_t processId, uint16_t, std::string_view fileName, StarterSearch& search) {
    if (!EqualsNoCase(FileNamePart(fileName), search.wantedName)) {
        return 1;
    }
    search.processId = processId;
    return 0;
}

bool CloseStarter(const StarterWaitTimes& times) {
    const std::optional<std::string> starterPath = StarterProgramPath();
    if (!starterPath) {
        return false;
    }
    // A view into starterPath, which therefore has to stay alive until the last search.
    const std::string_view wantedName = FileNamePart(*starterPath);
    const std::optional<int32_t> starter = FindStarter(wantedName);
    if (!starter) {
        return true;
    }
    if (!platform::WaitForProcessToEnd(*starter, times.endByItselfMs)) {
        StopStarter(*starter, times.endWhenStoppedMs);
    }
    std::this_thread::yield();
    if (platform::InstanceMarker::IsTaken(StarterMarkerName)) {
        // The marker can outlast the process found, so its holder gets one fixed pause; the marker
        // is not tested again.
        std::this_thread::sleep_for(std::chrono::milliseconds(times.markerGraceMs));
    }
    // Searches by name again, so a second launcher process that the first search did not return
    // also makes this false.
    return !FindStarter(wantedName);
}
