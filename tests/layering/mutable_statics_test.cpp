/*
 * Holds the product tree's mutable statics against the written list of state kept outside the
 * reset, then proves the scanner on small planted trees. The Layering tests read SourceRoot or the
 * list: one matches the two in both directions, the others check what an entry says and how many
 * still wait to be folded. The PlantedTree tests write sources under root_, scan that root and
 * compare the text from DescribeAll with an exact list. Such a list fixes file, line, name, kind
 * and order, so adding a line to a planted text shifts the numbers expected after it.
 */
#include "tests/layering/mutable_statics.h"
#include "tests/layering/planted_tree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

// These words are part of the lists the planted tests expect, so rewording one means changing
// those too. The switch has no default, which lets a compiler warn about a Kind added without a
// name; the last return serves a value that is none of the enumerators.
const char* KindName(MutableStatics::Kind kind) {
    switch (kind) {
    case MutableStatics::Kind::FunctionLocal:
        return "function-local static";
    case MutableStatics::Kind::NamespaceScope:
        return "namespace-scope variable";
    case MutableStatics::Kind::ExternInHeader:
        return "extern in a header";
    case MutableStatics::Kind::StaticMember:
        return "static data member";
    }
    return "";
}

std::string Describe(const MutableStatics::Found& found) {
    return found.file + ":" + std::to_string(found.line) + " " + found.name + " (" + KindName(found.kind) +
           ")";
}

// Keeps the order and any duplicates, so comparing the result also catches a variable reported
// twice or out of place.
std::vector<std::string> DescribeAll(const std::vector<MutableStatics::Found>& all) {
    std::vector<std::string> described;
    for (const auto& found : all)
        described.push_back(Describe(found));
    return described;
}

TEST(Layering, EveryMutableStaticIsInTheResetOrKeptOutOfItOnPurpose) {
    // The key is file and name, without line or kind, so moving a declaration within its file
    // needs no change to the list. Two variables of one name in the same file share one entry.
    std::set<std::pair<std::string, std::string>> kept;
    for (const KeptOutsideTheReset& entry : StateKeptOutsideTheReset())
        kept.insert({entry.file, entry.name});
    std::set<std::pair<std::string, std::string>> seen;
    // AllFound returns its vector by value, so the loop keeps it alive although the MutableStatics
    // temporary is gone before the first pass.
    for (const auto& found : MutableStatics(SourceRoot).AllFound()) {
        seen.insert({found.file, found.name});
        // ADD_FAILURE does not end the test, so one run names all the unlisted variables.
        if (!kept.contains({found.file, found.name}))
            ADD_FAILURE() << Describe(found);
    }
    // The other direction: an entry whose variable was removed, renamed or moved to another file
    // fails here, which keeps the list from going stale.
    for (const auto& [file, name] : kept) {
        if (!seen.contains({file, name}))
            ADD_FAILURE() << file << " " << name << " is kept outside the reset but no longer there";
    }
}

// Either a reason to stay outside the reset, or the context object the state will join: never both.
TEST(Layering, EveryStateKeptOutsideTheResetSaysWhyOrWhereItGoes) {
    // regex_match needs the whole string to fit: a capital, then at least one letter or digit.
    // "ScreenState" passes; "a screen" and "Screen_State" do not.
    const std::regex typeName("[A-Z][A-Za-z0-9]+");
    for (const KeptOutsideTheReset& entry : StateKeptOutsideTheReset()) {
        const std::string reason = entry.reason;
        const std::string joins = entry.joins;
        // An entry with both strings empty lands here and fails, since 0 is not above 10; a reason
        // needs at least 11 characters.
        if (joins.empty())
            EXPECT_GT(reason.size(), 10u) << entry.file << " " << entry.name;
        else
            EXPECT_TRUE(reason.empty() && std::regex_match(joins, typeName))
                << entry.file << " " << entry.name;
    }
}

// The state not yet folded only ever shrinks: a new variable joins a context object instead of the
// list, and each fold lowers the figure here.
constexpr size_t NotYetFoldedCount = 18;

TEST(Layering, StateNotYetFoldedOnlyFalls) {
    const auto entries = StateKeptOutsideTheReset();
    // The first character alone tells whether joins is empty, so joins must point to a string and
    // never be null. The cast turns the signed count into size_t for the comparisons below.
    const auto notYetFolded = static_cast<size_t>(std::ranges::count_if(
        entries, [](const KeptOutsideTheReset& entry) { return entry.joins[0] != '\0'; }));
    // Together the two bounds demand equality, each with its own advice: 19 entries fail the first
    // check, 17 fail the second, which then prints 17 as the new figure.
    EXPECT_LE(notYetFolded, NotYetFoldedCount) << "fold the new state into a context object instead";
    EXPECT_GE(notYetFolded, NotYetFoldedCount) << "lower NotYetFoldedCount to " << notYetFolded;
}

TEST_F(PlantedTree, EachKindOfMutableStaticIsReportedWithFileAndLine) {
    Write("core/counter.h", "#pragma once\nextern int Counter;\nstruct Tally {\n    static int total;\n"
                            "    static inline bool busy = false;\n};\ninline int Shown = 0;\n");
    // The header's Counter and total are defined again here, and both places are reported. The
    // definition of Tally::total counts as a namespace-scope variable and loses its qualifier, and
    // the last line declares three variables that must each be found.
    Write("core/counter.cpp", "#include \"core/counter.h\"\n\nint Counter = 0;\nint Tally::total;\n"
                              "namespace {\nstd::vector<int> seen;\n}\n"
                              "int Next() {\n    static int last = 0;\n    return ++last;\n}\n"
                              "int Low = 0, High{9}, Seen[4];\n");
    // Files come in name order, so counter.cpp precedes counter.h, and within a file the lines
    // ascend.
    EXPECT_EQ(DescribeAll(MutableStatics(root_).AllFound()),
              (std::vector<std::string>{
                  "core/counter.cpp:3 Counter (namespace-scope variable)",
                  "core/counter.cpp:4 total (namespace-scope variable)",
                  "core/counter.cpp:6 seen (namespace-scope variable)",
                  "core/counter.cpp:9 last (function-local static)",
                  "core/counter.cpp:12 Low (namespace-scope variable)",
                  "core/counter.cpp:12 High (namespace-scope variable)",
                  "core/counter.cpp:12 Seen (namespace-scope variable)",
                  "core/counter.h:2 Counter (extern in a header)",
                  "core/counter.h:4 total (static data member)",
                  "core/counter.h:5 busy (static data member)",
                  "core/counter.h:7 Shown (namespace-scope variable)",
              }));
}

TEST_F(PlantedTree, ConstantsFunctionsAndTypesAreNotState) {
    // Near misses for a scanner: a static in a comment, a const array of const pointers, functions
    // whose parameter or return type has brackets of its own, a static member function, an
    // ordinary data member and an operator with an equals sign in its declaration.
    Write("gfx/tables.h",
          "#pragma once\n#include <array>\n// static int commented;\n"
          "constexpr int Width = 640;\nconst char* const Names[] = {\"a\", \"b\"};\n"
          "extern const int Height;\nint Area(int width, int height);\n"
          "std::function<void(int)> MakeHook();\nextern template class Holder<int>;\nvoid SetClock(uint32_t "
          "(*tick)());\nstruct Painter {\n    static constexpr int Depth = 16;\n"
          "    static Painter* Create(int depth);\n    static const Painter& Plain();\n    int colour_ = 0;\n"
          "  public:\n    bool operator==(const Painter&) const = default;\n};\n"
          "enum class Blend { Copy, Add };\nusing Row = std::array<int, 4>;\n"
          "template <class T> struct Holder {\n    T value{};\n};\n");
    // Text is the one variable here that counts: what it points to is const, but the pointer can
    // be changed. The words "static int x;" inside its string must not be reported as a second
    // one.
    Write(
        "gfx/tables.cpp",
        "#include \"gfx/tables.h\"\nconst int Height = 480;\nconst char* Text = \"static int x;\";\n"
        "int Area(int width, int height) {\n    int area = width * height;\n    if (area > 0) {\n"
        "        for (int i = 0; i < 2; ++i) {}\n    }\n    static const int Limit = Width * Height;\n"
        "    static constexpr std::array<int, 2> Steps{1, 2};\n"
        "    static const auto& table = *new std::array<int, 4>{};\n    return area + Limit + Steps[0];\n}\n"
        "Painter* Painter::Create(int depth) {\n    auto make = [depth] { return new Painter; };\n"
        "    return make();\n}\n");
    EXPECT_EQ(DescribeAll(MutableStatics(root_).AllFound()),
              (std::vector<std::string>{"gfx/tables.cpp:3 Text (namespace-scope variable)"}));
}

// A pointer to const is not const itself, braces and lambdas in an initialiser belong to it, and a
// pointer to a function is a variable like any other.
TEST_F(PlantedTree, InitialisersAndPointersAreReadAsTheDeclarationTheyStandIn) {
    // Filter is const and stays out of the result, but the braces of its lambda must not upset the
    // scope of what follows. The same goes for x_{1}, which stands before the constructor's real
    // body, and window(1, 2) must not pass for a function declaration.
    Write("ui/hooks.cpp",
          "void (*OnClose)(int) = nullptr;\nconst Gump* Focused = nullptr;\n"
          "std::array<Row, 2> Rows{Row{1, 2}, Row{3, 4}};\n"
          "const auto Filter = [](int x) {\n    if (x) {\n        return 1;\n    }\n    return 0;\n};\n"
          "Gump& Root() {\n    static std::atomic<int> opened{Count()};\n"
          "    static auto built = [] {\n        Tree tree;\n        return tree;\n    }();\n"
          "    static std::mutex guard;\n    static Window window(1, 2);\n    return *root;\n}\n"
          "Gump::Gump() : x_{1}, y_(2) {\n    static int made = 0;\n}\n"
          "namespace ui {\nint Depth = 0;\nclass Stack {\n    static std::vector<int> frames_;\n};\n}\n");
    // A declaration over several lines is reported where it starts: built is at 12, though its
    // lambda ends at 15.
    EXPECT_EQ(DescribeAll(MutableStatics(root_).AllFound()),
              (std::vector<std::string>{
                  "ui/hooks.cpp:1 OnClose (namespace-scope variable)",
                  "ui/hooks.cpp:2 Focused (namespace-scope variable)",
                  "ui/hooks.cpp:3 Rows (namespace-scope variable)",
                  "ui/hooks.cpp:11 opened (function-local static)",
                  "ui/hooks.cpp:12 built (function-local static)",
                  "ui/hooks.cpp:16 guard (function-local static)",
                  "ui/hooks.cpp:17 window (function-local static)",
                  "ui/hooks.cpp:21 made (function-local static)",
                  "ui/hooks.cpp:24 Depth (namespace-scope variable)",
                  "ui/hooks.cpp:26 frames_ (static data member)",
              }));
}

// The test kit, tests, benches and tools keep state of their own.
TEST_F(PlantedTree, OnlyTheProductFoldersAreRead) {
    Write("testkit/scratch.cpp", "int Made = 0;\n");
    // The path has a core folder below tests, so a match on that name anywhere in the path would
    // wrongly let Calls in.
    Write("tests/core/clock_test.cpp", "int Calls = 0;\n");
    Write("bench/scene.cpp", "int Frames = 0;\n");
    Write("tools/make_demo.cpp", "int Written = 0;\n");
    // One product file is needed: without it, a scanner that read nothing would pass too.
    Write("core/clock.cpp", "int Ticks = 0;\n");
    EXPECT_EQ(DescribeAll(MutableStatics(root_).AllFound()),
              (std::vector<std::string>{"core/clock.cpp:1 Ticks (namespace-scope variable)"}));
}

} // namespace
