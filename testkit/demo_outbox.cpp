/*
 * Keeps queued bytes in one vector with a sent count, so a partial send moves a number, not the
 * data.
 */
#include "testkit/demo_outbox.h"

namespace testkit {

bool DemoOutbox::Add(std::span<const uint8_t> bytes) {
    // Owed() never exceeds cap_, as only this check lets bytes in, so the subtraction cannot wrap.
    if (bytes.size() > cap_ - Owed()) {
        return false;
    }
    if (sent_ > bytes_.size() / 2) {
        bytes_.erase(bytes_.begin(), bytes_.begin() + static_cast<std::ptrdiff_t>(sent_));
        sent_ = 0;
    }
    bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
    return true;
}

bool DemoOutbox::Flush(platform::SocketHandle handle) {
    while (!Empty()) {
        const platform::SocketTransfer result = platform::SendOnSocket(handle, bytes_.data() + sent_, Owed());
        if (result.status == platform::SocketStatus::Failed) {
            return false;
        }
        // The rest stays queued for a later Flush; looping on a count of 0 might never end.
        if (result.status == platform::SocketStatus::WouldBlock || result.count == 0) {
            return true;
        }
        sent_ += result.count;
    }
    bytes_.clear();
    sent_ = 0;
    return true;
}

} // namespace testkit
