#include "platform/thread_priority.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace platform {

void LowerCurrentThreadPriority() {
    // On Linux a thread's nice value is its own: the thread id names it to setpriority.
    constexpr int LowestNice = 19;
    const auto thread = static_cast<id_t>(syscall(SYS_gettid));
    setpriority(PRIO_PROCESS, thread, LowestNice);
}

} // namespace platform
