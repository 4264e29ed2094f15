/*
 * Checks reading and rewriting of the version file, a text of name and number pairs with header
 * groups between them. Parsing either gives the entries or refuses the whole text. SetPatchNumber
 * changes entries in memory, and WriteVerinfo then puts the new numbers into the file while the
 * rest of its text stays.
 */
#include "shell/version_file.h"

#include "testkit/file_bytes.h"
#include "testkit/temp_install.h"

#include <gtest/gtest.h>

namespace {

std::vector<std::pair<std::string, int32_t>> Entries(const VerinfoContents& contents) {
    std::vector<std::pair<std::string, int32_t>> entries;
    for (const VerinfoEntry& entry : contents.entries) {
        entries.emplace_back(entry.name, entry.number);
    }
    return entries;
}

TEST(VersionFile, EntriesAreNamesAndNumbersWithHeaderGroupsPassedOver) {
    // A group that starts with 0 takes two words and five numbers and yields no entry, at the
    // start or further on.
    const auto contents =
        ParseVerinfo("0 Tolvar Edition 1 2 3 4 5\nart 3\r\nmap0 -4\n0 a b 1 2 3 4 5 sound 9");
    ASSERT_TRUE(contents.has_value());
    EXPECT_EQ(Entries(*contents),
              (std::vector<std::pair<std::string, int32_t>>{{"art", 3}, {"map0", -4}, {"sound", 9}}));
}

TEST(VersionFile, MalformedFilesAreRefused) {
    // In turn: no number, a word for the number, one above the int32_t maximum of 2147483647, a
    // header cut short, and a header with a word among its numbers.
    for (const char* text : {"art", "art x", "art 2147483648", "0 a b 1 2 3", "0 a b 1 2 x 4 5 art 1"}) {
        EXPECT_FALSE(ParseVerinfo(text).has_value()) << text;
    }
}

TEST(VersionFile, EndingRightAfterAHeaderGroupOrEmptyIsWhole) {
    for (const char* text : {"", "  \n", "art 1 0 a b 1 2 3 4 5"}) {
        EXPECT_TRUE(ParseVerinfo(text).has_value()) << text;
    }
}

TEST(VersionFile, AtMostTheMaximumIsReadAndLongNamesAreCut) {
    std::string text;
    for (int i = 0; i < 600; ++i) {
        text += "file" + std::to_string(i) + " " + std::to_string(i) + "\n";
    }
    // Malformed by itself, yet reading has stopped after 512 entries (file0 to file511) and does
    // not reach it.
    text += "not-a-pair";
    const auto contents = ParseVerinfo(text);
    ASSERT_TRUE(contents.has_value());
    ASSERT_EQ(contents->entries.size(), MostVerinfoEntries);
    EXPECT_EQ(contents->entries.back().name, "file511");

    std::string longLine(LongestVerinfoName + 40, 'n');
    longLine.append(" 1");
    const auto longName = ParseVerinfo(longLine);
    ASSERT_TRUE(longName.has_value());
    EXPECT_EQ(longName->entries.at(0).name, std::string(LongestVerinfoName, 'n'));
}

TEST(VersionFile, ANumberChangeRewritesOnlyThatNumber) {
    testkit::TempInstall folder;
    const std::string path = folder.FileText("verinfo");
    std::string text = "0 Tolvar Edition 1 2 3 4 5\nart 3\nmap0 -4\nart 17\n";
    // Three entries come before these 520, so the limit of 512 falls among them and the last art
    // lies beyond it.
    for (int i = 0; i < 520; ++i) {
        text += "extra" + std::to_string(i) + " 1\n";
    }
    text += "art 99\n";
    testkit::WriteText(path, text);

    auto contents = ReadVerinfo(path);
    ASSERT_TRUE(contents.has_value());
    // Both entries of the name change; the one past the limit is not read and stays as it was.
    EXPECT_EQ(SetPatchNumber(*contents, "art", -250), 2u);
    // Names are compared with their case, and no match is a count of 0, not a failure.
    EXPECT_EQ(SetPatchNumber(*contents, "ART", 1), 0u);
    EXPECT_EQ(SetPatchNumber(*contents, "sound", 1), 0u);
    ASSERT_TRUE(WriteVerinfo(path, *contents));

    std::string expected = text;
    expected.replace(expected.find("art 3"), 5, "art -250");
    expected.replace(expected.find("art 17"), 6, "art -250");
    EXPECT_EQ(testkit::ReadText(path), expected);
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
}

TEST(VersionFile, AMissingFileCannotBeRead) {
    testkit::TempInstall folder;
    EXPECT_FALSE(ReadVerinfo(folder.FileText("verinfo")).has_value());
}

} // namespace
