#include "platform/process.h"
#include "testkit/file_bytes.h"
#include "testkit/temp_install.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct ToolRun {
    std::optional<int> exitCode;
    std::string output;
};

// Runs a tool in an empty folder of its own, so that whatever it writes there can be seen.
ToolRun RunTool(const testkit::TempInstall& folder, const std::vector<std::string>& arguments) {
    platform::ChildOptions options;
    options.workingFolder = (folder.Path() / "work").string();
    options.outputFile = (folder.Path() / "output.txt").string();
    fs::create_directories(options.workingFolder);
    ToolRun run;
    if (const auto child = platform::StartChildProcess(arguments, options)) {
        run.exitCode = platform::WaitForChildProcess(*child, 60000);
        if (!run.exitCode) {
            platform::KillChildProcess(*child);
        }
    }
    run.output = testkit::ReadText(options.outputFile);
    return run;
}

bool WroteNothing(const testkit::TempInstall& folder) {
    return fs::is_empty(folder.Path() / "work");
}

// A newcomer asks the demo tools how they are used, or mistypes an option: the tools answer with
// their usage line and write nothing, neither an installation in a folder named like the option nor
// a server's log.
TEST(DemoTools, AnswerHelpWithTheirUsageAndRefuseUnknownOptions) {
    struct Case {
        const char* what;
        std::vector<std::string> arguments;
        int exitCode;
        const char* said;
    };
    const Case cases[] = {
        {"mkdemo asked for help", {QX_MKDEMO_PATH, "--help"}, 0, "usage: "},
        {"mkdemo asked for help briefly", {QX_MKDEMO_PATH, "-h"}, 0, "usage: "},
        {"mkdemo given an unknown option", {QX_MKDEMO_PATH, "--demo"}, 2, "unknown option --demo"},
        {"mkdemo given no folder", {QX_MKDEMO_PATH}, 2, "usage: "},
        {"mkdemo given two folders", {QX_MKDEMO_PATH, "one", "two"}, 2, "usage: "},
        {"server asked for help", {QX_TESTSERVER_PATH, "--help"}, 0, "usage: "},
        {"server given an unknown option first",
         {QX_TESTSERVER_PATH, "--verbose"},
         2,
         "unknown option --verbose"},
        {"server given an unknown option after the folder",
         {QX_TESTSERVER_PATH, "demo", "--port", "7000"},
         2,
         "unknown option --port"},
        {"server given a port that is no number",
         {QX_TESTSERVER_PATH, "demo", "--game-port", "seven"},
         2,
         "--game-port needs a port number"},
    };
    for (const Case& test : cases) {
        testkit::TempInstall folder;
        const ToolRun run = RunTool(folder, test.arguments);
        ASSERT_TRUE(run.exitCode.has_value()) << test.what << ": the tool did not end";
        EXPECT_EQ(*run.exitCode, test.exitCode) << test.what << "\n" << run.output;
        EXPECT_NE(run.output.find(test.said), std::string::npos) << test.what << "\n" << run.output;
        EXPECT_NE(run.output.find("usage: "), std::string::npos) << test.what << "\n" << run.output;
        EXPECT_TRUE(WroteNothing(folder)) << test.what;
    }
}

} // namespace
