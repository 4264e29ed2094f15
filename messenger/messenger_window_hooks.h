#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

class Gump;

// What the messaging line handler asks of the messenger windows above chat. The windows fill this
// at start-up; an empty hook does nothing (and a question answers "no window open").
struct MessengerWindowHooks {
    // The message window, for commands that only count while it is open.
    bool (*isInboxOpen)() = nullptr;
    // The message window opens, as from the menu bar.
    void (*openInbox)() = nullptr;
    // The open web window shows an HTML page; ignored without one.
    void (*showWebPage)(std::u16string_view html) = nullptr;
    // The open web window shows that the page could not be loaded.
    void (*showPageFailed)() = nullptr;
    // Every messenger window rebuilds its lists from the stores.
    void (*refreshMessengerWindows)() = nullptr;
    // A message body arrived for the pending action (reply, forward or read) of message index.
    void (*runPendingMessageAction)(size_t index, int action, bool fromInbox, bool fromReader) = nullptr;
    // A notice box with OK (and Cancel when asked) at the given rectangle; accept runs on OK. Without
    // this hook a plain question stands in for it.
    void (*showNotice)(std::u16string_view text, int32_t x, int32_t y, int32_t width, int32_t height,
                       bool withCancel, void (*accept)()) = nullptr;
};
MessengerWindowHooks& TheMessengerWindowHooks();
