#include "net/ping_service.h"

#include <gtest/gtest.h>

namespace {

// The server lists these tests feed name addresses off this machine: the ping service that a list
// starts must never send them a datagram. Every list that closes waits for the service's worker to
// end, hundreds of times in the malformed-packet sweeps: at the normal priority that wait does not
// depend on how busy the machine is.
class LoopbackPing : public ::testing::Environment {
  public:
    void SetUp() override {
        DefaultPingSettings().loopbackOnly = true;
        DefaultPingSettings().lowPriority = false;
    }
};

const auto* const loopbackPing = ::testing::AddGlobalTestEnvironment(new LoopbackPing);

} // namespace
