#pragma once

#include <cstdint>

namespace testkit {

// Drives the tick source from a test. While one exists every timing computation reads its value;
// the previous tick source comes back when it goes.
class FakeClock {
  public:
    explicit FakeClock(uint32_t start = 1000);
    ~FakeClock();
    FakeClock(const FakeClock&) = delete;
    FakeClock& operator=(const FakeClock&) = delete;

    uint32_t Now() const;
    void Set(uint32_t now);
    void Advance(uint32_t milliseconds);

  private:
    uint32_t (*previous_)();
};

} // namespace testkit
