/*
 * Keeps option names from being written as string literals outside the table of rows. The scan
 * walks the source tree, skips folders that are not the program, cuts line comments, picks the
 * literals from each line and reports those equal to a row's name or file key. The first test runs
 * it on the real tree and fails once for each hit. The second runs it on a small planted tree, so
 * that a scan that has stopped finding anything is noticed.
 */
#include "settings/option_rows.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace {

const std::filesystem::path SourceRoot = QX_SOURCE_ROOT;

// Folders that are not the program: they may spell option names (tests write preference files).
const std::set<std::string> OutsideTheProgram = {"bench",   "build",   "cmake", "fuzz",
                                                 "scripts", "testkit", "tests", "tools"};

// The one place an option's name stands.
const std::string RowsFile = "settings/option_rows.cpp";

// Words that are spelled like an option but name something else.
struct Homonym {
    std::string file;
    std::string word;
};
// The macro file names its "always run" action with the option's word.
const std::vector<Homonym> Homonyms = {{"shell/macro_action_text.cpp", "AlwaysRun"}};

struct Spelling {
    std::string file;
    int line;
    std::string name;
};

std::set<std::string> OptionNames() {
    std::set<std::string> names;
    for (const OptionRow& row : OptionRows()) {
        names.insert(row.name);
        names.insert(FileKeyOf(row));
    }
    return names;
}

// File and word must both match, so the same word in another file, or another option in that file,
// is still reported.
bool IsHomonym(const std::string& file, const std::string& word) {
    for (const Homonym& homonym : Homonyms) {
        if (homonym.file == file && homonym.word == word) {
            return true;
        }
    }
    return false;
}

// The string literals of one line of code, character literals skipped.
std::vector<std::string> StringLiterals(const std::string& code) {
    std::vector<std::string> literals;
    for (size_t i = 0; i < code.size(); ++i) {
        // Character literals are walked like strings and then thrown away, so that a '"' does not
        // open a string.
        const char quote = code[i];
        if (quote != '"' && quote != '\'') {
            continue;
        }
        std::string text;
        for (++i; i < code.size() && code[i] != quote; ++i) {
            // Copies the backslash and steps on to the escaped character, so \" does not end the
            // literal.
            if (code[i] == '\\' && i + 1 < code.size()) {
                text += code[i++];
            }
            text += code[i];
        }
        if (quote == '"') {
            literals.push_back(text);
        }
    }
    return literals;
}

// Every string literal of the program's sources (comments aside) that is exactly an option's name.
std::vector<Spelling> OptionNamesOutsideTheirRows(const std::filesystem::path& root) {
    const std::set<std::string> names = OptionNames();
    std::vector<Spelling> found;
    // An explicit iterator, since skipping a folder needs its depth and disable_recursion_pending.
    for (auto it = std::filesystem::recursive_directory_iterator(root); it != std::filesystem::end(it);
         ++it) {
        const std::string relative = std::filesystem::relative(it->path(), root).generic_string();
        if (it->is_directory()) {
            // Depth 0 limits the skip to top-level folders; a folder named tests further down is
            // scanned.
            if (it.depth() == 0 && (OutsideTheProgram.contains(relative) || relative.starts_with("."))) {
                it.disable_recursion_pending();
            }
            continue;
        }
        const std::string extension = it->path().extension().string();
        if ((extension != ".cpp" && extension != ".h") || relative == RowsFile) {
            continue;
        }
        std::ifstream in(it->path());
        std::string text;
        for (int line = 1; std::getline(in, text); ++line) {
            const size_t comment = text.find("//");
            const std::string code = text.substr(0, comment);
            for (const std::string& word : StringLiterals(code)) {
                if (names.contains(word) && !IsHomonym(relative, word)) {
                    found.push_back({relative, line, word});
                }
            }
        }
    }
    return found;
}

TEST(OptionNames, NoOptionIsSpelledOutsideItsRow) {
    for (const Spelling& spelling : OptionNamesOutsideTheirRows(SourceRoot)) {
        ADD_FAILURE() << spelling.file << ":" << spelling.line << " spells the option \"" << spelling.name
                      << "\"; reach it through its row or its variable";
    }
}

TEST(OptionNames, TheCheckFindsANamePlantedInAProgramFolder) {
    const std::filesystem::path root =
        std::filesystem::temp_directory_path() /
        ("qx-option-names-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    // Leftovers of a broken-off earlier run could change the number of hits.
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "view");
    std::filesystem::create_directories(root / "tests");
    std::filesystem::create_directories(root / "shell");
    std::ofstream(root / "view" / "planted.cpp") << "bool a = GetBoolOption(u\"DarkNights\");\n"
                                                    "// \"DarkNights\" in a comment is documentation\n"
                                                    "const char* b = \"DarkNightsAreLong\";\n";
    std::ofstream(root / "tests" / "planted_test.cpp")
        << "Write(\"qx.cfg\", \"DarkNights=on\");\nauto c = \"Sound\";\n";
    std::ofstream(root / "shell" / "macro_action_text.cpp") << "\"AlwaysRun\",\n\"Sound\",\n";
    const std::vector<Spelling> found = OptionNamesOutsideTheirRows(root);
    // Removed before the assertion, which on failure would leave the test early and the folder
    // behind.
    std::filesystem::remove_all(root);
    ASSERT_EQ(found.size(), 2u);
    // Directory order is not fixed, so either hit may come first; the sum of the lines, 3, holds
    // both ways.
    EXPECT_EQ(found[0].file == "view/planted.cpp" ? found[0].name : found[1].name, "DarkNights");
    EXPECT_EQ(found[0].line + found[1].line, 1 + 2)
        << "line 1 of the view file and line 2 of the macro words";
}

} // namespace
