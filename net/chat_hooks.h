#pragma once

// What the connection pump asks of the messenger. The messenger fills this at start-up; an empty hook does
// nothing.
struct NetChatHooks {
    // The line-based messaging connection, polled last in every connection pump.
    void (*pollMessagingConnection)() = nullptr;
};
NetChatHooks& TheNetChatHooks();
