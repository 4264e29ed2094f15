/*
 * Checks how patch command text becomes a list of commands. Parse runs the parser and Describe
 * turns each result into a short sentence, so a case can state its expectation as plain strings.
 * One test walks a table of edge cases and the other repeats one text with different line ends.
 */
#include "shell/patch_commands.h"

#include <gtest/gtest.h>

namespace {

// The second branch uses std::get, which throws if the command is of neither kind, so a new kind
// of command needs a branch here.
std::string Describe(const PatchCommand& command) {
    if (const auto* move = std::get_if<MoveAndReplaceFileCommand>(&command)) {
        return "move " + move->destination + " <- " + move->source;
    }
    const auto& change = std::get<ChangePatchNumberCommand>(command);
    return "change " + change.name + " = " + std::to_string(change.number);
}

std::vector<std::string> Parse(std::string_view text) {
    std::vector<std::string> described;
    for (const PatchCommand& command : ParsePatchCommands(text)) {
        described.push_back(Describe(command));
    }
    return described;
}

// The text is a std::string and not a C string, because one case holds a NUL byte that must reach
// the parser.
struct ParseCase {
    const char* edge;
    std::string text;
    std::vector<std::string> expected;
};

TEST(PatchCommands, LinesParseAsTheLauncherWroteThem) {
    // Words at the limit and one character over it. The longer one drops its whole line; cutting
    // it at the limit would leave a rest that could pass for the second argument.
    const std::string longWord(LongestPatchWord, 'w');
    const std::string tooLongWord(LongestPatchWord + 1, 'w');
    // An empty expectation means that the lines are skipped without stopping the parser. For
    // numbers, 2147483648 is one more than 32 bits hold and is dropped, while -2147483648 just
    // fits. The explicit length 44 counts the 22 characters before the NUL, the NUL itself and the
    // 21 after it.
    const std::vector<ParseCase> cases = {
        {"both commands",
         "moveandreplacefile art.mul art.new\nchangepatchnumber art 12\n",
         {"move art.mul <- art.new", "change art = 12"}},
        {"command word in any case",
         "MoveAndReplaceFile a b\nCHANGEPATCHNUMBER x -3",
         {"move a <- b", "change x = -3"}},
        {"blanks around and between words", "  \tmoveandreplacefile   a \t b  ", {"move a <- b"}},
        {"unknown command ignored", "copyfile a b\nchangepatchnumber x 1", {"change x = 1"}},
        {"missing second argument skipped", "moveandreplacefile a\nchangepatchnumber x", {}},
        {"number that does not parse skipped", "changepatchnumber x abc\nchangepatchnumber y -", {}},
        {"number read as a decimal reader reads it",
         "changepatchnumber x 12abc\nchangepatchnumber y +7",
         {"change x = 12", "change y = 7"}},
        {"number outside 32 bits skipped",
         "changepatchnumber x 2147483648\nchangepatchnumber y -2147483648",
         {"change y = -2147483648"}},
        {"extra words ignored", "moveandreplacefile a b c", {"move a <- b"}},
        {"255-character words kept",
         "moveandreplacefile " + longWord + " " + longWord,
         {"move " + longWord + " <- " + longWord}},
        {"a longer word is not split into two arguments",
         "moveandreplacefile " + tooLongWord +
             " b\n"
             "moveandreplacefile a " +
             tooLongWord +
             "\n"
             "changepatchnumber " +
             tooLongWord + " 1",
         {}},
        {"text ends at a NUL byte",
         std::string("changepatchnumber x 1\n\0changepatchnumber y 2", 44),
         {"change x = 1"}},
        {"empty text", "", {}},
    };
    for (const ParseCase& each : cases) {
        EXPECT_EQ(Parse(each.text), each.expected) << each.edge;
    }
}

// Some of these endings, and the doubled one before the last command, produce empty lines, which
// must add no command.
TEST(PatchCommands, EveryLineEndReadsTheSame) {
    const std::vector<std::string> expected = {"move a <- b", "change x = 1", "change y = 2"};
    for (const char* end : {"\r\n", "\n", "\r", "\n\r", "\r\n\r\n"}) {
        const std::string text = std::string("moveandreplacefile a b") + end + "changepatchnumber x 1" + end +
                                 end + "changepatchnumber y 2" + end;
        // The endings are invisible in a failure message, so their length is printed instead.
        EXPECT_EQ(Parse(text), expected) << "line end of " << std::string_view(end).size() << " characters";
    }
}

} // namespace
