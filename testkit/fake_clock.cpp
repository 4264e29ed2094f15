/*
 * Points TickSource at a function that reads one file-wide value, which all FakeClock objects
 * share.
 */
#include "testkit/fake_clock.h"

#include "core/ticks.h"

namespace testkit {

namespace {

uint32_t fakeNow = 0;

uint32_t ReadFakeNow() {
    return fakeNow;
}

} // namespace

// The old source is saved before the body replaces it, so the destructor can restore it.
FakeClock::FakeClock(uint32_t start) : previous_(TickSource) {
    fakeNow = start;
    TickSource = ReadFakeNow;
}

FakeClock::~FakeClock() {
    TickSource = previous_;
}

uint32_t FakeClock::Now() const {
    return fakeNow;
}

void FakeClock::Set(uint32_t now) {
    fakeNow = now;
}

void FakeClock::Advance(uint32_t milliseconds) {
    fakeNow += milliseconds;
}

} // namespace testkit
