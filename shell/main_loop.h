#pragma once

#include "platform/events.h"

#include <cstdint>
#include <optional>

// The one loop of the main thread: window events, the connection pump, and the fixed game step.
class MainLoop {
  public:
    explicit MainLoop(uint32_t startTick);

    // One pass; false once the quit event has been seen.
    bool RunPass();
    // Passes until the quit event.
    void Run();

    // Between passes the loop waits for input until the next step is due; a driver that moves the
    // clock itself turns the wait off.
    void SetIdleWait(bool enabled) { idleWait_ = enabled; }
    uint32_t LastStep() const { return lastStep_; }

  private:
    bool DispatchEvents();
    void TakeEndRequest();
    void DispatchOne(const platform::Event& event);
    void RefreshPlayerSerial();
    void WaitForInput();

    uint32_t lastStep_;
    int32_t refreshCountdown_ = 100;
    bool idleWait_ = true;
    bool quitSeen_ = false;
    bool endRequestTaken_ = false;
    std::optional<platform::Event> pendingEvent_;
};
