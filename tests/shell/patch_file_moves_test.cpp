/*
 * Checks the replacing of one game file by another, and that names given to it cannot reach beyond
 * the game folder. Each test gets a fresh game folder plus a separate folder outside it with a
 * file that must survive. The tests compare the returned result and then look at the files
 * themselves.
 */
#include "shell/patch_file_moves.h"

#include "testkit/file_bytes.h"
#include "testkit/temp_install.h"

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

class PatchFileMoves : public testing::Test {
  protected:
    PatchFileMoves() {
        fs::create_directories(game_);
        testkit::WriteText(outside_.File("secret.txt"), "keep");
    }

    std::string Read(const fs::path& path) const { return testkit::ReadText(path); }

    std::string Game() const { return game_.string(); }

    testkit::TempInstall temp_;
    testkit::TempInstall outside_;
    // Must stay below temp_: members are initialised in the order of their declaration, and this
    // one reads temp_.Path().
    fs::path game_ = temp_.Path() / "game";
};

TEST_F(PatchFileMoves, TheSourceTakesTheDestinationsPlace) {
    fs::create_directories(game_ / "Data");
    testkit::WriteText(game_ / "Data" / "art.mul", "old");
    testkit::WriteText(game_ / "art.new", "new");
    // Launcher names use "\" and need not match the case of the files.
    EXPECT_EQ(MoveAndReplaceFile(Game(), "data\\ART.mul", "ART.NEW"), FileMoveResult::Moved);
    // The file keeps the spelling it had on disk, not the one in the command.
    EXPECT_EQ(Read(game_ / "Data" / "art.mul"), "new");
    EXPECT_FALSE(fs::exists(game_ / "art.new"));
}

TEST_F(PatchFileMoves, AMissingDestinationLeavesTheSourceWhereItIs) {
    testkit::WriteText(game_ / "art.new", "new");
    // The move only replaces. Without an old file it reports so and creates nothing.
    EXPECT_EQ(MoveAndReplaceFile(Game(), "art.mul", "art.new"), FileMoveResult::DestinationMissing);
    EXPECT_TRUE(fs::exists(game_ / "art.new"));
    EXPECT_FALSE(fs::exists(game_ / "art.mul"));
}

TEST_F(PatchFileMoves, AMissingSourceKeepsTheOldFile) {
    testkit::WriteText(game_ / "art.mul", "old");
    // The old file must still be there after the failure, so it may not be removed before the
    // source is known to exist.
    EXPECT_EQ(MoveAndReplaceFile(Game(), "art.mul", "art.new"), FileMoveResult::Failed);
    EXPECT_EQ(Read(game_ / "art.mul"), "old");
}

TEST_F(PatchFileMoves, NamesThatLeaveTheFolderAreRefused) {
    testkit::WriteText(game_ / "art.new", "new");
    testkit::WriteText(game_ / "art.mul", "old");
    // A name through this link has no ".." in it and still ends outside the folder, so checking
    // the text of a name is not enough.
    fs::create_directory_symlink(outside_.Path(), game_ / "linked");
    const std::string outsideFile = outside_.FileText("secret.txt");
    // The rule is strict: "../game/art.new" and "./art.mul" lead to files inside the folder and
    // are refused as well. Destinations such as "../x" must give Refused rather than
    // DestinationMissing, so the name is judged before the file is looked for.
    const std::vector<std::pair<std::string, std::string>> hostile = {
        {"../x", "art.new"},
        {"..\\x", "art.new"},
        {"a/../../x", "art.new"},
        {outsideFile, "art.new"},
        {"C:\\Windows\\x", "art.new"},
        {"linked/secret.txt", "art.new"},
        {"art.mul", outsideFile},
        {"art.mul", "../game/art.new"},
        {"art.mul", "linked/secret.txt"},
        {"./art.mul", "art.new"},
        {"", "art.new"},
        {"art\x01.mul", "art.new"},
    };
    for (const auto& [destination, source] : hostile) {
        EXPECT_EQ(MoveAndReplaceFile(Game(), destination, source), FileMoveResult::Refused)
            << destination << " <- " << source;
    }
    EXPECT_EQ(Read(outside_.File("secret.txt")), "keep");
    EXPECT_EQ(Read(game_ / "art.mul"), "old");
    EXPECT_EQ(Read(game_ / "art.new"), "new");
}

TEST_F(PatchFileMoves, ConfinedPathsStayInTheFolder) {
    fs::create_directories(game_ / "sub");
    // The file does not exist, so a path can be confined before anything is there. Empty parts, as
    // in "sub//file" or after a final slash, give no path.
    EXPECT_EQ(ConfinedPath(Game(), "sub\\file"), (game_ / "sub" / "file").string());
    EXPECT_FALSE(ConfinedPath(Game(), "sub//file").has_value());
    EXPECT_FALSE(ConfinedPath(Game(), "sub/").has_value());
}

} // namespace
