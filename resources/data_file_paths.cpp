#include "resources/data_file_paths.h"

#include "platform/files.h"
#include "resources/data_file.h"

#include <vector>

namespace {

std::vector<std::string>& Arguments() {
    static std::vector<std::string> arguments;
    return arguments;
}

} // namespace

void SetCommandLineArguments(int argc, char** argv) {
    Arguments().clear();
    // The program's own path is not an argument: a folder named like "-r" in it must not count.
    for (int i = 1; i < argc; ++i) {
        Arguments().emplace_back(argv[i] != nullptr ? argv[i] : "");
    }
}

std::string InstallFolderFromArguments() {
    const std::vector<std::string>& arguments = Arguments();
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (!argument.starts_with("-r")) {
            continue;
        }
        // "-r", one separating character, then the folder: the rest of the line, blanks included.
        std::string folder = argument.size() > 3 ? argument.substr(3) : std::string();
        size_t next = i + 1;
        if (argument.size() == 2 && next < arguments.size()) {
            folder = arguments[next++];
        }
        for (; next < arguments.size(); ++next) {
            folder += ' ';
            folder += arguments[next];
        }
        if (folder.empty()) {
            return {};
        }
        return folder + "/";
    }
    return {};
}

std::string InstallFilePath(std::string_view name) {
    return platform::ResolvePath(DataFile::BasePath(), name);
}

std::string CdFilePath(std::string_view name) {
    const std::string folder = DataFile::CdPath();
    return folder.empty() ? std::string() : platform::ResolvePath(folder, name);
}
