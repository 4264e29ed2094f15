#pragma once

#include "core/stub_trace.h"
#include "net/network_state.h"

#include <gtest/gtest.h>

// Every test starts and ends with no connection, no session and the network flags cleared, and
// with no recorded stub call.
class NetworkFixture : public testing::Test {
  protected:
    void SetUp() override { ResetNetwork(); }
    void TearDown() override { ResetNetwork(); }

    static void ResetNetwork() {
        TheNetworkState().Reset();
        StubCalls().clear();
    }
};
