#include "tests/layering/include_floors.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <string_view>

namespace {

struct FolderFloor {
    std::string_view folder;
    int floor;
};

constexpr int FeaturesFloor = 9;

// Longer folders come first so that "net/handlers" wins over "net".
constexpr std::array FolderFloors{
    FolderFloor{"net/handlers", FeaturesFloor},
    FolderFloor{"platform", 0},
    FolderFloor{"core", 1},
    FolderFloor{"gfx", 2},
    FolderFloor{"settings", 3},
    FolderFloor{"resources", 4},
    FolderFloor{"display", 5},
    FolderFloor{"net", 6},
    FolderFloor{"world", 7},
    FolderFloor{"ui", 8},
    FolderFloor{"view", FeaturesFloor},
    FolderFloor{"login", FeaturesFloor},
    FolderFloor{"windows", FeaturesFloor},
    FolderFloor{"chat", FeaturesFloor},
    FolderFloor{"audio", FeaturesFloor},
    FolderFloor{"house", FeaturesFloor},
    FolderFloor{"mahjong", FeaturesFloor},
    FolderFloor{"shell", 10},
};

std::optional<int> ProductFloor(std::string_view path) {
    for (const FolderFloor& entry : FolderFloors) {
        if (path.starts_with(entry.folder) && path.size() > entry.folder.size() &&
            path[entry.folder.size()] == '/')
            return entry.floor;
    }
    return std::nullopt;
}

// tests/<folder>/… tests the folder; tests/net_handlers stands for net/handlers.
std::optional<int> TestFloor(std::string_view path) {
    std::string_view rest = path.substr(std::string_view("tests/").size());
    std::string folder(rest.substr(0, rest.find('/')));
    std::replace(folder.begin(), folder.end(), '_', '/');
    return ProductFloor(folder + "/");
}

bool IsSourceFile(const std::filesystem::path& path) {
    return path.extension() == ".cpp" || path.extension() == ".h";
}

std::string_view SkipBlanks(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    return text;
}

// The header of a line `#include "header"`, blanks allowed around the hash.
std::optional<std::string> QuotedInclude(std::string_view line) {
    line = SkipBlanks(line);
    if (!line.starts_with('#'))
        return std::nullopt;
    line = SkipBlanks(line.substr(1));
    if (!line.starts_with("include"))
        return std::nullopt;
    line = SkipBlanks(line.substr(std::string_view("include").size()));
    if (!line.starts_with('"'))
        return std::nullopt;
    line.remove_prefix(1);
    size_t end = line.find('"');
    if (end == std::string_view::npos)
        return std::nullopt;
    return std::string(line.substr(0, end));
}

} // namespace

IncludeFloors::IncludeFloors(std::filesystem::path root) : root_(std::move(root)) {}

std::vector<std::pair<int, std::string>> IncludeFloors::IncludesOf(const std::string& file) {
    std::vector<std::pair<int, std::string>> includes;
    std::ifstream in(root_ / file);
    std::string text;
    int lineNumber = 0;
    while (std::getline(in, text)) {
        ++lineNumber;
        if (auto header = QuotedInclude(text))
            includes.emplace_back(lineNumber, *header);
    }
    return includes;
}

std::optional<int> IncludeFloors::TestKitFloor(const std::string& path) {
    if (auto known = testKitFloors_.find(path); known != testKitFloors_.end())
        return known->second;
    if (!testKitInProgress_.insert(path).second)
        return 0;
    int floor = 0;
    std::vector<std::string> parts{path};
    if (path.ends_with(".h"))
        parts.push_back(path.substr(0, path.size() - 2) + ".cpp");
    for (const std::string& part : parts) {
        if (!std::filesystem::exists(root_ / part))
            continue;
        for (const auto& [line, header] : IncludesOf(part)) {
            if (auto headerFloor = FloorOf(header))
                floor = std::max(floor, *headerFloor);
        }
    }
    testKitInProgress_.erase(path);
    testKitFloors_[path] = floor;
    return floor;
}

std::optional<int> IncludeFloors::FloorOf(const std::string& path) {
    if (path.starts_with("testkit/"))
        return TestKitFloor(path);
    if (path.starts_with("tests/"))
        return TestFloor(path);
    return ProductFloor(path);
}

std::vector<IncludeFloors::UpwardInclude> IncludeFloors::UpwardIncludesIn(const std::string& file) {
    std::vector<UpwardInclude> upward;
    std::optional<int> own = file.starts_with("testkit/") ? std::nullopt : FloorOf(file);
    if (!own)
        return upward;
    for (const auto& [line, header] : IncludesOf(file)) {
        std::optional<int> headerFloor = FloorOf(header);
        if (headerFloor && *headerFloor > *own)
            upward.push_back({file, line, header});
    }
    return upward;
}

std::vector<IncludeFloors::UpwardInclude> IncludeFloors::AllUpwardIncludes() {
    std::vector<std::string> files;
    for (auto it = std::filesystem::recursive_directory_iterator(root_);
         it != std::filesystem::recursive_directory_iterator(); ++it) {
        std::string relative = std::filesystem::relative(it->path(), root_).generic_string();
        if (relative == "build" || relative.starts_with(".")) {
            it.disable_recursion_pending();
            continue;
        }
        if (it->is_regular_file() && IsSourceFile(it->path()))
            files.push_back(relative);
    }
    std::sort(files.begin(), files.end());
    std::vector<UpwardInclude> all;
    for (const std::string& file : files) {
        std::vector<UpwardInclude> found = UpwardIncludesIn(file);
        all.insert(all.end(), found.begin(), found.end());
    }
    return all;
}
