#include "resources/install_paths.h"

#include "core/report.h"
#include "resources/data_file.h"

std::string JoinDirectory(const char* directory, const char* name) {
    std::string path = directory != nullptr ? directory : "";
    const bool endsInSeparator = !path.empty() && (path.back() == '\\' || path.back() == '/');
    if (!path.empty() && !endsInSeparator) {
        path.push_back('/');
    }
    path += name != nullptr ? name : "";
    return path;
}

const char* MakeInstallPath(const char* name) {
    static std::string path;
    path = JoinDirectory(DataFile::BasePath(), name);
    return path.c_str();
}

const char* MakeCdPath(const char* name) {
    static std::string path;
    path = JoinDirectory(DataFile::CdPath(), name);
    if (path.empty()) {
        ReportFatal("No support for this hardware version of the client.\n");
    }
    return path.c_str();
}
