/*
 * Keeps one non-blocking connection going from repeated calls of Poll, which never waits. A turn
 * without a socket asks for a new connection; a turn with one finishes the connect, receives,
 * sends and hands complete lines to the onLine hook. Failures go through Drop, which closes the
 * socket and asks Reconnect for another, limited by a time kept in the shared messenger state.
 * QueueLine only stores bytes, so lines may be queued before there is a connection.
 */
#include "messenger/messenger_connection.h"

#include "messenger/messenger_lines.h"
#include "messenger/messenger_state.h"
#include "platform/socket_connect.h"

#include <utility>

CGMSSock::CGMSSock(MessengerEndpoint endpoint, MessengerConnectionHooks hooks)
    : endpoint_(endpoint), hooks_(std::move(hooks)) {}

CGMSSock::~CGMSSock() {
    Close();
}

void CGMSSock::Close() {
    platform::CloseSocket(handle_);
    handle_ = platform::NoSocket;
    connecting_ = false;
    // What was half received belonged to the old stream; what was queued is sent on the new one.
    receive_.Clear();
}

void CGMSSock::Attach(platform::SocketHandle handle) {
    // Closing first releases the earlier socket and clears connecting_, so the new one counts as
    // connected at once.
    Close();
    handle_ = handle;
    platform::SetSocketBlocking(handle_, false);
}

void CGMSSock::Drop() {
    Close();
    Reconnect();
}

void CGMSSock::Poll() {
    if (handle_ == platform::NoSocket) {
        // An unset tearingDown hook counts as not shutting down.
        if (!hooks_.tearingDown || !hooks_.tearingDown()) {
            Reconnect();
        }
        return;
    }
    if (connecting_) {
        switch (platform::TestTcpConnect(handle_)) {
        case platform::ConnectProgress::Pending:
            return;
        case platform::ConnectProgress::Failed:
            Drop();
            return;
        case platform::ConnectProgress::Connected:
            // A finished connect goes on into the same turn's receiving and sending.
            connecting_ = false;
            break;
        }
    }
    // Writability is asked for only while bytes wait, as an idle connection would otherwise report
    // it at nearly every turn.
    const platform::SocketReadiness ready = platform::TestSocket(handle_, !send_.empty());
    if (ready.failed) {
        return;
    }
    // When there is also something to read, the receive below goes first and finds the failure
    // itself.
    if (ready.exceptional && !ready.readable) {
        Drop();
        return;
    }
    if (ready.readable) {
        std::span<uint8_t> space = receive_.FreeSpace();
        // With a full buffer the receive is skipped, because one of zero bytes would look like the
        // service closing its end. SplitLines below then makes room.
        if (!space.empty()) {
            const platform::SocketTransfer got =
                platform::ReceiveOnSocket(handle_, space.data(), space.size());
            if (got.status == platform::SocketStatus::Failed ||
                (got.status == platform::SocketStatus::Done && got.count == 0)) {
                // A receive of nothing is the service closing its end.
                Drop();
                return;
            }
            if (got.status == platform::SocketStatus::Done) {
                receive_.Commit(got.count);
            }
        }
    }
    if (ready.writable) {
        FlushSend();
    }
    if (receive_.Held() > 0) {
        SplitLines();
    }
}

// False does not prove that the queue is empty: it is also the answer without a socket and after a
// failed send, when the bytes are still queued.
bool CGMSSock::FlushSend() {
    if (handle_ == platform::NoSocket) {
        if (!hooks_.tearingDown || !hooks_.tearingDown()) {
            Reconnect();
        }
        return false;
    }
    if (send_.empty() || connecting_) {
        return !send_.empty();
    }
    const platform::SocketTransfer sent = platform::SendOnSocket(handle_, send_.data(), send_.size());
    if (sent.status == platform::SocketStatus::Failed) {
        Drop();
        return false;
    }
    // "Would block" moved nothing; the bytes wait for the next writable turn.
    if (sent.status == platform::SocketStatus::Done) {
        // A send may take only a part: of 100 bytes with 40 taken, the last 60 stay at the front
        // for the next turn.
        send_.erase(send_.begin(), send_.begin() + static_cast<std::ptrdiff_t>(sent.count));
    }
    return !send_.empty();
}

void CGMSSock::SplitLines() {
    receive_.SplitLines([this](std::span<const uint8_t> line) {
        if (hooks_.onLine) {
            hooks_.onLine(line);
        }
    });
}

bool CGMSSock::QueueLine(std::u16string_view line) {
    std::vector<uint8_t> bytes = EncodeGmsLine(line);
    // send_ never exceeds SendCapacity because of this very test, so the subtraction cannot wrap.
    // With 65000 bytes queued 536 are free, and a line of 600 is refused whole.
    if (bytes.size() > SendCapacity - send_.size()) {
        return false;
    }
    // Room for a whole queue comes with the first line: the connection is made anew at every
    // logout, and one that never sends (no service set, none reachable) needs none of it.
    if (send_.capacity() < SendCapacity) {
        send_.reserve(SendCapacity);
    }
    send_.insert(send_.end(), bytes.begin(), bytes.end());
    return true;
}

void CGMSSock::Reconnect() {
    MessengerState& state = Messenger();
    // The list counts as unavailable from here on, even if no attempt follows.
    state.MessengerListState = MessengerNotAvailable;
    if (state.MessengerId < 0 || !hooks_.mayConnect || !hooks_.mayConnect()) {
        return;
    }
    const int64_t now = hooks_.nowSeconds ? hooks_.nowSeconds() : 0;
    // More than 60 seconds must have passed: after an attempt at 100, one at 160 is refused and
    // one at 161 is made. The first attempt has no earlier time and passes.
    if (state.LastReconnectTime && now - *state.LastReconnectTime <= ReconnectIntervalSeconds) {
        return;
    }
    // Noted before connecting, so a failed attempt also starts the waiting time.
    state.LastReconnectTime = now;
    Connect();
}

// Has no rate limit of its own; that lies in Reconnect. The endpoint hook is asked each time, so a
// changed address takes effect at the next connect.
bool CGMSSock::Connect() {
    Close();
    if (hooks_.endpoint) {
        const std::optional<MessengerEndpoint> endpoint = hooks_.endpoint();
        if (!endpoint) {
            return false;
        }
        endpoint_ = *endpoint;
    }
    platform::SocketHandle handle = platform::NoSocket;
    const platform::ConnectProgress progress =
        platform::StartTcpConnect(endpoint_.address, endpoint_.port, handle);
    if (progress == platform::ConnectProgress::Failed) {
        return false;
    }
    handle_ = handle;
    // A connect that completes at once skips the pending state, and the next Poll goes straight to
    // the transfer.
    connecting_ = progress == platform::ConnectProgress::Pending;
    return true;
}
