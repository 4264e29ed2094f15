#include "net/ping_service.h"

#include <gtest/gtest.h>

namespace {

// The server lists these tests feed name addresses off this machine: the ping service that a list
// starts must never send them a datagram.
class LoopbackPing : public ::testing::Environment {
  public:
    void SetUp() override { DefaultPingSettings().loopbackOnly = true; }
};

const auto* const loopbackPing = ::testing::AddGlobalTestEnvironment(new LoopbackPing);

} // namespace
