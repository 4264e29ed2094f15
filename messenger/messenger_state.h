#pragma once

#include <cstdint>
#include <optional>
#include <string>

// What the messenger shows about its message list.
enum MessengerListStateValue : int {
    MessengerNotAvailable = 0,
    MessengerWaitingForList = 1,
    MessengerListReceived = 2,
    MessengerProcessingList = 3,
};

// Actions waiting for a message body.
enum PendingMessageActionValue : int {
    NoPendingMessageAction = -1,
    PendingReply = 7,
    PendingForward = 10,
    PendingRead = 49,
};

// The messenger's state shared by the connection and its windows (main thread only).
struct MessengerState {
    int MessengerListState = MessengerNotAvailable;
    // The player's messenger account id; below 0 the messenger is off.
    int MessengerId = -1;
    // Monotonic seconds of the last connect attempt; none before the first.
    std::optional<int64_t> LastReconnectTime;
    // The last GM chat request: its session and the GM's name.
    int GmChatSessionId = 0;
    std::u16string GmChatPartnerName;
    // What to do when a requested message body arrives, and which window asked for it.
    int PendingMessageAction = NoPendingMessageAction;
    bool PendingFromInbox = false;
    bool PendingFromReader = false;

    void Reset() { *this = MessengerState{}; }
    void ClearPendingMessageAction() {
        PendingMessageAction = NoPendingMessageAction;
        PendingFromInbox = PendingFromReader = false;
    }
};

MessengerState& Messenger();
