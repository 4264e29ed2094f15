#include "platform/end_request.h"
#include "platform/sdl/window_system_connection.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <unistd.h>

namespace platform {
namespace {

constexpr int SeenAtOnce = 7;
constexpr int NotSeen = 3;

class EndRequest : public ::testing::TestWithParam<int> {
  protected:
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

// The request is noted at once with its signal, and the program goes on to end by itself.
TEST_P(EndRequest, IsNotedAtOnce) {
    const int signalNumber = GetParam();
    EXPECT_EXIT(
        {
            InstallEndRequestHandlers();
            std::raise(signalNumber);
            std::_Exit(EndRequested() && EndRequestSignal() == signalNumber ? SeenAtOnce : NotSeen);
        },
        testing::ExitedWithCode(SeenAtOnce), "");
}

// A program that never gets back to its main loop (a long load, a wait on something that does not
// answer) is ended all the same, with exit code 0: it was asked to end and did.
TEST_P(EndRequest, EndsAProgramThatDoesNotGetThereItself) {
    const int signalNumber = GetParam();
    EXPECT_EXIT(
        {
            InstallEndRequestHandlers();
            std::raise(signalNumber);
            for (;;) {
                pause();
            }
        },
        testing::ExitedWithCode(0), "");
}

INSTANTIATE_TEST_SUITE_P(TermAndInt, EndRequest, testing::Values(SIGTERM, SIGINT));

TEST(LostDisplay, IsSaidOnStandardErrorAndEndsTheProgramWithoutItsExitHandlers) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            std::atexit([] { std::_Exit(NotSeen); });
            EndForLostDisplay();
        },
        testing::ExitedWithCode(1), "lost its display");
}

} // namespace
} // namespace platform
