/*
 * Checks a reader that returns one line of a file at a time without its line end. Temporary files
 * hold the exact bytes, and a helper loops until the end-of-file flag is set, so the cases also
 * show when that flag appears. Carriage return and line feed in either order count as one line
 * end, while the same byte twice counts as two.
 */
#include "core/text_line.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// A tmpfile is opened in binary mode, so the line end bytes reach the reader untranslated, and it
// is removed when closed.
File FileWith(const std::string& bytes) {
    File file(std::tmpfile());
    EXPECT_NE(file, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), file.get());
    std::rewind(file.get());
    return file;
}

// Every line up to the end of the file, read the way the configuration readers loop.
std::vector<std::string> ReadAllLines(std::FILE* file) {
    std::vector<std::string> lines;
    // The flag is set only after a read has met the end, so an empty file still yields one empty
    // line.
    while (!std::feof(file)) {
        lines.emplace_back(ReadTextLine(file));
    }
    return lines;
}

TEST(TextLineTest, AllLineEndsAndEmptyLines) {
    const File file = FileWith("a\r\nb\n\nc");
    EXPECT_EQ(ReadAllLines(file.get()), (std::vector<std::string>{"a", "b", "", "c"}));
}

TEST(TextLineTest, LineEndPairs) {
    struct Case {
        std::string bytes;
        std::vector<std::string> lines;
    };
    // "a\n" gives one line because looking for the second byte of a pair already meets the end of
    // the file.
    const Case cases[] = {
        {"a\rb", {"a", "b"}},
        {"a\n\rb", {"a", "b"}},
        {"a\r\rb", {"a", "", "b"}},
        {"a\n\nb", {"a", "", "b"}},
        {"a\r\n\r\nb", {"a", "", "b"}},
        {"a\n", {"a"}},
        {"", {""}},
        {"\n", {""}},
        // The pair's second byte is consumed without reaching the end, so one empty line follows.
        {"a\r\n", {"a", ""}},
    };
    for (const Case& c : cases) {
        const File file = FileWith(c.bytes);
        EXPECT_EQ(ReadAllLines(file.get()), c.lines) << testing::PrintToString(c.bytes);
    }
}

TEST(TextLineTest, EmptyAtEndOfFile) {
    const File file = FileWith("only");
    EXPECT_STREQ(ReadTextLine(file.get()), "only");
    // Past the end the result is an empty text and not null, however often it is asked for.
    EXPECT_STREQ(ReadTextLine(file.get()), "");
    EXPECT_STREQ(ReadTextLine(file.get()), "");
    EXPECT_STREQ(ReadTextLine(nullptr), "");
}

TEST(TextLineTest, LongLinesAreCutTo254Characters) {
    // The 46 characters beyond the limit are dropped, not returned as a line of their own: the
    // next read starts at the y's. Those fit exactly, and no empty line follows them.
    const std::string longLine(300, 'x');
    const File file = FileWith(longLine + "\n" + std::string(254, 'y') + "\nz");
    EXPECT_EQ(std::string(ReadTextLine(file.get())), std::string(254, 'x'));
    EXPECT_EQ(std::string(ReadTextLine(file.get())), std::string(254, 'y'));
    EXPECT_EQ(std::string(ReadTextLine(file.get())), "z");
}

TEST(TextLineTest, KeepsHighBytes) {
    // Where char is signed these bytes are negative, and they must still come back unchanged.
    const File file = FileWith("\xE9t\xE9\n");
    EXPECT_STREQ(ReadTextLine(file.get()), "\xE9t\xE9");
}

} // namespace
