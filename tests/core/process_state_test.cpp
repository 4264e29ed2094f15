/*
 * Checks how process-wide objects and hook tables are reset. Context objects are reset in the
 * reverse of the order in which they were first asked for, through their own Reset() or by being
 * made afresh, and the hook tables are emptied afterwards. A shared list of names records the
 * order in which the Reset() calls ran.
 */
#include "core/hook_tables.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A plain static and not a context object, so that the reset under test does not wipe its own
// record.
std::vector<std::string>& ResetOrder() {
    static std::vector<std::string> order;
    return order;
}

struct DeletionHooks {
    void (*objectDeleted)() = nullptr;
};

DeletionHooks& TheDeletionHooks() {
    return HookTable<DeletionHooks>();
}

// An object whose own Reset() says whether the deletion hook was still there when it ran.
struct FirstObject {
    int value = 0;
    bool hookSeenAtReset = false;
    void Reset() {
        ResetOrder().push_back("first");
        hookSeenAtReset = TheDeletionHooks().objectDeleted != nullptr;
        value = 0;
    }
};

struct SecondObject {
    void Reset() {
        ResetOrder().push_back("second");
        count = 0;
    }
    int count = 0;
};

// No Reset() of its own: it is made afresh.
struct PlainObject {
    int number = 7;
    std::vector<int> list;
};

} // namespace

TEST(ProcessState, OneCallResetsEveryObjectNewestFirstAndThenEmptiesTheHookTables) {
    // Once the objects exist, a reset in any other test also adds names here.
    ResetOrder().clear();
    // These first calls fix the order: first is made before second, so second is reset before it.
    FirstObject& first = ContextObject<FirstObject>();
    SecondObject& second = ContextObject<SecondObject>();
    PlainObject& plain = ContextObject<PlainObject>();
    first.value = 3;
    second.count = 4;
    plain.number = 9;
    plain.list = {1, 2};
    TheDeletionHooks().objectDeleted = [] {};

    ResetProcessState();

    EXPECT_EQ(first.value, 0);
    EXPECT_EQ(second.count, 0);
    // Read through the reference taken before the reset, so the object has to be remade at the
    // same address.
    EXPECT_EQ(plain.number, 7);
    EXPECT_TRUE(plain.list.empty());
    EXPECT_EQ(ResetOrder(), (std::vector<std::string>{"second", "first"}));
    EXPECT_TRUE(first.hookSeenAtReset) << "the hooks are emptied after the objects reset";
    EXPECT_EQ(TheDeletionHooks().objectDeleted, nullptr);
    EXPECT_EQ(&ContextObject<FirstObject>(), &first) << "the same object, reset in place";
}

TEST(ProcessState, HookTablesAloneLeaveTheContextObjects) {
    PlainObject& plain = ContextObject<PlainObject>();
    plain.number = 11;
    TheDeletionHooks().objectDeleted = [] {};

    ResetHookTables();

    EXPECT_EQ(TheDeletionHooks().objectDeleted, nullptr);
    EXPECT_EQ(plain.number, 11);
    // Puts the number back, as the table reset above left it at 11.
    ResetProcessState();
}
