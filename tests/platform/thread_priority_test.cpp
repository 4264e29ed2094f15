/*
 * Lowers the priority of a worker thread and checks that its nice value becomes 19 while the main
 * thread keeps its own.
 */
#include "platform/thread_priority.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>

namespace {

int NiceOfThisThread() {
    // Linux keeps a nice value per thread, and PRIO_PROCESS accepts a thread id, so this asks
    // about the caller alone.
    return getpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)));
}

TEST(ThreadPriority, LowersOnlyTheCallingThread) {
    const int mainNice = NiceOfThisThread();
    int workerNice = 0;
    std::thread worker([&] {
        platform::LowerCurrentThreadPriority();
        workerNice = NiceOfThisThread();
    });
    worker.join();
    EXPECT_EQ(workerNice, 19);
    EXPECT_EQ(NiceOfThisThread(), mainNice);
}

} // namespace
