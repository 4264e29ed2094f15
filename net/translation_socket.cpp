/*
 * Passes single transfers to the platform layer and turns their status into a plain result,
 * keeping the error code aside.
 */
#include "net/translation_socket.h"

bool TranslationSocket::Send(const uint8_t* bytes, size_t count) {
    const platform::SocketTransfer sent = platform::SendOnSocket(handle_, bytes, count);
    if (sent.status != platform::SocketStatus::Done) {
        // Written only on failure; a later success leaves the old code, so it means something only
        // right after a failed call.
        lastError_ = sent.errorCode;
        return false;
    }
    return true;
}

size_t TranslationSocket::Receive() {
    // Each call fills the buffer from its start, over the bytes of the previous one.
    const platform::SocketTransfer received =
        platform::ReceiveOnSocket(handle_, buffer_.data(), buffer_.size());
    if (received.status != platform::SocketStatus::Done) {
        lastError_ = received.errorCode;
        return 0;
    }
    return received.count;
}
