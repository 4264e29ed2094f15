/*
 * Checks calls made through a table of function pointers, where a hook may be left empty. A test
 * fills entries of the shared table with lambdas, then calls them by member pointer; the member
 * pointer's class tells the call which table to look in. An empty hook yields a zero value or the
 * caller's fallback. The tables outlive a test, so they are reset on both sides of it.
 */
#include "core/call_hook.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

struct SamplePosition {
    int x = 0;
    int y = 0;
};

// One entry for each shape of call the tests need: no result, number, flag, pointer, struct,
// reference parameter, move-only parameter and class result.
struct SampleHooks {
    void (*recordNumber)(int number) = nullptr;
    int (*sum)(int left, int right) = nullptr;
    bool (*isOpen)() = nullptr;
    const char* (*name)() = nullptr;
    SamplePosition (*position)() = nullptr;
    int (*distance)(const SamplePosition& to) = nullptr;
    int (*moveToFront)(std::unique_ptr<int> item) = nullptr;
    std::string (*joined)(const std::string& head, const char* tail) = nullptr;
};

// The hooks are plain function pointers, so their lambdas cannot capture anything. A static gives
// the recording hook somewhere to write.
int& RecordedNumber() {
    static int number = 0;
    return number;
}

class CallHookTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetHookTables();
        RecordedNumber() = 0;
    }
    void TearDown() override { ResetHookTables(); }
    SampleHooks& Hooks() { return HookTable<SampleHooks>(); }
};

TEST_F(CallHookTest, AFilledHookIsCalledWithTheArguments) {
    Hooks().recordNumber = [](int number) { RecordedNumber() = number; };
    Hooks().sum = [](int left, int right) { return left + right; };
    Hooks().joined = [](const std::string& head, const char* tail) { return head + tail; };

    CallHook(&SampleHooks::recordNumber, 7);

    EXPECT_EQ(RecordedNumber(), 7);
    EXPECT_EQ(CallHook(&SampleHooks::sum, 2, 3), 5);
    EXPECT_EQ(CallHook(&SampleHooks::joined, std::string("left"), "right"), "leftright");
}

TEST_F(CallHookTest, AnEmptyHookDoesNothingAndAnswersTheZeroOfItsResult) {
    CallHook(&SampleHooks::recordNumber, 7);

    EXPECT_EQ(RecordedNumber(), 0);
    EXPECT_EQ(CallHook(&SampleHooks::sum, 2, 3), 0);
    EXPECT_FALSE(CallHook(&SampleHooks::isOpen));
    EXPECT_EQ(CallHook(&SampleHooks::name), nullptr);
    // A struct result is value-initialized, so both coordinates are 0 instead of indeterminate.
    SamplePosition position = CallHook(&SampleHooks::position);
    EXPECT_EQ(position.x, 0);
    EXPECT_EQ(position.y, 0);
    EXPECT_EQ(CallHook(&SampleHooks::joined, std::string("left"), "right"), "");
}

TEST_F(CallHookTest, AnEmptyHookAnswersTheFallbackItIsGiven) {
    EXPECT_EQ(CallHookOr(-1, &SampleHooks::sum, 2, 3), -1);
    // Without the fallback this hook would answer null, which a caller could not read as text.
    EXPECT_STREQ(CallHookOr("", &SampleHooks::name), "");
}

TEST_F(CallHookTest, AFilledHookIsCalledInsteadOfTheFallback) {
    Hooks().sum = [](int left, int right) { return left * right; };
    Hooks().isOpen = [] { return true; };

    EXPECT_EQ(CallHookOr(-1, &SampleHooks::sum, 4, 5), 20);
    EXPECT_TRUE(CallHookOr(false, &SampleHooks::isOpen));
}

TEST_F(CallHookTest, ArgumentsArePassedAsToThePlainHook) {
    Hooks().distance = [](const SamplePosition& to) { return to.x + to.y; };
    Hooks().moveToFront = [](std::unique_ptr<int> item) { return *item; };
    Hooks().sum = [](int left, int right) { return left + right; };

    // A braced list has no type to deduce, so the parameter type has to come from the hook's own
    // signature.
    EXPECT_EQ(CallHook(&SampleHooks::distance, {.x = 3, .y = 4}), 7) << "a braced list";
    EXPECT_EQ(CallHook(&SampleHooks::moveToFront, std::make_unique<int>(9)), 9) << "a value that only moves";
    const short small = 2;
    // The short and the char both convert to int: 2 + 97 = 99.
    EXPECT_EQ(CallHook(&SampleHooks::sum, small, 'a'), 99) << "values that convert";
}

TEST_F(CallHookTest, TheHookIsReadFromTheTableEachCall) {
    EXPECT_EQ(CallHook(&SampleHooks::sum, 1, 1), 0);
    Hooks().sum = [](int left, int right) { return left - right; };
    EXPECT_EQ(CallHook(&SampleHooks::sum, 5, 2), 3);
    // The reset empties the entry again, so the same call that gave 3 now gives 0; a pointer kept
    // from the earlier call would show here.
    ResetHookTables();
    EXPECT_EQ(CallHook(&SampleHooks::sum, 5, 2), 0);
}

} // namespace
