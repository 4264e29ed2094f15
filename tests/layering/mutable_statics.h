#pragma once

#include <filesystem>
#include <string>
#include <vector>

// The program's state that outlives a call and is not reached through the one registry of
// core/hook_tables.h, which tests reset for a fresh process: function-local statics, variables at
// namespace scope, `extern` variables declared in headers and static data members, each neither
// const nor constexpr. A pointer counts as const only when the pointer itself is. Only the product
// folders are read; the test kit, tests, benches, fuzz targets and tools keep their own.
class MutableStatics {
  public:
    explicit MutableStatics(std::filesystem::path root);

    enum class Kind {
        FunctionLocal,  // static inside a function
        NamespaceScope, // a variable defined at namespace scope
        ExternInHeader, // an `extern` variable declared in a header
        StaticMember,   // a static data member
    };
    struct Found {
        std::string file;
        int line = 0;
        std::string name;
        Kind kind = Kind::FunctionLocal;
    };
    // Every mutable static in `file` (relative to the root).
    std::vector<Found> FoundIn(const std::string& file) const;
    // The same for every product source file, in file order.
    std::vector<Found> AllFound() const;

  private:
    std::filesystem::path root_;
};

// The state the program keeps outside the reset: a file and a variable's name, with why it stays
// there on purpose or, while it waits to be folded, the context object it will join.
struct KeptOutsideTheReset {
    const char* file;
    const char* name;
    // Empty for state not yet folded.
    const char* reason;
    // Empty for state kept outside on purpose.
    const char* joins = "";
};
std::vector<KeptOutsideTheReset> StateKeptOutsideTheReset();

inline KeptOutsideTheReset NotYetFolded(const char* file, const char* name, const char* joins) {
    return {file, name, "", joins};
}
