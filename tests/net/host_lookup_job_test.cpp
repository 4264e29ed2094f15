#include "net/host_lookup_job.h"

#include "platform/clock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

namespace {

std::atomic<bool> mayAnswer{false};
std::atomic<bool> answered{false};
std::string askedFor;

std::vector<uint32_t> LookUpWhenLetGo(const std::string& hostName) {
    askedFor = hostName;
    while (!mayAnswer.load()) {
        platform::SleepMs(1);
    }
    answered = true;
    return {0x0A000001u, 0x0A000002u};
}

std::vector<uint32_t> LookUpNothing(const std::string&) {
    return {};
}

// Waits for the worker; false when it has not answered after many turns.
template <class Job> bool WaitForResult(const Job& job) {
    for (int turn = 0; turn < 5000 && !job.Result(); ++turn) {
        platform::SleepMs(1);
    }
    return job.Result().has_value();
}

TEST(HostLookupJob, NoAnswerWhileTheResolverWorksThenItsAddresses) {
    mayAnswer = false;
    HostLookupJob job("login.example", LookUpWhenLetGo);
    for (int look = 0; look < 10; ++look) {
        EXPECT_FALSE(job.Result()) << "asking never waits for the resolver";
    }
    mayAnswer = true;
    ASSERT_TRUE(WaitForResult(job));
    EXPECT_EQ(*job.Result(), (std::vector<uint32_t>{0x0A000001u, 0x0A000002u}));
    EXPECT_EQ(askedFor, "login.example");
}

TEST(HostLookupJob, ANameThatDoesNotResolveAnswersEmpty) {
    HostLookupJob job("nowhere.example", LookUpNothing);
    ASSERT_TRUE(WaitForResult(job));
    EXPECT_TRUE(job.Result()->empty());
}

TEST(HostLookupJob, AJobDroppedBeforeTheAnswerLetsTheWorkerFinishAlone) {
    mayAnswer = false;
    answered = false;
    { HostLookupJob job("slow.example", LookUpWhenLetGo); }
    mayAnswer = true;
    for (int turn = 0; turn < 5000 && !answered.load(); ++turn) {
        platform::SleepMs(1);
    }
    EXPECT_TRUE(answered.load()) << "the worker ran to its end with nobody left to read it";
}

} // namespace
