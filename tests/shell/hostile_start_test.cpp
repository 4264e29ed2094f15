#include "platform/process.h"
#include "testkit/demo_installation.h"
#include "testkit/file_bytes.h"
#include "testkit/hostile_files.h"
#include "testkit/temp_install.h"

#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using testkit::HostileFile;

// Where a file the program reads at start-up lives.
enum class Folder { Install, Settings, Cache, Current };

struct StartFile {
    const char* name;
    Folder folder = Folder::Install;
};

// Every file the program opens on its way to the main loop, those of the demo installation and those
// it only looks for.
const StartFile StartFiles[] = {
    {"anim.idx"},
    {"anim.mul"},
    {"anim1.def"},
    {"anim2.def"},
    {"anim3.def"},
    {"anim4.def"},
    {"animdata.mul"},
    {"animinfo.mul"},
    {"art.def"},
    {"art.mul"},
    {"artidx.mul"},
    {"body.def"},
    {"bodyconv.def"},
    {"chardata.mul"},
    {"chat.enu"},
    {"cliloc.enu"},
    {"corpse.def"},
    {"fonts.mul"},
    {"gt_0000.enu"},
    {"gt_2000.enu"},
    {"gump.def"},
    {"gumpart.mul"},
    {"gumpidx.mul"},
    {"hues.mul"},
    {"intro.enu"},
    {"keynames.txt"},
    {"langcode.iff"},
    {"login.cfg"},
    {"macros.txt"},
    {"map0.mul"},
    {"map2.mul"},
    {"mapdif0.mul"},
    {"metrics.txt"},
    {"mobtypes.txt"},
    {"multi.idx"},
    {"multi.mul"},
    {"optnqxgt.enu"},
    {"qx.cfg"},
    {"skills.idx"},
    {"skills.mul"},
    {"sound.def"},
    {"sound.mul"},
    {"soundidx.mul"},
    {"stadif0.mul"},
    {"staidx0.mul"},
    {"statics0.mul"},
    {"texidx.mul"},
    {"texmaps.mul"},
    {"texterr.def"},
    {"tiledata.mul"},
    {"unifont.mul"},
    {"unifont1.mul"},
    {"verdata.mul"},
    {"verinfo"},
    {"settings", Folder::Settings},
    {"cache0.qx", Folder::Cache},
    {"patpat.def", Folder::Current},
};

// A program started on a demo installation in which one file is replaced by something hostile.
class HostileStart {
  public:
    HostileStart(const StartFile& file, HostileFile kind) {
        const fs::path install = folder_.Path() / "install";
        planted_ = testkit::WriteDemoInstallation(install.string());
        const fs::path runtime = folder_.Path() / "runtime";
        for (const char* name : {"runtime", "config/qx", "cache/qx", "current"}) {
            fs::create_directories(folder_.Path() / name);
        }
        fs::permissions(runtime, fs::perms::owner_all);
        fs::permissions(folder_.Path() / "cache" / "qx", fs::perms::owner_all);
        const fs::path folders[] = {install, folder_.Path() / "config" / "qx",
                                    folder_.Path() / "cache" / "qx", folder_.Path() / "current"};
        planted_ =
            planted_ && testkit::PlantHostileFile(folders[static_cast<int>(file.folder)] / file.name, kind);
        platform::ChildOptions options;
        options.extraEnvironment = {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy",
                                    // No message box may wait for a click on a real screen.
                                    "DISPLAY=", "WAYLAND_DISPLAY=", "XDG_RUNTIME_DIR=" + runtime.string(),
                                    "XDG_CONFIG_HOME=" + (folder_.Path() / "config").string(),
                                    "XDG_CACHE_HOME=" + (folder_.Path() / "cache").string()};
        options.workingFolder = (folder_.Path() / "current").string();
        options.outputFile = OutputPath();
        if (planted_) {
            child_ = platform::StartChildProcess({QX_PROGRAM_PATH, "-r", install.string()}, options);
            started_ = std::chrono::steady_clock::now();
        }
    }

    ~HostileStart() {
        if (child_ && !exitCode_) {
            platform::KillChildProcess(*child_);
            platform::WaitForChildProcess(*child_, 10000);
        }
    }

    bool Started() const { return planted_ && child_.has_value(); }

    // Gives the program a second from its start to stop by itself, then asks it to end as a desktop
    // would; gives its exit code, or nothing when it did not end (a hang, which fails the test
    // instead of blocking CI). The request waits for the program's report marker: by then it takes
    // the request as a close, however slowly the machine started it. A program that has reported a
    // fatal error is on its way out: on a loaded machine that can take longer than the second, and
    // the request would only cut its error exit short.
    std::optional<int> Finish() {
        const auto ready = started_ + std::chrono::seconds(1);
        const auto giveUp = started_ + std::chrono::seconds(30);
        const fs::path marker = folder_.Path() / "runtime" / "qx-report.lock";
        for (;;) {
            exitCode_ = platform::WaitForChildProcess(*child_, 50);
            const auto now = std::chrono::steady_clock::now();
            if (exitCode_ || now >= giveUp ||
                (now >= ready && fs::exists(marker) && Output().find("fatal: ") == std::string::npos)) {
                break;
            }
        }
        if (!exitCode_) {
            platform::AskChildProcessToEnd(*child_);
            exitCode_ = platform::WaitForChildProcess(*child_, 20000);
        }
        return exitCode_;
    }

    std::string Output() const { return testkit::ReadText(OutputPath()); }

  private:
    std::string OutputPath() const { return (folder_.Path() / "output.txt").string(); }

    testkit::TempInstall folder_;
    bool planted_ = false;
    std::optional<platform::ChildProcess> child_;
    std::chrono::steady_clock::time_point started_;
    std::optional<int> exitCode_;
};

bool HasSanitizerReport(const std::string& output) {
    for (const char* mark :
         {"AddressSanitizer", "LeakSanitizer", "UndefinedBehaviorSanitizer", "runtime error:"}) {
        if (output.find(mark) != std::string::npos) {
            return true;
        }
    }
    return false;
}

class HostileStartFile : public testing::TestWithParam<StartFile> {};

// A directory, a pipe, a link to /dev/zero, a huge sparse file or an empty file in the place of any
// file read at start-up: the program either starts and ends on request, or stops with a fatal report
// that names the file, within seconds; it never hangs, aborts or trips a sanitizer.
TEST_P(HostileStartFile, GivesACleanRefusalOrACleanStart) {
    const StartFile& file = GetParam();
    std::vector<std::unique_ptr<HostileStart>> starts;
    for (const HostileFile kind : testkit::AllHostileFiles) {
        starts.push_back(std::make_unique<HostileStart>(file, kind));
        ASSERT_TRUE(starts.back()->Started()) << testkit::HostileFileName(kind);
    }
    for (size_t i = 0; i < starts.size(); ++i) {
        const std::string what =
            std::string(file.name) + " as " + testkit::HostileFileName(testkit::AllHostileFiles[i]);
        const std::optional<int> exitCode = starts[i]->Finish();
        const std::string output = starts[i]->Output();
        ASSERT_TRUE(exitCode.has_value()) << what << ": the program hung\n" << output;
        EXPECT_FALSE(HasSanitizerReport(output)) << what << "\n" << output;
        if (*exitCode == 1) {
            EXPECT_NE(output.find("fatal: "), std::string::npos) << what << "\n" << output;
            EXPECT_NE(output.find(file.name), std::string::npos)
                << what << ": the refusal does not name the file\n"
                << output;
        } else {
            EXPECT_EQ(*exitCode, 0) << what << "\n" << output;
        }
    }
}

std::string TestName(const testing::TestParamInfo<StartFile>& info) {
    std::string name;
    for (const char* c = info.param.name; *c != 0; ++c) {
        name.push_back(std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_');
    }
    return name;
}

INSTANTIATE_TEST_SUITE_P(EveryStartFile, HostileStartFile, testing::ValuesIn(StartFiles), TestName);

} // namespace
