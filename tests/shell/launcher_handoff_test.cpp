/*
 * Tests how the game hands over to its launcher: closing the running launcher, carrying out the
 * commands in patpat.def, then starting the launcher again in place of the game. The fixture
 * builds a game and a launcher folder under a temporary one and makes the game folder current,
 * since the hand-off is called without a path and finds its files there. Real child processes play
 * the launcher, and their exit codes tell a natural end from SIGTERM or SIGKILL. The final program
 * replacement goes to a recorder, whose static record and the global report text are reset before
 * each fixture test.
 */
#include "shell/launcher_handoff.h"

#include "core/exit_handlers.h"
#include "core/report.h"
#include "platform/instance_marker.h"
#include "platform/process.h"
#include "platform/settings_store.h"
#include "resources/data_file_paths.h"
#include "shell/startup.h"
#include "testkit/file_bytes.h"
#include "testkit/temp_install.h"

#include <chrono>
#include <csignal>
#include <gtest/gtest.h>
#include <thread>

namespace {

namespace fs = std::filesystem;

struct Replacement {
    int calls = 0;
    std::string programPath;
    std::vector<std::string> arguments;
    fs::path currentFolder;
    // Copied at the moment of the call, so a test can show that a message was reported before the
    // game would have been replaced.
    std::string reportText;
};

// One record for the whole process, because the replacer is a plain function with no object to
// write to. It outlives each test, so SetUp has to reset it.
Replacement& Recorded() {
    static Replacement replacement;
    return replacement;
}

// Stands in for the real replacement, which would end the test; returning is what a failed start does.
void RecordReplacement(const std::string& programPath, const std::vector<std::string>& arguments) {
    Replacement& recorded = Recorded();
    ++recorded.calls;
    recorded.programPath = programPath;
    recorded.arguments = arguments;
    recorded.currentFolder = fs::current_path();
    recorded.reportText = TheReportState().text;
}

// A running stand-in for the launcher, under a name no other process has; ended with the test.
class FakeStarter {
  public:
    // The program's path goes in front of the arguments, as StartChildProcess takes both in one
    // list: {"60"} becomes {program, "60"}.
    FakeStarter(const fs::path& program, std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), program.string());
        process_ = platform::StartChildProcess(arguments);
    }
    ~FakeStarter() {
        // A stored exit code means the child has already been waited for; only one without it is
        // killed, then waited for so that it doesn't outlast the test.
        if (process_ && !exitCode_) {
            platform::KillChildProcess(*process_);
            platform::WaitForChildProcess(*process_, 10000);
        }
    }
    bool Started() const { return process_.has_value(); }
    // Waits on the first call and keeps the code, so that later calls and the destructor don't
    // wait for the same child twice. Stays empty when the wait runs out. Needs Started() to be
    // true, as the process is used unchecked.
    std::optional<int> ExitCode() {
        if (!exitCode_) {
            exitCode_ = platform::WaitForChildProcess(*process_, 10000);
        }
        return exitCode_;
    }

  private:
    std::optional<platform::ChildProcess> process_;
    std::optional<int> exitCode_;
};

// Changes ASCII letters alone, whatever the locale; used to spell the launcher's path in another
// case than its file.
std::string Upper(std::string text) {
    for (char& c : text) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return text;
}

class LauncherHandOff : public testing::Test {
  protected:
    void SetUp() override {
        // The current folder belongs to the whole process, so TearDown must put it back, or later
        // tests would run inside this test's temporary folder.
        previousFolder_ = fs::current_path();
        fs::create_directories(game_);
        fs::create_directories(launcherFolder_);
        fs::create_directories(temp_.Path() / "markers");
        fs::current_path(game_);
        platform::InstallSettingsStore((temp_.Path() / "settings").string());
        platform::SetMarkerFolderForTest((temp_.Path() / "markers").string());
        SetProgramReplacerForTest(RecordReplacement);
        // Short waits for calls that pass no times of their own, such as CloseStarter() and
        // RunPatchHandOff().
        SetStarterWaitTimesForTest({.endByItselfMs = 0, .endWhenStoppedMs = 400, .markerGraceMs = 0});
        Recorded() = {};
        // The report is a C string, so ending it at its first byte empties it; otherwise a search
        // could find a message left by an earlier test.
        TheReportState().text[0] = '\0';
    }

    void TearDown() override {
        fs::current_path(previousFolder_);
        SetProgramReplacerForTest(nullptr);
        SetStarterWaitTimesForTest({});
    }

    // The launcher's program file: a copy of a system program under a name of this test's own.
    fs::path InstallStarter(const char* systemProgram) {
        const fs::path program = launcherFolder_ / StarterName();
        fs::copy_file(systemProgram, program, fs::copy_options::overwrite_existing);
        return program;
    }

    // The launcher is looked for by file name among running processes, so a fixed name could lead
    // one test to stop the launcher of another running beside it.
    std::string StarterName() const { return "starter-" + temp_.Path().filename().string(); }

    void SetStarterPath(const std::string& path) {
        ASSERT_TRUE(platform::TheSettingsStore().Write(InstallSettingsKey, "StartExePath", path));
    }

    void WriteGameFile(const std::string& name, std::string_view text) {
        testkit::WriteText(game_ / name, text);
    }

    std::string ReadGameFile(const std::string& name) const { return testkit::ReadText(game_ / name); }

    // Must stay declared before the two folders below, whose initialisers call temp_.Path().
    testkit::TempInstall temp_;
    fs::path game_ = temp_.Path() / "game";
    fs::path launcherFolder_ = temp_.Path() / "launcher";

  private:
    fs::path previousFolder_;
};

TEST(StarterProcess, TheLaunchersFileNameIsMatchedWithoutRegardToCase) {
    struct Case {
        const char* fileName;
        bool matches;
    };
    // Only the part after the last slash or backslash counts, and it must match whole:
    // "/opt/qxstarter/game" is compared as "game", and "qxstarter2" is not accepted for its
    // beginning.
    const Case cases[] = {
        {"/opt/game/QxStarter", true},   {"C:\\game\\qxstarter", true},  {"qxSTARTER", true},
        {"/opt/game/qxstarter2", false}, {"/opt/qxstarter/game", false}, {"", false},
    };
    for (const Case& each : cases) {
        // A fresh search for each case, so that the id found by one can't pass for a match in the
        // next. A match returns 0 and stores the id; anything else returns 1 and leaves it empty.
        StarterSearch search{"QXStarter", std::nullopt};
        EXPECT_EQ(MatchStarterProcess(42, 0, each.fileName, search), each.matches ? 0 : 1) << each.fileName;
        EXPECT_EQ(search.processId, each.matches ? std::optional<int32_t>(42) : std::nullopt)
            << each.fileName;
    }
}

TEST_F(LauncherHandOff, NoLauncherPathMeansTheLauncherCannotBeClosed) {
    EXPECT_FALSE(CloseStarter());
    // The slash makes this one character longer than LongestStarterPath; such a path is treated
    // like a missing one.
    SetStarterPath("/" + std::string(LongestStarterPath, 'x'));
    EXPECT_FALSE(CloseStarter());
}

TEST_F(LauncherHandOff, ALauncherThatDoesNotRunNeedsNoClosing) {
    SetStarterPath((launcherFolder_ / StarterName()).string());
    EXPECT_TRUE(CloseStarter());
}

TEST_F(LauncherHandOff, ALauncherThatEndsByItselfIsNotStopped) {
    const fs::path program = InstallStarter("/bin/sleep");
    // The setting is in capitals while the running file is not, so the launcher is found only if
    // case is ignored.
    SetStarterPath((launcherFolder_ / Upper(StarterName())).string());
    FakeStarter starter(program, {"0.3"});
    ASSERT_TRUE(starter.Started());
    EXPECT_TRUE(CloseStarter({.endByItselfMs = 60000, .endWhenStoppedMs = 400, .markerGraceMs = 0}));
    // Code 0 shows that the sleep ran out its 0.3 seconds; a signal would have given 128 plus its
    // number.
    EXPECT_EQ(starter.ExitCode(), 0);
}

TEST_F(LauncherHandOff, ALauncherStillRunningAtTheLimitIsAskedToEnd) {
    const fs::path program = InstallStarter("/bin/sleep");
    SetStarterPath(program.string());
    FakeStarter starter(program, {"60"});
    ASSERT_TRUE(starter.Started());
    // With no time to end by itself the launcher is asked at once, long before its 60 seconds are
    // over. The sleep doesn't handle SIGTERM, so it ends with 128 + 15 = 143.
    EXPECT_TRUE(CloseStarter({.endByItselfMs = 0, .endWhenStoppedMs = 20000, .markerGraceMs = 0}));
    EXPECT_EQ(starter.ExitCode(), 128 + SIGTERM);
}

TEST_F(LauncherHandOff, ALauncherThatIgnoresTheRequestIsKilled) {
    const fs::path program = InstallStarter("/bin/sh");
    SetStarterPath(program.string());
    // The shell says when its trap is set, so that a slow start can't make it die of the request.
    const fs::path trapSet = temp_.Path() / "trap-set";
    // The argument after the script becomes the shell's $0, which passes the marker's path without
    // quoting it into the script. The empty trap ignores SIGTERM, so the endless loop can be ended
    // only by a kill.
    FakeStarter starter(program,
                        {"-c", "trap '' TERM; : > \"$0\"; while :; do sleep 0.05; done", trapSet.string()});
    ASSERT_TRUE(starter.Started());
    for (int waited = 0; !fs::exists(trapSet) && waited < 10000; waited += 10) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_TRUE(fs::exists(trapSet));
    EXPECT_TRUE(CloseStarter({.endByItselfMs = 300, .endWhenStoppedMs = 400, .markerGraceMs = 0}));
    EXPECT_EQ(starter.ExitCode(), 128 + SIGKILL);
}

TEST_F(LauncherHandOff, ASecondLauncherLeftRunningIsAFailure) {
    const fs::path program = InstallStarter("/bin/sleep");
    SetStarterPath(program.string());
    FakeStarter first(program, {"60"});
    FakeStarter second(program, {"60"});
    ASSERT_TRUE(first.Started() && second.Started());
    // Closing one launcher is not enough while another of the same name runs on; the destructors
    // end whatever is left.
    EXPECT_FALSE(CloseStarter({.endByItselfMs = 0, .endWhenStoppedMs = 2000, .markerGraceMs = 0}));
}

TEST_F(LauncherHandOff, WithoutACommandFileTheGameStarts) {
    EXPECT_FALSE(PatchFileExists());
    EXPECT_FALSE(RunPatchHandOff());
    // A folder of the command file's name doesn't count as a command file.
    fs::create_directory(game_ / "patpat.def");
    EXPECT_FALSE(PatchFileExists());
    EXPECT_FALSE(RunPatchHandOff());
}

TEST_F(LauncherHandOff, AnEmptyOrOversizedCommandFileIsDeletedAndTheGameStarts) {
    SetStarterPath((launcherFolder_ / StarterName()).string());
    // No bytes and 1,048,576 bytes are both refused. The file still has to go, or the next start
    // would meet it again.
    for (const std::string& text : {std::string(), std::string(0x100000, 'x')}) {
        WriteGameFile("patpat.def", text);
        EXPECT_TRUE(PatchFileExists());
        EXPECT_FALSE(RunPatchHandOff()) << text.size();
        EXPECT_FALSE(fs::exists(game_ / "patpat.def")) << text.size();
    }
    EXPECT_EQ(Recorded().calls, 0);
}

TEST_F(LauncherHandOff, TheHandOffEndsTheLauncherCarriesOutTheCommandsAndReturnsToIt) {
    const fs::path program = InstallStarter("/bin/sleep");
    SetStarterPath(program.string());
    FakeStarter starter(program, {"60"});
    ASSERT_TRUE(starter.Started());
    WriteGameFile("art.mul", "old");
    WriteGameFile("art.new", "new");
    WriteGameFile("verinfo", "0 Tolvar Edition 1 2 3 4 5\nart 3\nmap 1\n");
    // Only the first two commands take effect: art.new replaces art.mul, and art goes from 3 to 7.
    // The unknown patch name, the unknown command and the move with one name are passed over
    // without stopping the hand-off. Command words match in any case, and the other lines of
    // verinfo stay as they are.
    WriteGameFile("patpat.def", "moveandreplacefile art.mul art.new\r\n"
                                "ChangePatchNumber art 7\r\n"
                                "changepatchnumber nothing 5\r\n"
                                "bogus line\r\n"
                                "moveandreplacefile map.mul\r\n");

    EXPECT_TRUE(RunPatchHandOff());
    EXPECT_EQ(starter.ExitCode(), 128 + SIGTERM);
    EXPECT_FALSE(fs::exists(game_ / "patpat.def"));
    EXPECT_EQ(ReadGameFile("art.mul"), "new");
    EXPECT_FALSE(fs::exists(game_ / "art.new"));
    EXPECT_EQ(ReadGameFile("verinfo"), "0 Tolvar Edition 1 2 3 4 5\nart 7\nmap 1\n");
    EXPECT_EQ(Recorded().calls, 1);
    EXPECT_EQ(Recorded().programPath, program.string());
    EXPECT_EQ(Recorded().arguments, std::vector<std::string>{program.string()});
    // Both sides are resolved, as the temporary path may contain a link that the current folder's
    // path no longer shows.
    EXPECT_EQ(fs::canonical(Recorded().currentFolder), fs::canonical(launcherFolder_));
}

TEST_F(LauncherHandOff, AnUnknownPatchNameLeavesVerinfoUntouched) {
    SetStarterPath((launcherFolder_ / StarterName()).string());
    // The double space and the CRLF would hardly survive a rewrite, so equal text shows the line
    // was left alone. Patch names, unlike command words, are case-sensitive: "Art" doesn't match
    // "art".
    WriteGameFile("verinfo", "art  3\r\n");
    WriteGameFile("patpat.def", "changepatchnumber Art 5\nchangepatchnumber map 5\n");
    const auto before = fs::last_write_time(game_ / "verinfo");
    EXPECT_TRUE(RunPatchHandOff());
    EXPECT_EQ(ReadGameFile("verinfo"), "art  3\r\n");
    // Equal times rule out even a rewrite with the same bytes.
    EXPECT_EQ(fs::last_write_time(game_ / "verinfo"), before);
}

TEST_F(LauncherHandOff, AMoveOutOfTheGameFolderIsRefusedAndReported) {
    SetStarterPath((launcherFolder_ / StarterName()).string());
    testkit::WriteText(temp_.Path() / "outside.txt", "keep");
    WriteGameFile("art.new", "new");
    WriteGameFile("patpat.def", "moveandreplacefile ../outside.txt art.new\n");
    // A refused move doesn't stop the hand-off, which still returns to the launcher.
    EXPECT_TRUE(RunPatchHandOff());
    const auto bytes = testkit::ReadBytes(temp_.Path() / "outside.txt");
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "keep");
    EXPECT_EQ(ReadGameFile("art.new"), "new");
    EXPECT_NE(Recorded().reportText.find("Refused to move 'art.new' to '../outside.txt'"), std::string::npos)
        << Recorded().reportText;
}

TEST_F(LauncherHandOff, ALauncherThatCannotBeStartedStillEndsTheGameAndIsReported) {
    // Puts the real replacement back. No program may be installed at the launcher's path here: a
    // start that succeeded would replace the test itself.
    SetProgramReplacerForTest(nullptr);
    const std::string missing = (launcherFolder_ / StarterName()).string();
    SetStarterPath(missing);
    WriteGameFile("patpat.def", "changepatchnumber art 1\n");
    EXPECT_TRUE(RunPatchHandOff());
    EXPECT_NE(std::string(TheReportState().text).find("Could not start the launcher"), std::string::npos);
}

TEST_F(LauncherHandOff, AnUnknownLauncherIsFatalAndTheCommandFileIsGone) {
    WriteGameFile("patpat.def", "changepatchnumber art 1\n");
    // The call runs in a child process, so its changes in memory are lost here, but the deletion
    // on disk can be checked afterwards.
    EXPECT_EXIT(RunPatchHandOff(), testing::ExitedWithCode(1), "fatal: ");
    EXPECT_FALSE(fs::exists(game_ / "patpat.def"));
}

TEST_F(LauncherHandOff, AHandOffThatRunsEndsTheStartBeforeAnythingElse) {
    SetStarterPath((launcherFolder_ / StarterName()).string());
    WriteGameFile("patpat.def", "changepatchnumber art 1\n");
    // Runs whatever earlier tests in this process registered, so that the zero count at the end
    // speaks for RunProgram alone.
    RunExitHandlers();
    EXPECT_EQ(RunProgram(0, nullptr), 0);
    EXPECT_EQ(Recorded().calls, 1);
    EXPECT_EQ(RegisteredExitHandlerCount(), 0u);
}

} // namespace
