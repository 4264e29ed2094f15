/*
 * Reads the #include lines of a source tree and reports those that climb to a higher floor, cross
 * to another folder on the same floor, or spell a path in a way the floors cannot judge. FloorOf
 * turns a path into a floor, by table lookup for product folders and tests, and by reading files
 * recursively for the test kit. BrokenIncludesIn checks one file and AllBrokenIncludes gathers the
 * results for a tree. Test kit floors are remembered in the object, so the kit's files must be in
 * place before the first query.
 */
#include "tests/layering/include_floors.h"

#include "testkit/source_tree.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <string_view>

namespace {

struct FolderFloor {
    std::string_view folder;
    int floor;
};

// Shared by bench, fuzz and tools. BrokenIncludesIn drops the side-by-side rule at this height, so
// these three may include one another, and a product floor must stay below it.
constexpr int OnTop = 100;

// Bottom first. chat and messenger share a floor, as do house and mahjong: side by side, neither
// includes the other.
constexpr std::array FolderFloors{
    FolderFloor{"platform", 0},   FolderFloor{"core", 1},      FolderFloor{"gfx", 2},
    FolderFloor{"settings", 3},   FolderFloor{"resources", 4}, FolderFloor{"display", 5},
    FolderFloor{"net", 6},        FolderFloor{"world", 7},     FolderFloor{"ui", 8},
    FolderFloor{"audio", 9},      FolderFloor{"view", 10},     FolderFloor{"chat", 11},
    FolderFloor{"messenger", 11}, FolderFloor{"windows", 12},  FolderFloor{"house", 13},
    FolderFloor{"mahjong", 13},   FolderFloor{"login", 14},    FolderFloor{"handlers", 15},
    FolderFloor{"shell", 16},     FolderFloor{"bench", OnTop}, FolderFloor{"fuzz", OnTop},
    FolderFloor{"tools", OnTop},
};

// The folders of the tree that an include may name first, beside the floors.
constexpr std::array<std::string_view, 2> KitFolders{"testkit", "tests"};

// The slash test makes the match cover a whole path part: "network/a.h" does not count as "net".
// The pointer leads into the constant table, so it stays valid for the program's run.
const FolderFloor* ProductFolder(std::string_view path) {
    for (const FolderFloor& entry : FolderFloors) {
        if (path.starts_with(entry.folder) && path.size() > entry.folder.size() &&
            path[entry.folder.size()] == '/')
            return &entry;
    }
    return nullptr;
}

std::optional<int> ProductFloor(std::string_view path) {
    const FolderFloor* folder = ProductFolder(path);
    return folder != nullptr ? std::optional<int>(folder->floor) : std::nullopt;
}

// tests/<folder>/… tests the folder.
std::string TestedFolder(std::string_view path) {
    // Callers check for the "tests/" prefix first; substr throws on a path shorter than it. The
    // slash put back lets ProductFolder match: "tests/core/report_test.cpp" gives "core/" and so
    // floor 1, while "tests/main.cpp" gives "main.cpp/" and no floor.
    std::string_view rest = path.substr(std::string_view("tests/").size());
    return std::string(rest.substr(0, rest.find('/'))) + "/";
}

std::optional<int> TestFloor(std::string_view path) {
    return ProductFloor(TestedFolder(path));
}

// The folder that decides whether two files are neighbours: a product folder, a tested folder, or
// the test kit.
std::string FolderOf(std::string_view path) {
    if (path.starts_with("tests/")) {
        const std::string tested = TestedFolder(path);
        // Without the slash a test and the folder it tests get the same name, "chat" for both, so
        // BrokenIncludesIn does not take them for side floors.
        return tested.substr(0, tested.size() - 1);
    }
    if (const FolderFloor* folder = ProductFolder(path))
        return std::string(folder->folder);
    return std::string(path.substr(0, path.find('/')));
}

bool IsKnownFirstPart(std::string_view header) {
    const size_t slash = header.find('/');
    if (slash == std::string_view::npos)
        return false;
    const std::string_view first = header.substr(0, slash);
    for (const FolderFloor& entry : FolderFloors) {
        if (entry.folder == first)
            return true;
    }
    return std::find(KitFolders.begin(), KitFolders.end(), first) != KitFolders.end();
}

bool IsSourceFile(const std::filesystem::path& path) {
    static constexpr std::array<std::string_view, 6> Extensions{".cpp", ".h", ".hpp", ".cc", ".inc", ".ipp"};
    const std::string extension = path.extension().string();
    return std::find(Extensions.begin(), Extensions.end(), extension) != Extensions.end();
}

std::string_view SkipBlanks(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    return text;
}

struct IncludedHeader {
    std::string header;
    bool angled = false;
};

// The header of a line `#include "header"` or `#include <header>`, blanks allowed around the hash.
std::optional<IncludedHeader> IncludedBy(std::string_view line) {
    line = SkipBlanks(line);
    if (!line.starts_with('#'))
        return std::nullopt;
    line = SkipBlanks(line.substr(1));
    if (!line.starts_with("include"))
        return std::nullopt;
    line = SkipBlanks(line.substr(std::string_view("include").size()));
    if (line.empty() || (line.front() != '"' && line.front() != '<'))
        return std::nullopt;
    const bool angled = line.front() == '<';
    line.remove_prefix(1);
    size_t end = line.find(angled ? '>' : '"');
    if (end == std::string_view::npos)
        return std::nullopt;
    return IncludedHeader{std::string(line.substr(0, end)), angled};
}

} // namespace

IncludeFloors::IncludeFloors(std::filesystem::path root) : root_(std::move(root)) {}

std::vector<IncludeFloors::Include> IncludeFloors::IncludesOf(const std::string& file) {
    std::vector<Include> includes;
    // A file that cannot be opened yields no lines and so no includes, not an error.
    std::ifstream in(root_ / file);
    std::string text;
    int lineNumber = 0;
    while (std::getline(in, text)) {
        ++lineNumber;
        if (auto included = IncludedBy(text))
            includes.push_back({lineNumber, included->header, included->angled});
    }
    return includes;
}

std::optional<int> IncludeFloors::TestKitFloor(const std::string& path) {
    if (auto known = testKitFloors_.find(path); known != testKitFloors_.end())
        return known->second;
    // The path is already being worked out when a kit .cpp includes its own header, since the
    // header's floor reads that .cpp. Returning 0 ends the recursion and leaves the maximum as it
    // is.
    if (!testKitInProgress_.insert(path).second)
        return 0;
    int floor = 0;
    std::vector<std::string> parts{path};
    // A header's floor counts what its .cpp includes too: a testkit/driver.h whose .cpp reaches
    // into shell stands at 16.
    if (path.ends_with(".h"))
        parts.push_back(path.substr(0, path.size() - 2) + ".cpp");
    for (const std::string& part : parts) {
        if (!std::filesystem::exists(root_ / part))
            continue;
        for (const Include& include : IncludesOf(part)) {
            if (include.angled)
                continue;
            if (auto headerFloor = FloorOf(include.header))
                floor = std::max(floor, *headerFloor);
        }
    }
    testKitInProgress_.erase(path);
    testKitFloors_[path] = floor;
    return floor;
}

// A kit path gets a floor even when no such file exists, namely 0; the other branches judge the
// path alone and open no file.
std::optional<int> IncludeFloors::FloorOf(const std::string& path) {
    if (path.starts_with("testkit/"))
        return TestKitFloor(path);
    if (path.starts_with("tests/"))
        return TestFloor(path);
    return ProductFloor(path);
}

std::vector<IncludeFloors::BrokenInclude> IncludeFloors::BrokenIncludesIn(const std::string& file) {
    std::vector<BrokenInclude> broken;
    // Plain ints, not an optional the optimiser suspects of being read unset: the test kit's own
    // floor is not checked, nor a file of no floor.
    const std::optional<int> ownFloor = FloorOf(file);
    const bool floorChecked = ownFloor.has_value() && !file.starts_with("testkit/");
    const int own = ownFloor.value_or(0);
    const std::string ownFolder = FolderOf(file);
    for (const Include& include : IncludesOf(file)) {
        const std::string& header = include.header;
        if (include.angled) {
            if (IsKnownFirstPart(header))
                broken.push_back({file, include.line, header, Fault::AngleBrackets});
            continue;
        }
        // Must come before the folder check and the floors: "core/../shell/main_loop.h" starts
        // with a known folder and would be taken for floor 1.
        if (header.find("../") != std::string::npos) {
            broken.push_back({file, include.line, header, Fault::ParentPath});
            continue;
        }
        if (!IsKnownFirstPart(header)) {
            broken.push_back({file, include.line, header, Fault::UnknownFolder});
            continue;
        }
        const std::optional<int> headerFloor = FloorOf(header);
        // The path faults above are reported even for a file without a checked floor; only the
        // height comparison is skipped.
        if (!floorChecked || !headerFloor)
            continue;
        // The test kit sits beside every floor at the height of what it includes.
        const bool sideFloor = own < OnTop && !header.starts_with("testkit/");
        // For chat/journal.cpp own is 11, and a messenger header is on 11 too but in another
        // folder, so it is broken although it is no higher.
        const bool sideways = sideFloor && *headerFloor == own && FolderOf(header) != ownFolder;
        if (*headerFloor > own || sideways)
            broken.push_back({file, include.line, header, Fault::Upward});
    }
    return broken;
}

std::vector<IncludeFloors::BrokenInclude> IncludeFloors::AllBrokenIncludes() {
    const std::vector<std::string> files =
        SourceTreeFiles(root_, [](const std::string& relative) { return IsSourceFile(relative); });
    std::vector<BrokenInclude> all;
    // One object serves the whole tree, so the floor of a kit header is remembered from one file
    // to the next.
    for (const std::string& file : files) {
        std::vector<BrokenInclude> found = BrokenIncludesIn(file);
        all.insert(all.end(), found.begin(), found.end());
    }
    return all;
}
