/*
 * Pins the version text the client reports, letter for letter.
 */
#include "shell/client_version.h"

#include <gtest/gtest.h>

namespace {

TEST(ClientVersion, IsTheFixedText) {
    EXPECT_STREQ(GetClientVersionText(), "4.0.4t");
}

} // namespace
