/*
 * Checks that a file name is matched without regard to case, and how often the folder has to be
 * listed for it. The tests create files, set the folder's change time by hand and compare
 * FolderListingsMade before and after, since the age and the change of that time decide whether an
 * earlier listing may serve again.
 */
#include "platform/files.h"

#include "testkit/temp_install.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

// Adding a file also moves the folder's change time, so Age has to be called after it.
void Touch(const fs::path& path) {
    std::ofstream(path) << "x";
}

// A folder last changed a minute ago, as an installation is by the time the program starts.
void Age(const fs::path& folder) {
    fs::last_write_time(folder, fs::file_time_type::clock::now() - std::chrono::minutes(1));
}

TEST(ResolvePath, MatchesCaseFromOneListingOfTheFolder) {
    testkit::TempInstall install;
    Touch(install.File("tiledata.mul"));
    Touch(install.File("Hues.MUL"));
    Age(install.Path());

    // Only the difference counts, as the counter may already have moved in earlier tests.
    const uint64_t before = platform::FolderListingsMade();
    // A name with no match in the folder comes back as it was asked, as verdata.mul and Map5.mul
    // do.
    const struct {
        const char* asked;
        const char* found;
    } cases[] = {
        {"TILEDATA.MUL", "tiledata.mul"}, {"hues.mul", "Hues.MUL"},         {"verdata.mul", "verdata.mul"},
        {"Map5.mul", "Map5.mul"},         {"tiledata.mul", "tiledata.mul"}, {"HUES.mul", "Hues.MUL"},
    };
    for (const auto& row : cases) {
        EXPECT_EQ(platform::ResolvePath(install.PathText(), row.asked), install.FileText(row.found))
            << row.asked;
    }
    EXPECT_EQ(platform::FolderListingsMade() - before, 1u) << "the folder is listed once for all the misses";
}

TEST(ResolvePath, ListsTheFolderAgainAfterItChanged) {
    testkit::TempInstall install;
    Age(install.Path());
    const uint64_t before = platform::FolderListingsMade();
    EXPECT_EQ(platform::ResolvePath(install.PathText(), "SOUND.MUL"), install.FileText("SOUND.MUL"));

    Touch(install.File("sound.mul"));
    Age(install.Path());
    // Both calls of Age set a time one minute back, and these could be equal on a coarse clock.
    // The extra second makes the folder's time surely differ from the one first listed.
    fs::last_write_time(install.Path(), fs::last_write_time(install.Path()) + std::chrono::seconds(1));
    EXPECT_EQ(platform::ResolvePath(install.PathText(), "SOUND.MUL"), install.FileText("sound.mul"));
    EXPECT_EQ(platform::FolderListingsMade() - before, 2u);
}

TEST(ResolvePath, AFolderJustChangedIsNotTrustedFromMemory) {
    testkit::TempInstall install;
    const uint64_t before = platform::FolderListingsMade();
    EXPECT_EQ(platform::ResolvePath(install.PathText(), "ANIM.MUL"), install.FileText("ANIM.MUL"));
    // Made within the file system's clock step, the folder's time may not move: it must still be found.
    Touch(install.File("anim.mul"));
    EXPECT_EQ(platform::ResolvePath(install.PathText(), "ANIM.MUL"), install.FileText("anim.mul"));
    // The folder is not aged here, so the first listing is too fresh to be used again and the
    // second lookup makes its own.
    EXPECT_EQ(platform::FolderListingsMade() - before, 2u);
}

} // namespace
