#include "core/safe_file_name.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>

namespace {

TEST(SafeFileName, BreakingCharactersSplitTheNameIntoPiecesEachEndedByAnUnderscore) {
    struct Case {
        const char* name;
        const char* safe;
    };
    const Case cases[] = {
        {"Hero", "Hero"},              // nothing to break: unchanged
        {"Sir/Knight", "Sir_Knight_"}, // every piece gets its underscore
        {"a:b", "a_b_"},
        {".x", "x_"},           // a break at the start makes no empty piece
        {"a..//b", "a_b_"},     // a run of breaks counts as one
        {"..", ""},             // breaks only: empty, refused by the path rule
        {"Bob ", "Bob_"},       // a trailing blank becomes "_"
        {"Ann Lee", "Ann Lee"}, // inner blanks stay
        {"", ""},
        {"abcdefghijklmnopqrstuvwxyz0123", "abcdefghijklmnopqrstuvwxyz012"}, // 29 in
        {"abcdefghijklmn/opqrstuvwxyz012", "abcdefghijklmn_opqrstuvwxyz01"}, // 29 out
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SafeFileName(c.name), c.safe) << c.name;
    }
}

TEST(SafeFileName, EveryBreakingCharacterIsReplacedAndNoOtherIs) {
    const std::string breaking = "\\/:*?\"<>|.";
    for (int c = 1; c < 256; ++c) {
        const std::string name = std::string("a") + static_cast<char>(c) + "b";
        const std::string expected = breaking.find(static_cast<char>(c)) != std::string::npos ? "a_b_" : name;
        EXPECT_EQ(SafeFileName(name), expected) << c;
    }
}

TEST(SafeFileName, InPlaceFormNeverWritesPastThirtyBytes) {
    std::array<char, 40> buffer{};
    buffer.fill('#');
    std::memcpy(buffer.data(), "a/b/c/d/e/f/g/h/i/j/k/l/m/n/o/p", 31); // no terminator in reach
    MakeSafeFileName(buffer.data());
    EXPECT_STREQ(buffer.data(), "a_b_c_d_e_f_g_h_i_j_k_l_m_n_o");
    EXPECT_EQ(buffer[30], 'p'); // past the terminator the input's own bytes stay
    EXPECT_EQ(buffer[31], '#');
}

} // namespace
