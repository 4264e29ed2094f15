#pragma once

#include <functional>
#include <string_view>

// Where the messenger windows' command lines go: the messaging connection unless a recorder is put
// in (the windows' tests do).
struct MessengerOutboxHooks {
    std::function<bool(std::u16string_view line)> queueLine;
    std::function<bool()> connectionOpen;
};
MessengerOutboxHooks& TheMessengerOutboxHooks();

// Composes a command line of the kind (see GmsCommandKind) and queues it; false when the line could
// not be composed or did not fit the connection's send buffer.
bool SendMessengerCommand(int kind, std::u16string_view argument);

// The messaging connection exists and has a socket.
bool MessengerConnectionOpen();
