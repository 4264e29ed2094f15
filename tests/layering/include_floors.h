#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

// The floors of the tree, bottom first, and the includes that break them. A file may include only
// headers of its own folder, of a lower floor, or of the test kit; two folders that share a floor
// sit side by side and include neither each other. The test kit's floor is the highest floor it
// includes, a test's floor is that of the folder it tests, and benches, fuzz targets and tools sit
// on top. Every include names its header from the source root: a first path part that is no folder
// of the tree, a "../" and an angle-bracket include of a folder of the tree are broken wherever they
// stand.
class IncludeFloors {
  public:
    explicit IncludeFloors(std::filesystem::path root);

    // The floor of a path relative to the root, or nothing for a file outside every floor.
    std::optional<int> FloorOf(const std::string& path);

    enum class Fault {
        Upward,        // a header of a higher floor, or of a side floor
        UnknownFolder, // a first path part that is no folder of the tree
        ParentPath,    // a "../" in the path
        AngleBrackets, // <...> around a header of the tree
    };
    struct BrokenInclude {
        std::string file;
        int line = 0;
        std::string header;
        Fault fault = Fault::Upward;
    };
    // Every broken include in `file` (relative to the root).
    std::vector<BrokenInclude> BrokenIncludesIn(const std::string& file);
    // The same for every source file of the tree.
    std::vector<BrokenInclude> AllBrokenIncludes();

  private:
    struct Include {
        int line = 0;
        std::string header;
        bool angled = false;
    };
    std::vector<Include> IncludesOf(const std::string& file);
    std::optional<int> TestKitFloor(const std::string& path);

    std::filesystem::path root_;
    std::map<std::string, int> testKitFloors_;
    std::set<std::string> testKitInProgress_;
};
