#pragma once

#include <cstdint>
#include <optional>

// What the messenger shows about its message list.
enum MessengerListStateValue : int {
    MessengerNotAvailable = 0,
    MessengerWaitingForList = 1,
    MessengerListReceived = 2,
    MessengerProcessingList = 3,
};

// The messenger's state shared by the connection and its windows (main thread only).
struct MessengerState {
    int MessengerListState = MessengerNotAvailable;
    // The player's messenger account id; below 0 the messenger is off.
    int MessengerId = -1;
    // Monotonic seconds of the last connect attempt; none before the first.
    std::optional<int64_t> LastReconnectTime;

    void Reset() { *this = MessengerState{}; }
};

MessengerState& Messenger();
