#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <utility>

namespace testkit {

// The demo server's bookkeeping of logins that an unfriendly client could grow or exploit.
//
// Relay keys: the login server hands one out for the game server's login; a key lasts a minute and at
// most MaxRelayKeys wait at once (the oldest goes first), so keys asked for and never used do not pile up.
//
// Wrong passwords: after FreeWrongPasswords failures from one address for one account, each further
// attempt from there within a pause that doubles with every failure (up to MaxPause) is refused at once,
// without the costly hash check, so a flood of guesses neither keeps the single-threaded server busy nor
// delays a login from another address or for another account. At most MaxTrackedGuessers are kept (the
// one quiet the longest goes first), so guesses under ever new names cannot grow the table without end.
class DemoLoginGuard {
  public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::seconds RelayLifetime{60};
    static constexpr size_t MaxRelayKeys = 1024;
    static constexpr int FreeWrongPasswords = 3;
    static constexpr std::chrono::milliseconds FirstPause{500};
    static constexpr std::chrono::seconds MaxPause{30};
    static constexpr size_t MaxTrackedGuessers = 4096;

    void AddRelay(uint32_t key, const std::string& account, Clock::time_point now);
    // True, and the key is used up, when the key was handed to this account and has not expired.
    bool TakeRelay(uint32_t key, const std::string& account, Clock::time_point now);
    size_t RelayCount() const { return relays_.size(); }

    // False while guesses from this address at this account must wait: the attempt is refused unchecked.
    bool MayTryPassword(uint32_t address, const std::string& account, Clock::time_point now) const;
    void PasswordFailed(uint32_t address, const std::string& account, Clock::time_point now);
    void PasswordMatched(uint32_t address, const std::string& account);
    size_t TrackedGuessers() const { return failures_.size(); }

  private:
    struct Relay {
        std::string account;
        Clock::time_point issued;
    };
    struct Failures {
        int count = 0;
        Clock::time_point last;
        Clock::time_point waitUntil;
    };
    using Guesser = std::pair<uint32_t, std::string>;
    void DropExpiredRelays(Clock::time_point now);

    std::map<uint32_t, Relay> relays_;
    std::map<Guesser, Failures> failures_;
};

} // namespace testkit
