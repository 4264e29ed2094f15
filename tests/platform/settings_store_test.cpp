/*
 * Checks the settings store against real files in a temporary install folder. Values go in through
 * Write, land in a text file of bracketed key headers and name=value lines, and are read back
 * either by the same store or by a second one on the same path, which shows what really reached
 * the disk. Further tests compare the exact file text, the permissions, the read-once behaviour
 * and what happens when the file cannot be read or written. The last one checks how the default
 * path is chosen from the environment.
 */
#include "platform/settings_store.h"

#include "testkit/file_bytes.h"
#include "testkit/hostile_files.h"
#include "testkit/temp_install.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace platform {
namespace {

class SettingsStoreTest : public ::testing::Test {
  protected:
    // Must stay declared before path: members are initialised in declaration order, and path is
    // built from this folder.
    testkit::TempInstall folder;
    std::string path = folder.FileText("config/qx/settings");
};

TEST_F(SettingsStoreTest, ValuesRoundTripThroughTheFile) {
    struct Case {
        const char* what;
        std::string name, value;
    };
    // Most rows use characters that the line format itself relies on. A raw line end would cut a
    // value in two, an equals sign in a name could shift the split between name and value, and a
    // leading bracket could pass for a key header.
    const Case cases[] = {
        {"plain", "InstallDir", "/home/a/qx"},
        {"equals signs in the value", "Query", "a=b=c"},
        {"line ends and backslashes", "Multi", "one\ntwo\r\nC:\\path\\"},
        {"unicode", "Name",
         "Stra\xC3\x9F"
         "e \xE2\x9C\x93"},
        {"empty value", "Empty", ""},
        {"equals sign and bracket in the name", "[odd=name]", "x"},
        {"a value that looks like a key line", "Look", "]"},
    };
    SettingsStore writer(path);
    for (const Case& c : cases) {
        ASSERT_TRUE(writer.Write("Software\\Qx\\Client", c.name, c.value)) << c.what;
    }
    // A second store has none of the writer's memory, so what it returns must have come through
    // the file.
    SettingsStore reader(path);
    for (const Case& c : cases) {
        EXPECT_EQ(reader.Read("Software\\Qx\\Client", c.name), c.value) << c.what;
    }
}

TEST_F(SettingsStoreTest, OverwriteKeepsOneValue) {
    SettingsStore store(path);
    ASSERT_TRUE(store.Write("Key", "Count", "1"));
    ASSERT_TRUE(store.Write("Key", "Count", "2"));
    EXPECT_EQ(store.Read("Key", "Count"), "2");
    // Read alone could not reveal a leftover Count=1 line, so the whole file is compared.
    EXPECT_EQ(testkit::ReadText(path), "[Key]\nCount=2\n");
}

TEST_F(SettingsStoreTest, NamesCompareWithoutCase) {
    SettingsStore store(path);
    ASSERT_TRUE(store.Write("Software\\Qx", "ExePath", "/a"));
    EXPECT_EQ(store.Read("software\\QX", "exepath"), "/a");
}

TEST_F(SettingsStoreTest, ValuesStayWithTheirKey) {
    SettingsStore store(path);
    ASSERT_TRUE(store.Write("A", "Name", "in A"));
    ASSERT_TRUE(store.Write("B", "Name", "in B"));
    // B already follows A in the file, so this value has to be inserted at the end of A's section.
    // Appending it to the file would put it under B.
    ASSERT_TRUE(store.Write("A", "Other", "also A"));
    EXPECT_EQ(store.Read("A", "Name"), "in A");
    EXPECT_EQ(store.Read("B", "Name"), "in B");
    EXPECT_EQ(store.Read("B", "Other"), std::nullopt);
    EXPECT_EQ(testkit::ReadText(path), "[A]\nName=in A\nOther=also A\n[B]\nName=in B\n");
}

TEST_F(SettingsStoreTest, RemoveDeletesOnlyThatValue) {
    SettingsStore store(path);
    ASSERT_TRUE(store.Write("Key", "Keep", "1"));
    ASSERT_TRUE(store.Write("Key", "Drop", "2"));
    EXPECT_TRUE(store.Remove("Key", "Drop"));
    // The second removal finds nothing left to delete and reports that with false.
    EXPECT_FALSE(store.Remove("Key", "Drop"));
    EXPECT_EQ(store.Read("Key", "Drop"), std::nullopt);
    EXPECT_EQ(store.Read("Key", "Keep"), "1");
    EXPECT_TRUE(store.KeyExists("Key"));
}

TEST_F(SettingsStoreTest, KeyExistsForWrittenKeysAndTheirParents) {
    SettingsStore store(path);
    EXPECT_FALSE(store.KeyExists("Software\\Qx"));
    ASSERT_TRUE(store.Write("Software\\Qx\\Client", "v", "1"));
    EXPECT_TRUE(store.KeyExists("Software\\Qx\\Client"));
    EXPECT_TRUE(store.KeyExists("Software\\Qx"));
    // Parents match by whole path parts: Software\Q is a text prefix of Software\Qx but not a
    // parent of it.
    EXPECT_FALSE(store.KeyExists("Software\\Q"));
    EXPECT_FALSE(store.KeyExists("Software\\Qx\\Client\\Deeper"));
}

TEST_F(SettingsStoreTest, LinesWeDoNotUnderstandSurviveARewrite) {
    {
        // An output stream does not create folders, so this comes first. The inner block closes
        // the stream, and so flushes the text, before the store reads the file.
        std::filesystem::create_directories(folder.FileText("config/qx"));
        std::ofstream file(path, std::ios::binary);
        file << "# written by hand\n\n[Key]\nno separator here\nOld=1\n";
    }
    SettingsStore store(path);
    ASSERT_TRUE(store.Write("Key", "New", "2"));
    // The comment, the blank line and the line without a separator keep their places, and the new
    // value goes after the last line of its key.
    EXPECT_EQ(testkit::ReadText(path), "# written by hand\n\n[Key]\nno separator here\nOld=1\nNew=2\n");
}

TEST_F(SettingsStoreTest, FolderIsCreatedPrivateAndNoTemporaryFileRemains) {
    SettingsStore store(path);
    ASSERT_TRUE(store.Write("Key", "v", "1"));
    struct stat info {};
    ASSERT_EQ(stat(folder.FileText("config/qx").c_str(), &info), 0);
    // The mask drops the file type bits and leaves the permissions: 0700 for the folder and 0600
    // for the file, so group and others get nothing.
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    int files = 0;
    for ([[maybe_unused]] const auto& entry :
         std::filesystem::directory_iterator(folder.FileText("config/qx"))) {
        ++files;
    }
    // A single entry means that only the settings file itself is left in the folder.
    EXPECT_EQ(files, 1);
}

TEST_F(SettingsStoreTest, FailedWriteReturnsFalse) {
    {
        // A plain file stands where a parent folder is needed, so creating the path fails whatever
        // rights the test runs with, which permission bits would not ensure for root.
        std::ofstream blocker(folder.FileText("blocker"));
        blocker << "a file where a folder should be";
    }
    SettingsStore store(folder.FileText("blocker/qx/settings"));
    EXPECT_FALSE(store.Write("Key", "v", "1"));
    // The value of a failed write must not linger in memory and look as if it had been saved.
    EXPECT_EQ(store.Read("Key", "v"), std::nullopt);
}

TEST_F(SettingsStoreTest, InstalledStoreIsTheOneServed) {
    InstallSettingsStore(path);
    EXPECT_EQ(TheSettingsStore().FilePath(), path);
    ASSERT_TRUE(TheSettingsStore().Write("Key", "v", "1"));
    // A separate store on the same path shows that the served store wrote to the file and not just
    // to itself.
    EXPECT_EQ(SettingsStore(path).Read("Key", "v"), "1");
}

// A settings file of 10 MB: read once at the first use, so later reads and a change cost nothing
// on the disk and a change made by someone else meanwhile is not seen.
TEST_F(SettingsStoreTest, ALargeFileIsReadOnceAndWrittenBackWhole) {
    std::filesystem::create_directories(folder.FileText("config/qx"));
    std::string text = "[Install]\nExePath=/games/qx/qx.exe\n";
    const std::string filler = "# a line of padding written by hand to make the file large\n";
    while (text.size() < 10 * 1024 * 1024) {
        text += filler;
    }
    // This key sits at the very end, so finding it proves that the text was read past all the
    // padding.
    text += "[Counts]\nStarts=7\n";
    testkit::WriteText(path, text);
    SettingsStore store(path);
    EXPECT_EQ(store.Read("Install", "ExePath"), "/games/qx/qx.exe");

    // Swaps the file behind the store's back. A store that read again would answer 99 in the loop
    // below.
    testkit::WriteText(path, "[Counts]\nStarts=99\n");
    for (int read = 0; read < 28; ++read) {
        EXPECT_EQ(store.Read("Counts", "Starts"), "7");
    }
    EXPECT_EQ(store.Refusal(), FileRefusal::None);

    ASSERT_TRUE(store.Write("Counts", "Starts", "8"));
    const std::string written = testkit::ReadText(path);
    // 7 and 8 are equally long, so the sizes match only if the padding was written back too. The
    // write also replaces the short file planted above with the store's own full copy.
    EXPECT_EQ(written.size(), text.size());
    EXPECT_TRUE(written.ends_with("[Counts]\nStarts=8\n"));
    EXPECT_EQ(SettingsStore(path).Read("Install", "ExePath"), "/games/qx/qx.exe");
}

// A refused file gives no values and is never replaced: it may be the person's own.
TEST_F(SettingsStoreTest, ARefusedFileIsLeftAlone) {
    std::filesystem::create_directories(folder.FileText("config/qx"));
    for (const testkit::HostileFile kind : testkit::AllHostileFiles) {
        const FileRefusal expected = testkit::ExpectedRefusal(kind);
        ASSERT_TRUE(testkit::PlantHostileFile(path, kind));
        SettingsStore store(path);
        EXPECT_EQ(store.Read("Key", "v"), std::nullopt) << testkit::HostileFileName(kind);
        EXPECT_EQ(store.Refusal(), expected) << testkit::HostileFileName(kind);
        EXPECT_EQ(store.Write("Key", "v", "1"), expected == FileRefusal::None)
            << testkit::HostileFileName(kind);
        // symlink_status looks at the path itself and does not follow a link. Only the two kinds
        // named here are regular files, so if any other kind had been replaced by a written
        // settings file, this check would see a regular file in its place.
        EXPECT_EQ(std::filesystem::is_regular_file(std::filesystem::symlink_status(path)),
                  kind == testkit::HostileFile::HugeSparseFile || kind == testkit::HostileFile::EmptyFile)
            << testkit::HostileFileName(kind);
    }
}

TEST(DefaultSettingsFilePath, FollowsTheConfigurationFolder) {
    const char* saved = getenv("XDG_CONFIG_HOME");
    // Copied because the pointer from getenv may stop being valid once the environment is changed
    // below.
    const std::string savedValue = saved != nullptr ? saved : "";
    setenv("XDG_CONFIG_HOME", "/somewhere/config", 1);
    EXPECT_EQ(DefaultSettingsFilePath(), "/somewhere/config/qx/settings");
    unsetenv("XDG_CONFIG_HOME");
    const std::string fallback = DefaultSettingsFilePath();
    EXPECT_TRUE(fallback.ends_with("/.config/qx/settings")) << fallback;
    // If the variable was not set at the start, the unsetenv above has already restored that
    // state.
    if (saved != nullptr) {
        setenv("XDG_CONFIG_HOME", savedValue.c_str(), 1);
    }
}

} // namespace
} // namespace platform
