/*
 * Checks small services of the core: tick differences, tracking of live objects, memory release,
 * error reports and a cyclic list. Live objects register on construction and drop out on
 * destruction, which lets a bare address or a weak handle be tested later. The report tests read
 * their results from one shared report state.
 */
#include "core/cyclic_list.h"
#include "core/live_objects.h"
#include "core/memory.h"
#include "core/report.h"
#include "core/ticks.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace {

struct Tracked : LiveObject {
    int value = 7;
};

TEST(ElapsedTicks, IsTheDifferenceModuloTheCounterRange) {
    // The counter wrapped between the two readings: 5 - 0xFFFFFFFB modulo 2^32 is 5 + 5 = 10.
    EXPECT_EQ(ElapsedTicks(5, 0xFFFFFFFBu), 10u);
    EXPECT_EQ(ElapsedTicks(100, 40), 60u);
    EXPECT_EQ(ElapsedTicks(0, 0), 0u);
}

TEST(LiveObjects, ADestroyedObjectIsNotValidEvenBeforeItsMemoryIsReused) {
    // Local storage with placement new keeps the memory readable after the destructor, so the
    // check below touches no released block.
    alignas(Tracked) unsigned char storage[sizeof(Tracked)];
    auto* object = new (storage) Tracked;
    EXPECT_TRUE(IsValidObject(object));
    object->~Tracked();
    EXPECT_FALSE(IsValidObject(static_cast<const void*>(storage)));
}

TEST(LiveObjects, NullAndTheFreedPatternAreNeverValid) {
    EXPECT_FALSE(IsValidObject(nullptr));
    EXPECT_FALSE(IsValidObject(reinterpret_cast<const void*>(FreedMemoryPattern)));
}

TEST(LiveObjects, AWeakHandleFailsWhenAnotherObjectTakesTheSameAddress) {
    alignas(Tracked) unsigned char storage[sizeof(Tracked)];
    auto* first = new (storage) Tracked;
    Weak<Tracked> handle = first;
    EXPECT_EQ(handle.Get(), first);
    first->~Tracked();
    // Building in the same storage forces the address to be reused. The address alone is valid
    // again, so the handle must tell the two objects apart by something else.
    auto* second = new (storage) Tracked;
    EXPECT_TRUE(IsValidObject(second));
    EXPECT_EQ(handle.Get(), nullptr) << "a stale handle must not see the new object";
    second->~Tracked();
}

TEST(LiveObjects, ACopyIsRegisteredOnItsOwn) {
    auto original = std::make_unique<Tracked>();
    auto copy = std::make_unique<Tracked>(*original);
    // The copy must have its own registration; one shared with the original would end here.
    original.reset();
    EXPECT_TRUE(IsValidObject(copy.get()));
    EXPECT_EQ(copy->LiveTag(), ObjectTag);
}

TEST(Memory, FreeIgnoresNullAndTheFreedPattern) {
    MemFree(nullptr);
    MemFree(reinterpret_cast<void*>(FreedMemoryPattern));
    void* block = MemAlloc(16);
    ASSERT_NE(block, nullptr);
    EXPECT_TRUE(IsLivePointer(block));
    MemFree(block);
}

TEST(Report, AnErrorKeeps2047CharactersAndShowsNothing) {
    // The text is longer than the report keeps, so it is cut to 2047 characters.
    const std::string longText(3000, 'x');
    ReportError("%s", longText.c_str());
    EXPECT_EQ(std::string(TheReportState().text).size(), 2047u);
    EXPECT_EQ(TheReportState().level, 0x1F);
}

TEST(Report, AReportAfterTheStopMarksARestart) {
    StartReport();
    StopReport();
    ReportMessage("late %d", 1);
    EXPECT_TRUE(TheReportState().restarted);
    EXPECT_STREQ(TheReportState().text, "late 1");
}

// The standard error of a fatal exit: the words once, after one "fatal: ".
class ShowsFatalTextOnce : public testing::MatcherInterface<const std::string&> {
  public:
    bool MatchAndExplain(const std::string& output, testing::MatchResultListener*) const override {
        const size_t first = output.find("fatal");
        // The first "fatal" must begin the expected words, and no second one may follow it.
        return output.find("fatal: broken table") == first &&
               output.find("fatal", first + 1) == std::string::npos;
    }
    void DescribeTo(std::ostream* out) const override { *out << "holds \"fatal: broken table\" once"; }
};

TEST(ReportDeathTest, FatalShowsItsTextOnceAndEndsWithAnErrorCode) {
    // The exit happens in a child process, so the test program goes on. The matcher object takes
    // ownership of the raw pointer.
    EXPECT_EXIT(ReportFatal("broken %s", "table"), testing::ExitedWithCode(1),
                testing::Matcher<const std::string&>(new ShowsFatalTextOnce));
}

TEST(CyclicList, NextCyclesThroughTheEntries) {
    int a = 0, b = 1, c = 2;
    CyclicList list;
    list.Reset();
    list.Push(&a);
    list.Push(&b);
    list.Push(&c);
    // The first entry pushed is the current one, and Next moves before it answers, so its first
    // result is the second entry.
    EXPECT_EQ(list.Current(), &a);
    EXPECT_EQ(list.Next(), &b);
    EXPECT_EQ(list.Next(), &c);
    EXPECT_EQ(list.Next(), &a);
    EXPECT_EQ(list.Next(), &b);
}

TEST(CyclicList, IgnoresEntriesBeyond32) {
    CyclicList list;
    int values[40] = {};
    // Of the 40 pushes, the last eight leave the count at 32.
    for (int& value : values) {
        list.Push(&value);
    }
    EXPECT_EQ(list.count, 32);
}

} // namespace
