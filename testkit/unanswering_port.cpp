#include "testkit/unanswering_port.h"

#include "platform/clock.h"
#include "platform/socket_connect.h"

namespace testkit {

namespace {

// How long the one connection that fills the queue may take to be made on loopback.
constexpr int FillerWaitTurns = 2000;

} // namespace

UnansweringPort::UnansweringPort() {
    uint16_t port = 0;
    listener_ = platform::OpenOneWaitingListeningSocket(platform::LoopbackAddress, port);
    if (listener_ == platform::NoSocket) {
        return;
    }
    // One connection waiting unaccepted fills the queue; every later one goes unanswered.
    platform::SocketHandle filler = platform::NoSocket;
    platform::ConnectProgress progress = platform::StartTcpConnect(platform::LoopbackAddress, port, filler);
    for (int turn = 0; turn < FillerWaitTurns && progress == platform::ConnectProgress::Pending; ++turn) {
        platform::SleepMs(1);
        progress = platform::TestTcpConnect(filler);
    }
    if (progress != platform::ConnectProgress::Connected) {
        platform::CloseSocket(filler);
        return;
    }
    filler_ = filler;
    port_ = port;
}

UnansweringPort::~UnansweringPort() {
    platform::CloseSocket(filler_);
    platform::CloseSocket(listener_);
}

} // namespace testkit
