/*
 * Runs real sleep programs as children and watches them through the process list, the running
 * check and the waits. Tests that start a child finish by collecting it with WaitForChildProcess,
 * which also gives its exit status, so that no ended entry is left behind.
 */
#include "platform/process.h"

#include <csignal>
#include <gtest/gtest.h>

namespace {

using namespace platform;

// Walks the list until the id turns up and gives its path, or nothing when the walk ends without
// meeting it.
std::optional<std::string> ListedProgram(int processId) {
    std::optional<std::string> program;
    ForEachProcessOfThisUser([&](const ProcessInfo& process) {
        if (process.id == processId) {
            program = process.programPath;
            return false;
        }
        return true;
    });
    return program;
}

TEST(Process, ARunningProgramOfThisUserIsListedWithItsPath) {
    const auto child = StartChildProcess({"/bin/sleep", "60"});
    ASSERT_TRUE(child.has_value());
    const std::optional<std::string> program = ListedProgram(child->id);
    ASSERT_TRUE(program.has_value());
    // Only the end is compared, since /bin may be a link to another folder.
    EXPECT_TRUE(program->ends_with("/sleep")) << *program;
    EXPECT_TRUE(IsProcessRunning(child->id));
    KillChildProcess(*child);
    WaitForChildProcess(*child, 10000);
}

TEST(Process, TheWalkStopsWhenTheVisitorSaysSo) {
    const auto child = StartChildProcess({"/bin/sleep", "60"});
    ASSERT_TRUE(child.has_value());
    int visited = 0;
    ForEachProcessOfThisUser([&](const ProcessInfo&) {
        ++visited;
        return false;
    });
    // The child and the test itself both belong to this user, so a walk that ignored the false
    // would count at least two.
    EXPECT_EQ(visited, 1);
    KillChildProcess(*child);
    WaitForChildProcess(*child, 10000);
}

TEST(Process, AnEndedProgramNotYetCollectedNoLongerRuns) {
    const auto child = StartChildProcess({"/bin/sleep", "60"});
    ASSERT_TRUE(child.has_value());
    AskProcessToEnd(child->id);
    // The child is not collected here: it lingers as an ended entry in the process list.
    EXPECT_TRUE(WaitForProcessToEnd(child->id, 10000));
    EXPECT_FALSE(IsProcessRunning(child->id));
    EXPECT_FALSE(ListedProgram(child->id).has_value());
    // A program ended by a signal reports 128 plus its number: 128 + 15 = 143 for SIGTERM.
    EXPECT_EQ(WaitForChildProcess(*child, 10000), 128 + SIGTERM);
}

TEST(Process, AWaitForARunningProgramEndsAtItsLimit) {
    const auto child = StartChildProcess({"/bin/sleep", "60"});
    ASSERT_TRUE(child.has_value());
    // With no time allowed, the wait must report at once that the program still runs.
    EXPECT_FALSE(WaitForProcessToEnd(child->id, 0));
    KillProcess(child->id);
    EXPECT_TRUE(WaitForProcessToEnd(child->id, 10000));
    EXPECT_EQ(WaitForChildProcess(*child, 10000), 128 + SIGKILL);
}

TEST(Process, NoProcessIdIsNeverRunning) {
    // To the system's kill call, 0 and -1 mean groups of processes, so passing them on unchecked
    // could look like a running program.
    EXPECT_FALSE(IsProcessRunning(0));
    EXPECT_FALSE(IsProcessRunning(-1));
}

} // namespace
