#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

// The floors of the tree, bottom first, and the includes that break them. A file may include only
// headers of its own floor or below; the test kit's floor is the highest floor it includes, and a
// test's floor is that of the folder it tests.
class IncludeFloors {
  public:
    explicit IncludeFloors(std::filesystem::path root);

    // The floor of a path relative to the root, or nothing for a file outside every floor.
    std::optional<int> FloorOf(const std::string& path);

    struct UpwardInclude {
        std::string file;
        int line = 0;
        std::string header;
    };
    // Every include in `file` (relative to the root) of a header above the file's own floor.
    std::vector<UpwardInclude> UpwardIncludesIn(const std::string& file);
    // The same for every source file of the tree.
    std::vector<UpwardInclude> AllUpwardIncludes();

  private:
    std::vector<std::pair<int, std::string>> IncludesOf(const std::string& file);
    std::optional<int> TestKitFloor(const std::string& path);

    std::filesystem::path root_;
    std::map<std::string, int> testKitFloors_;
    std::set<std::string> testKitInProgress_;
};
