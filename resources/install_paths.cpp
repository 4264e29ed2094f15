/*
 * Builds full paths from a file name and the install or CD directory, with the last result of each
 * kind kept in the context object so that a plain pointer can be returned.
 */
#include "resources/install_paths.h"

#include "core/hook_tables.h"
#include "core/report.h"
#include "resources/data_file.h"

std::string JoinDirectory(const char* directory, const char* name) {
    std::string path = directory != nullptr ? directory : "";
    const bool endsInSeparator = !path.empty() && (path.back() == '\\' || path.back() == '/');
    // "data" and "x.mul" give "data/x.mul"; "data/" gets no second separator, and an empty
    // directory leaves the bare name.
    if (!path.empty() && !endsInSeparator) {
        path.push_back('/');
    }
    path += name != nullptr ? name : "";
    return path;
}

namespace {

// Each maker hands out its last path until its next call.
struct MadePaths {
    std::string install;
    std::string cd;
};

} // namespace

const char* MakeInstallPath(const char* name) {
    std::string& path = ContextObject<MadePaths>().install;
    path = JoinDirectory(DataFile::BasePath(), name);
    return path.c_str();
}

const char* MakeCdPath(const char* name) {
    std::string& path = ContextObject<MadePaths>().cd;
    path = JoinDirectory(DataFile::CdPath(), name);
    // The path is empty only when directory and name both are.
    if (path.empty()) {
        ReportFatal("No support for this hardware version of the client.\n");
    }
    return path.c_str();
}
