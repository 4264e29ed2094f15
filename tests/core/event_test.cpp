/*
 * Exercises an event's subscribe, emit and unsubscribe calls, with emphasis on what happens when
 * the subscriber list changes while an emission is running. Handlers append to the fixture's
 * vector of strings, so one comparison at the end checks who was told, with which arguments and in
 * what order. Most events here are locals of their test; the last test instead reaches one through
 * the process-wide hook tables and checks that a reset empties it.
 */
#include "core/event.h"
#include "core/hook_tables.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Deriving gives this event a type of its own, which is what HookTable is keyed by below.
struct WordSaid : Event<const std::string&, int32_t> {};

WordSaid& TheWordSaid() {
    return HookTable<WordSaid>();
}

// The reset in TearDown matters as much as the one in SetUp: a handler left on the process-wide
// event holds a pointer to this fixture, which is destroyed after the test.
class EventTest : public ::testing::Test {
  protected:
    void SetUp() override { ResetProcessState(); }
    void TearDown() override { ResetProcessState(); }

    std::vector<std::string> heard;
};

TEST_F(EventTest, EverySubscriberHearsTheArgumentsInTheOrderItSubscribed) {
    Event<const std::string&, int32_t> said;
    said.Subscribe([this](const std::string& word, int32_t times) {
        heard.push_back("first " + word + std::to_string(times));
    });
    said.Subscribe([this](const std::string& word, int32_t times) {
        heard.push_back("second " + word + std::to_string(times));
    });
    said.Emit("hello", 2);
    said.Emit("bye", 1);
    EXPECT_EQ(heard,
              (std::vector<std::string>{"first hello2", "second hello2", "first bye1", "second bye1"}));
}

TEST_F(EventTest, EachSubscriptionIsItsOwnAndNeverZero) {
    Event<> happened;
    const auto first = happened.Subscribe([] {});
    const auto second = happened.Subscribe([] {});
    EXPECT_NE(first, 0u);
    EXPECT_NE(second, 0u);
    EXPECT_NE(first, second);
}

TEST_F(EventTest, AnUnsubscribedHandlerHearsNoMoreAndTheOthersStillDo) {
    Event<> happened;
    const auto first = happened.Subscribe([this] { heard.push_back("first"); });
    happened.Subscribe([this] { heard.push_back("second"); });
    happened.Unsubscribe(first);
    happened.Emit();
    EXPECT_EQ(heard, std::vector<std::string>{"second"});
}

TEST_F(EventTest, UnsubscribingAnUnknownSubscriptionLeavesEveryone) {
    Event<> happened;
    const auto only = happened.Subscribe([this] { heard.push_back("only"); });
    happened.Unsubscribe(only + 1);
    // Zero is never handed out as a subscription, so unsubscribing it must be as harmless as
    // unsubscribing a number nobody holds.
    happened.Unsubscribe(0);
    happened.Emit();
    EXPECT_EQ(heard, std::vector<std::string>{"only"});
}

TEST_F(EventTest, ASubscriberThatLeavesWhileToldIsNotToldAgainAndTheRestAreStillTold) {
    Event<> happened;
    // Declared before subscribing and captured by reference, because the handler needs the number
    // that Subscribe returns only after the handler has been stored.
    Event<>::Subscription leaver = 0;
    leaver = happened.Subscribe([&] {
        heard.push_back("leaver");
        // The handler removes itself while it is running. The one after it must not be skipped in
        // this same emission, as would happen if the list closed up under the loop.
        happened.Unsubscribe(leaver);
    });
    happened.Subscribe([this] { heard.push_back("stayer"); });
    happened.Emit();
    happened.Emit();
    EXPECT_EQ(heard, (std::vector<std::string>{"leaver", "stayer", "stayer"}));
}

TEST_F(EventTest, ASubscriberTakenOffByAnEarlierOneMissesThatEmissionToo) {
    Event<> happened;
    Event<>::Subscription later = 0;
    happened.Subscribe([&] {
        heard.push_back("earlier");
        happened.Unsubscribe(later);
    });
    // The first handler sees this value through its reference by the time Emit runs. Removal takes
    // effect at once, so "later" is not told even though the emission had already begun.
    later = happened.Subscribe([this] { heard.push_back("later"); });
    happened.Emit();
    EXPECT_EQ(heard, std::vector<std::string>{"earlier"});
}

TEST_F(EventTest, ASubscriberThatJoinsWhileOthersAreToldHearsFromTheNextEmission) {
    Event<int32_t> counted;
    bool joined = false;
    for (int32_t first = 0; first < 3; ++first) {
        // The loop index is captured by value since it is gone when the handlers run, while the
        // flag is shared by reference so that one late handler joins, not three.
        counted.Subscribe([&, first](int32_t round) {
            heard.push_back("early" + std::to_string(first) + "@" + std::to_string(round));
            if (!joined) {
                joined = true;
                // Runs inside the first handler of round 1 with two more still to be told. Adding
                // to the list here must neither disturb those two nor let the newcomer hear round
                // 1.
                counted.Subscribe([this](int32_t late) { heard.push_back("late@" + std::to_string(late)); });
            }
        });
    }
    counted.Emit(1);
    counted.Emit(2);
    EXPECT_EQ(heard, (std::vector<std::string>{"early0@1", "early1@1", "early2@1", "early0@2", "early1@2",
                                               "early2@2", "late@2"}));
}

TEST_F(EventTest, AnEmissionFromInsideAnotherTellsEveryoneOnceEach) {
    Event<int32_t> counted;
    counted.Subscribe([&](int32_t depth) {
        heard.push_back("outer@" + std::to_string(depth));
        if (depth == 0) {
            // Emit(0) records outer@0, then this nested call runs to its end with outer@1 and
            // inner@1, and only then does the first emission go on to inner@0. The depth check
            // stops the recursion.
            counted.Emit(1);
        }
    });
    counted.Subscribe([this](int32_t depth) { heard.push_back("inner@" + std::to_string(depth)); });
    counted.Emit(0);
    EXPECT_EQ(heard, (std::vector<std::string>{"outer@0", "outer@1", "inner@1", "inner@0"}));
}

TEST_F(EventTest, TheProcessStateResetDropsEverySubscriber) {
    TheWordSaid().Subscribe([this](const std::string& word, int32_t) { heard.push_back(word); });
    TheWordSaid().Emit("before", 1);
    ResetProcessState();
    TheWordSaid().Emit("after", 1);
    EXPECT_EQ(heard, std::vector<std::string>{"before"});
}

} // namespace
