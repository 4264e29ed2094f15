#include "core/busy_lock.h"
#include "display/cursor.h"
#include "display/cursor_state.h"

#include "display/display_backend.h"
#include "platform/display.h"
#include "settings/option_values.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

constexpr auto TimerPeriod = std::chrono::milliseconds(25);
constexpr auto BusyRetry = std::chrono::milliseconds(1);

// Window and drawing calls belong to the main thread, so the timer only posts a wake-up there;
// one wake-up is outstanding at most.
struct CursorTimer {
    std::thread thread;
    std::mutex mutex;
    std::condition_variable stopRequested;
    bool stopping = false;
    // Set by the main thread when a wake-up found the pointer where it was; guarded by mutex.
    bool resting = false;
    std::atomic<bool> wakePending{false};
    ~CursorTimer();
};

// What the timer thread uses is made before the timer, so it outlives it at exit.
CursorTimer& Timer() {
    BusyLock();
    platform::TheDisplay();
    static CursorTimer timer;
    return timer;
}

// Set while the audio code or a timer tick runs; guarded by BusyLock.
bool BusyFlag = false;

void TimerTick() {
    {
        std::lock_guard lock(BusyLock());
        if (BusyFlag) {
            return;
        }
        BusyFlag = true;
    }
    if (!Timer().wakePending.exchange(true)) {
        platform::TheDisplay().PostEvent({.kind = platform::EventKind::Wake});
    }
    std::lock_guard lock(BusyLock());
    BusyFlag = false;
}

void RunTimer() {
    CursorTimer& timer = Timer();
    auto next = std::chrono::steady_clock::now() + TimerPeriod;
    std::unique_lock lock(timer.mutex);
    while (!timer.stopRequested.wait_until(lock, next, [&timer] { return timer.stopping; })) {
        if (timer.resting) {
            timer.stopRequested.wait(lock, [&timer] { return timer.stopping || !timer.resting; });
            next = std::chrono::steady_clock::now() + TimerPeriod;
            continue;
        }
        lock.unlock();
        TimerTick();
        lock.lock();
        next += TimerPeriod;
    }
}

} // namespace

// A process that ends without the exit handlers still stops the thread before it goes.
CursorTimer::~CursorTimer() {
    if (thread.joinable()) {
        {
            std::lock_guard lock(mutex);
            stopping = true;
        }
        stopRequested.notify_all();
        thread.join();
    }
}

void StartCursorTimer() {
    CursorTimer& timer = Timer();
    if (timer.thread.joinable() || !TheOptionValues().mouseThread) {
        return;
    }
    timer.stopping = false;
    timer.resting = false;
    timer.wakePending = false;
    timer.thread = std::thread(RunTimer);
}

void StopCursorTimer() {
    CursorTimer& timer = Timer();
    if (!timer.thread.joinable()) {
        return;
    }
    {
        std::lock_guard lock(timer.mutex);
        timer.stopping = true;
    }
    timer.stopRequested.notify_all();
    timer.thread.join();
}

void OnCursorTimerWake() {
    CursorTimer& timer = Timer();
    timer.wakePending = false;
    const CursorState& state = TheCursorState();
    bool moved = false;
    if (state.visible) {
        const platform::Point pointer = platform::TheDisplay().PointerPosition();
        int32_t x = 0, y = 0;
        GetCursorPointerPosition(x, y);
        UpdateCursorShape();
        if (pointer.x != x || pointer.y != y || state.redrawPending) {
            MoveCursorImage(pointer.x, pointer.y);
            DrawCursorDirect(true);
            moved = true;
        }
    }
    if (!moved) {
        std::lock_guard lock(timer.mutex);
        timer.resting = true;
    }
}

void ResumeCursorTimer() {
    CursorTimer& timer = Timer();
    {
        std::lock_guard lock(timer.mutex);
        if (!timer.resting) {
            return;
        }
        timer.resting = false;
    }
    timer.stopRequested.notify_all();
}

bool IsCursorTimerResting() {
    CursorTimer& timer = Timer();
    std::lock_guard lock(timer.mutex);
    return timer.resting;
}

void LockDisplayBusy() {
    for (;;) {
        {
            std::lock_guard lock(BusyLock());
            if (!BusyFlag) {
                BusyFlag = true;
                return;
            }
        }
        std::this_thread::sleep_for(BusyRetry);
    }
}

void UnlockDisplayBusy() {
    std::lock_guard lock(BusyLock());
    BusyFlag = false;
}
