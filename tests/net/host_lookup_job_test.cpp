/*
 * Checks that a host look-up runs on a worker, that its result can be asked for without waiting,
 * and that the number of workers stays bounded. The resolver functions passed to the job spin on
 * an atomic flag, so a test decides when an answer comes. A test that closes such a gate must open
 * it again, or the worker never ends.
 */
#include "net/host_lookup_job.h"

#include "platform/clock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

namespace {

std::atomic<bool> mayAnswer{false};
std::atomic<bool> answered{false};
// Written by the worker without a lock, so it is read only once the job has given its result.
std::string askedFor;

std::vector<uint32_t> LookUpWhenLetGo(const std::string& hostName) {
    askedFor = hostName;
    while (!mayAnswer.load()) {
        platform::SleepMs(1);
    }
    // Set after the gate opens, so it shows that the worker got past the wait even when no job is
    // left to ask.
    answered = true;
    return {0x0A000001u, 0x0A000002u};
}

std::vector<uint32_t> LookUpNothing(const std::string&) {
    return {};
}

// Waits for the worker; false when it has not answered after many turns.
template <class Job> bool WaitForResult(const Job& job) {
    // At least 1 ms a turn gives the worker some 5 seconds; a result ends the wait early.
    for (int turn = 0; turn < 5000 && !job.Result(); ++turn) {
        platform::SleepMs(1);
    }
    return job.Result().has_value();
}

TEST(HostLookupJob, NoAnswerWhileTheResolverWorksThenItsAddresses) {
    mayAnswer = false;
    HostLookupJob job("login.example", LookUpWhenLetGo);
    for (int look = 0; look < 10; ++look) {
        // The gate is still closed, so an answer here could not have come from the resolver.
        EXPECT_FALSE(job.Result()) << "asking never waits for the resolver";
    }
    mayAnswer = true;
    ASSERT_TRUE(WaitForResult(job));
    EXPECT_EQ(*job.Result(), (std::vector<uint32_t>{0x0A000001u, 0x0A000002u}));
    EXPECT_EQ(askedFor, "login.example");
}

TEST(HostLookupJob, ANameThatDoesNotResolveAnswersEmpty) {
    HostLookupJob job("nowhere.example", LookUpNothing);
    // An empty list is still a result: has_value tells "finished" from "still working", and the
    // list tells whether the name resolved.
    ASSERT_TRUE(WaitForResult(job));
    EXPECT_TRUE(job.Result()->empty());
}

TEST(HostLookupJob, AJobDroppedBeforeTheAnswerLetsTheWorkerFinishAlone) {
    mayAnswer = false;
    answered = false;
    { HostLookupJob job("slow.example", LookUpWhenLetGo); }
    // The job is gone by now while its worker still waits at the gate.
    mayAnswer = true;
    for (int turn = 0; turn < 5000 && !answered.load(); ++turn) {
        platform::SleepMs(1);
    }
    EXPECT_TRUE(answered.load()) << "the worker ran to its end with nobody left to read it";
}

std::atomic<bool> blockedMayAnswer{false};
std::atomic<int> blockedCalls{0};

std::vector<uint32_t> LookUpBlocked(const std::string&) {
    // Counted before the wait, so a call that still hangs is counted too.
    ++blockedCalls;
    while (!blockedMayAnswer.load()) {
        platform::SleepMs(1);
    }
    return {0x0A000009u};
}

bool WaitForNoRunningLookups() {
    // The count covers the whole process, so workers left by earlier tests must end before a test
    // compares exact numbers.
    for (int turn = 0; turn < 5000 && HostLookupJob::RunningLookups() != 0; ++turn) {
        platform::SleepMs(1);
    }
    return HostLookupJob::RunningLookups() == 0;
}

TEST(HostLookupJob, CancelledAttemptsAtOneNameShareOneThread) {
    ASSERT_TRUE(WaitForNoRunningLookups());
    blockedMayAnswer = false;
    blockedCalls = 0;
    for (int attempt = 0; attempt < 200; ++attempt) {
        // Destroyed at once, while its look-up is still blocked. The next attempt at the same name
        // joins that look-up instead of starting another.
        HostLookupJob abandoned("never.example", LookUpBlocked);
    }
    HostLookupJob kept("never.example", LookUpBlocked);
    EXPECT_EQ(HostLookupJob::RunningLookups(), 1u);
    blockedMayAnswer = true;
    ASSERT_TRUE(WaitForResult(kept));
    EXPECT_EQ(*kept.Result(), std::vector<uint32_t>{0x0A000009u});
    // 200 abandoned jobs and the kept one come to a single call.
    EXPECT_EQ(blockedCalls.load(), 1) << "one resolver call served every attempt";
    EXPECT_TRUE(WaitForNoRunningLookups());
}

TEST(HostLookupJob, ANameBeyondTheBoundFailsAtOnceAndTheNextWorksAfterwards) {
    ASSERT_TRUE(WaitForNoRunningLookups());
    blockedMayAnswer = false;
    std::vector<std::unique_ptr<HostLookupJob>> hanging;
    for (size_t name = 0; name < HostLookupJob::MostLookupsAtOnce; ++name) {
        // The names differ, hang0.example, hang1.example and so on, so no look-up is shared and
        // each takes a place of its own.
        hanging.push_back(
            std::make_unique<HostLookupJob>("hang" + std::to_string(name) + ".example", LookUpBlocked));
    }
    HostLookupJob refused("one-more.example", LookUpBlocked);
    ASSERT_TRUE(refused.Result().has_value()) << "a look-up past the bound answers at once";
    // The refusal looks like a name that did not resolve, and the running count does not rise
    // above the bound.
    EXPECT_TRUE(refused.Result()->empty());
    EXPECT_EQ(HostLookupJob::RunningLookups(), HostLookupJob::MostLookupsAtOnce);

    blockedMayAnswer = true;
    // The places must be free again before the name that was refused is asked for once more.
    ASSERT_TRUE(WaitForNoRunningLookups());
    HostLookupJob later("one-more.example", LookUpNothing);
    ASSERT_TRUE(WaitForResult(later));
    EXPECT_TRUE(later.Result()->empty());
    EXPECT_TRUE(WaitForNoRunningLookups());
}

} // namespace
