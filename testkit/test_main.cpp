#include "testkit/temp_install.h"

#include <gtest/gtest.h>

// The main of every test program: whatever the tests make, the program's own markers and cache
// among it, stays in the process's scratch folder and goes with it.
int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    testkit::KeepTestFilesInScratchFolder();
    return RUN_ALL_TESTS();
}
