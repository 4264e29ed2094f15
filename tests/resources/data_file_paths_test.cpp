/*
 * Checks how data files are located and opened: where the installation folder comes from, the
 * order of the search paths, name matching, the registry of paths already found, and what is
 * refused. Tests arrange arguments, settings and real files in a temporary installation, then call
 * DataFile, whose search paths and registered files persist between calls. Configuration errors
 * end the process, so they are checked with EXPECT_EXIT, which runs the call in a child process
 * and leaves the test's own state as it was. Missing or unsuitable data files instead give null or
 * zero.
 */
#include "testkit/install_fixture.h"

#include "testkit/file_bytes.h"
#include "testkit/hostile_files.h"

#include <cstring>
#include <optional>
#include <string>

namespace {

using DataFilePaths = InstallFixture;

TEST_F(DataFilePaths, InstallFolderComesFromTheArgumentsNotTheProgramPath) {
    struct Case {
        const char* what;
        std::vector<std::string> arguments;
        std::string folder;
    };
    // The arguments count as one line joined by spaces. The folder starts after "-r" and one
    // separator character, and a slash is added: "-r /my games" gives "/my games/", while "-rX"
    // has nothing left after the X and gives an empty string.
    const Case cases[] = {
        {"-r then the folder", {"qx", "-r", "/games/qx"}, "/games/qx/"},
        {"-r, separator, folder in one argument", {"qx", "-r=/games/qx"}, "/games/qx/"},
        {"the rest of the line is taken whole", {"qx", "-r", "/my", "games"}, "/my games/"},
        {"-r with at most one more character", {"qx", "-rX"}, ""},
        {"-r as the last argument", {"qx", "-r"}, ""},
        {"a program path holding -r counts for nothing", {"/opt/-r x/qx"}, ""},
        {"no -r at all", {"qx", "-x", "y"}, ""},
    };
    for (const Case& test : cases) {
        UseArguments(test.arguments);
        EXPECT_EQ(InstallFolderFromArguments(), test.folder) << test.what;
    }
}

TEST_F(DataFilePaths, WithoutACdFolderTheSearchOrderIsInstallThenBothTutorialFolders) {
    DataFile::Init();
    const std::string base = Install().string() + "/";
    EXPECT_STREQ(DataFile::BasePath(), base.c_str());
    EXPECT_STREQ(DataFile::CdPath(), "");
    ASSERT_EQ(DataFile::SearchPathCount(), 3);
    EXPECT_EQ(std::string(DataFile::GetSearchPath(0)), base);
    EXPECT_EQ(std::string(DataFile::GetSearchPath(1)), base + "tutorial/");
    // The last path has no base in front, so it is relative to the working directory.
    EXPECT_EQ(std::string(DataFile::GetSearchPath(2)), "tutorial/");
    // Both ends are checked: the index equal to the count and a negative one give null, not a read
    // outside the list.
    EXPECT_EQ(DataFile::GetSearchPath(3), nullptr);
    EXPECT_EQ(DataFile::GetSearchPath(-1), nullptr);
}

TEST_F(DataFilePaths, SettingsGiveTheInstallFolderAndTheCdClientFolder) {
    // Without -r the folder has to come from the settings written below.
    UseArguments({"qx"});
    // ExePath names the program, not the folder: what follows the last slash is cut off, which
    // leaves "/games/qx/".
    platform::TheSettingsStore().Write(InstallSettingsKey, "ExePath", "/games/qx/client.exe");
    platform::TheSettingsStore().Write(InstallSettingsKey, "InstCDPath", "/media/cd");
    DataFile::Init();
    EXPECT_STREQ(DataFile::BasePath(), "/games/qx/");
    EXPECT_STREQ(DataFile::CdPath(), "/media/cd/client/");
    // A CD folder adds one path, not two, to the three of a plain installation: its client folder
    // comes second and that folder's tutorial comes last.
    ASSERT_EQ(DataFile::SearchPathCount(), 4);
    EXPECT_STREQ(DataFile::GetSearchPath(1), "/media/cd/client/");
    EXPECT_STREQ(DataFile::GetSearchPath(3), "/media/cd/client/tutorial/");
}

// Without -r and without the setting, the person learns what is missing and the two ways to give the
// installation folder on this system, not a set-up program to run.
TEST_F(DataFilePaths, MissingInstallationSaysWhatIsMissingAndWhatToSet) {
    struct Case {
        const char* what;
        // No value means that ExePath is not written at all, which differs from the third case,
        // where it is written but holds no slash.
        std::optional<std::string> programPath;
        bool otherValueOfTheKey;
        // A regular expression, so special characters are escaped once for the expression and
        // again for the C++ literal: eight backslashes in the source match two in the message.
        const char* missing;
    };
    const Case cases[] = {
        {"no key", std::nullopt, false, "has no key \\[SOFTWARE\\\\\\\\Halvenstead"},
        {"the key without the program path", std::nullopt, true, "has no value ExePath"},
        {"a program path without a folder", "qx", false, "the value ExePath 'qx' .* names no folder"},
    };
    for (const Case& test : cases) {
        // Each case gets a settings file of its own, so that values written for one case cannot
        // satisfy the next. The case's name is in the file name, which the second check below
        // looks for in the message.
        platform::InstallSettingsStore((temp.Path() / (std::string(test.what) + ".settings")).string());
        UseArguments({"qx"});
        // Writing an unrelated value makes the key exist while ExePath is still absent, which must
        // give a different message from a missing key.
        if (test.otherValueOfTheKey) {
            platform::TheSettingsStore().Write(InstallSettingsKey, "InstCDPath", "/media/cd");
        }
        if (test.programPath) {
            platform::TheSettingsStore().Write(InstallSettingsKey, "ExePath", *test.programPath);
        }
        const std::string settingsFile = ".*" + std::string(test.what) + "\\.settings";
        // Init is run three times, once for each part of the message, so the parts are checked
        // without fixing their order. Each run ends only its child process, so the next starts
        // from the same state.
        EXPECT_EXIT(DataFile::Init(), testing::ExitedWithCode(1),
                    "does not appear to be installed correctly on your system: .*" +
                        std::string(test.missing))
            << test.what;
        EXPECT_EXIT(DataFile::Init(), testing::ExitedWithCode(1), settingsFile) << test.what;
        EXPECT_EXIT(DataFile::Init(), testing::ExitedWithCode(1),
                    "Start QX with -r and the installation folder")
            << test.what;
    }
}

// The person must learn which file or setting is at fault, not only that something is.
TEST_F(DataFilePaths, FatalStopsOfTheSetUpNameWhatFailed) {
    UseArguments({"qx"});
    // A usable program path lets Init get past the installation folder, so that the overlong CD
    // setting is what stops it.
    platform::TheSettingsStore().Write(InstallSettingsKey, "ExePath", "/games/qx/client.exe");
    platform::TheSettingsStore().Write(InstallSettingsKey, "InstCDPath", std::string(1024, 'c'));
    EXPECT_EXIT(DataFile::Init(), testing::ExitedWithCode(1),
                "fatal: The CD folder setting 'InstCDPath' is 1024 characters long");

    const std::string settings = (temp.Path() / "settings").string();
    // Opening a named pipe for reading can wait for a writer without end, so the store must look
    // at the file's kind before it reads.
    ASSERT_TRUE(testkit::PlantHostileFile(settings, testkit::HostileFile::NamedPipe));
    platform::InstallSettingsStore(settings);
    EXPECT_EXIT(DataFile::Init(), testing::ExitedWithCode(1),
                "The settings file '.*settings' is not a regular file");
}

TEST_F(DataFilePaths, ATenthSearchPathIsFatal) {
    DataFile::Init();
    // Starting from the current count fills the list to its limit, however many paths Init added.
    // The message expects number 10 to be refused, so nine fit.
    for (int i = DataFile::SearchPathCount(); i < DataFile::MaxSearchPaths; ++i) {
        DataFile::AddSearchPath("/extra/");
    }
    EXPECT_EXIT(DataFile::AddSearchPath("/one/too/many/"), testing::ExitedWithCode(1),
                "fatal: Too many search paths: '/one/too/many/' would be number 10");
}

TEST_F(DataFilePaths, NamesAreFoundWithoutRegardToCaseAndWithBackslashes) {
    testkit::WriteText(Install() / "Language" / "LangCode.IFF", "codes");
    testkit::WriteText(Install() / "tiledata.mul", "tiles");
    // The names differ from the files on disk in case, and the first also in its separator, so on
    // a case-sensitive system a plain fopen would find none of them.
    const char* names[] = {"language\\langcode.iff", "LANGUAGE/langcode.iff", "TileData.MUL"};
    for (const char* name : names) {
        std::FILE* file = DataFile::Open(name, "rb");
        ASSERT_NE(file, nullptr) << name;
        DataFile::Close(file);
    }
    EXPECT_EQ(DataFile::Open("nothere.mul", "rb"), nullptr);
}

TEST_F(DataFilePaths, AFileFoundOnceIsReopenedFromTheSamePath) {
    testkit::WriteText(Install() / "tiledata.mul", "first");
    std::FILE* first = DataFile::Open("tiledata.mul", "rb");
    ASSERT_NE(first, nullptr);
    // A folder searched first from now on holds another file of that name.
    const std::filesystem::path other = temp.Path() / "other";
    testkit::WriteText(other / "TILEDATA.MUL", "second");
    DataFile::AddSearchPath((other.string() + "/").c_str());
    // The third spelling of the name must still lead to the path registered by the first Open, so
    // the registry ignores case too.
    std::FILE* again = DataFile::Open("Tiledata.MUL", "rb");
    ASSERT_NE(again, nullptr);
    // The zeroed buffer is longer than the five bytes read, which leaves a terminator for the
    // string comparison.
    char text[8] = {};
    DataFile::Read(text, 1, 5, again);
    EXPECT_STREQ(text, "first");
    EXPECT_EQ(DataFile::GetSize(again), 5);
    // Both handles stay usable: neither opening closes the other.
    EXPECT_EQ(DataFile::Seek(first, 1, SEEK_SET), 0);
    DataFile::Close(first);
    DataFile::Close(again);
}

TEST_F(DataFilePaths, AVanishedRegisteredFileIsReportedAndMissing) {
    testkit::WriteText(Install() / "gone.txt", "x");
    // Opening the file once registers its path; closing the handle does not take the registration
    // away, which is what the later Open runs into.
    DataFile::Close(DataFile::Open("gone.txt", "rb"));
    std::filesystem::remove(Install() / "gone.txt");
    EXPECT_EQ(DataFile::Open("gone.txt", "rb"), nullptr);
    EXPECT_NE(LastReport().find("gone.txt"), std::string::npos);
}

TEST_F(DataFilePaths, ReadWholeGivesTheBytesOrLeavesTheBufferAlone) {
    testkit::WriteText(Install() / "empty.txt", "");
    testkit::WriteText(Install() / "full.txt", "abc");
    // The 9 is a marker: it must survive each failed read, since callers may keep earlier contents
    // in the buffer.
    std::vector<uint8_t> bytes{9};
    EXPECT_EQ(DataFile::ReadWhole("empty.txt", bytes, DataFileLimits::Table), 0u);
    EXPECT_EQ(bytes, std::vector<uint8_t>{9});
    EXPECT_EQ(DataFile::ReadWhole("missing.txt", bytes, DataFileLimits::Table), 0u);
    // The limit is inclusive: three bytes are refused at a limit of 2 and read at a limit of 3. A
    // refused, missing or empty file gives 0 alike, so the return value alone does not tell them
    // apart.
    EXPECT_EQ(DataFile::ReadWhole("full.txt", bytes, 2), 0u);
    EXPECT_EQ(bytes, std::vector<uint8_t>{9});
    EXPECT_EQ(DataFile::ReadWhole("full.txt", bytes, 3), 3u);
    EXPECT_EQ(bytes, (std::vector<uint8_t>{'a', 'b', 'c'}));
}

// Nothing that could block, never end or ask for more memory than a data file needs is opened;
// each is reported by name and taken as missing, and the search goes on to the next folder.
TEST_F(DataFilePaths, OnlyRegularFilesOfSaneSizeAreOpened) {
    using testkit::HostileFile;
    // The fallback file lies in a folder searched after the installation folder, and its text is 8
    // bytes long, which is the size expected below.
    testkit::WriteText(Install() / "tutorial" / "hues.mul", "tutorial");
    for (const HostileFile kind : {HostileFile::Directory, HostileFile::NamedPipe, HostileFile::LinkToDevZero,
                                   HostileFile::HugeSparseFile}) {
        // Without this, the tutorial path registered in the round before would be reopened
        // directly, and the newly planted file would never be tried.
        DataFile::Shutdown();
        ASSERT_TRUE(testkit::PlantHostileFile(Install() / "hues.mul", kind));
        std::vector<uint8_t> bytes;
        EXPECT_EQ(DataFile::ReadWhole("hues.mul", bytes, DataFileLimits::Table), 8u)
            << testkit::HostileFileName(kind);
        EXPECT_EQ(DataFile::RegisteredPath("hues.mul"), (Install() / "tutorial" / "hues.mul").string());
        // Falling back is not enough: the report must name the path that was passed over.
        EXPECT_NE(LastReport().find((Install() / "hues.mul").string()), std::string::npos)
            << testkit::HostileFileName(kind);
    }
}

TEST_F(DataFilePaths, PathIfExistsJoinsAndChecks) {
    testkit::WriteText(Install() / "Verdata.mul", "v");
    const std::string folder = Install().string();
    // The folder has no slash at its end, so the join must add one. The result carries the
    // spelling found on disk, "Verdata.mul", not the one asked for.
    const char* found = DataFile::PathIfExists(folder.c_str(), "verdata.mul");
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(std::string(found), folder + "/Verdata.mul");
    EXPECT_EQ(DataFile::PathIfExists(folder.c_str(), "absent.mul"), nullptr);
    const std::string tooLong(4093, 'a');
    EXPECT_EXIT(DataFile::PathIfExists(tooLong.c_str(), "x"), testing::ExitedWithCode(1),
                "fatal: The path of 'x' in 'aaaa.*' is longer than 4095 characters");
}

TEST_F(DataFilePaths, OpenPathRegistersTheExactPath) {
    const std::string path = (temp.Path() / "journal.txt").string();
    std::FILE* file = DataFile::OpenPath(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    DataFile::Write("log", 1, 3, file);
    DataFile::Close(file);
    // A file opened by path is registered under that whole path, not under its bare name.
    EXPECT_EQ(DataFile::RegisteredPath(path.c_str()), path);
    EXPECT_EQ(testkit::ReadBytes(path).size(), 3u);
}

TEST_F(DataFilePaths, UnknownHandlesAreFatalForSeekAndSize) {
    // This handle comes straight from the C library, so DataFile has no record of it.
    std::FILE* stranger = std::tmpfile();
    EXPECT_EXIT(DataFile::GetSize(stranger), testing::ExitedWithCode(1),
                "fatal: DataFile::GetSize: the handle");
    EXPECT_EXIT(DataFile::Seek(stranger, 0, SEEK_SET), testing::ExitedWithCode(1),
                "fatal: DataFile::Seek: the handle");
    // Unlike GetSize and Seek, Close tolerates an unknown handle, and it must leave it open: the
    // fclose below would otherwise close it a second time.
    DataFile::Close(stranger);
    std::fclose(stranger);
}

} // namespace
