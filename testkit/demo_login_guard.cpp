/*
 * Login bookkeeping in two ordered maps, driven wholly by the time the caller passes in. Relay
 * entries are purged by age on every add and take, while failure entries leave only when a
 * password matches or room is needed. MayTryPassword records nothing, so a pause has effect only
 * if the caller asks it before checking a password and then reports the outcome.
 */
#include "testkit/demo_login_guard.h"

#include <algorithm>

namespace testkit {

void DemoLoginGuard::DropExpiredRelays(Clock::time_point now) {
    // A key aged exactly RelayLifetime is already gone.
    std::erase_if(relays_, [now](const auto& entry) { return now - entry.second.issued >= RelayLifetime; });
}

void DemoLoginGuard::AddRelay(uint32_t key, const std::string& account, Clock::time_point now) {
    DropExpiredRelays(now);
    while (relays_.size() >= MaxRelayKeys) {
        // The map is ordered by key, not by age, so the oldest entry has to be searched for.
        const auto oldest =
            std::min_element(relays_.begin(), relays_.end(),
                             [](const auto& a, const auto& b) { return a.second.issued < b.second.issued; });
        relays_.erase(oldest);
    }
    relays_[key] = {account, now};
}

bool DemoLoginGuard::TakeRelay(uint32_t key, const std::string& account, Clock::time_point now) {
    DropExpiredRelays(now);
    const auto relay = relays_.find(key);
    // A wrong account leaves the key in place, so its rightful owner can still use it.
    if (relay == relays_.end() || relay->second.account != account) {
        return false;
    }
    relays_.erase(relay);
    return true;
}

bool DemoLoginGuard::MayTryPassword(uint32_t address, const std::string& account,
                                    Clock::time_point now) const {
    const auto failures = failures_.find({address, account});
    // Through the free failures waitUntil keeps its default, the clock's epoch, so no pause
    // applies.
    return failures == failures_.end() || now >= failures->second.waitUntil;
}

void DemoLoginGuard::PasswordFailed(uint32_t address, const std::string& account, Clock::time_point now) {
    Guesser guesser{address, account};
    // Only a new pair needs room; a known one must not push another out.
    if (!failures_.contains(guesser)) {
        // Those whose pause has run out longest ago go first; a pause still running is kept if it can be.
        while (failures_.size() >= MaxTrackedGuessers) {
            failures_.erase(
                std::min_element(failures_.begin(), failures_.end(), [](const auto& a, const auto& b) {
                    return std::max(a.second.last, a.second.waitUntil) <
                           std::max(b.second.last, b.second.waitUntil);
                }));
        }
    }
    Failures& failures = failures_[std::move(guesser)];
    ++failures.count;
    failures.last = now;
    if (failures.count <= FreeWrongPasswords) {
        return;
    }
    // The fourth failure gives 0 doublings and 500 ms, the fifth 1 s, the tenth 32 s cut to 30 s.
    // The limit of 16 keeps the shift in range however high the count climbs.
    const int doublings = std::min(failures.count - FreeWrongPasswords - 1, 16);
    failures.waitUntil = now + std::min<Clock::duration>(FirstPause * (1 << doublings), MaxPause);
}

void DemoLoginGuard::PasswordMatched(uint32_t address, const std::string& account) {
    failures_.erase({address, account});
}

} // namespace testkit
