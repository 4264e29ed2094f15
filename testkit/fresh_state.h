#pragma once

#include <gtest/gtest.h>

namespace testkit {

// What every test starts from: every context object reset and every hook table emptied, then what
// the test main set before the first test (the folders the program makes files in, kept in the
// scratch folder) put back.
void StartFromFreshState();

// A test that starts from a fresh process state and leaves one behind. The reset comes before the
// fixture's own members are made (a headless driver installs the program's hooks when it is made)
// and after they are gone, so what one test made never reaches the next.
class FreshStateTest : public ::testing::Test {
  protected:
    FreshStateTest() { StartFromFreshState(); }
    ~FreshStateTest() override { StartFromFreshState(); }
};

} // namespace testkit
