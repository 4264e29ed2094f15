#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// What the messaging line handler asks of the messenger windows.
class MessengerWindowCalls {
  public:
    virtual ~MessengerWindowCalls() = default;

    // The message window, for commands that only count while it is open.
    virtual bool IsInboxOpen() const = 0;
    // The open web window shows an HTML page; ignored without one.
    virtual void ShowWebPage(std::u16string_view html) const = 0;
    // The open web window shows that the page could not be loaded.
    virtual void ShowPageFailed() const = 0;
    // Every messenger window rebuilds its lists from the stores.
    virtual void RefreshMessengerWindows() const = 0;
    // A message body arrived for the pending action (reply, forward or read) of message index.
    virtual void RunPendingMessageAction(size_t index, int action, bool fromInbox, bool fromReader) const = 0;
    // A notice box with OK (and Cancel when asked) at the given rectangle; accept runs on OK. False
    // when there are no notice boxes to show it in, and a plain question stands in for it.
    virtual bool ShowNotice(std::u16string_view text, int32_t x, int32_t y, int32_t width, int32_t height,
                            bool withCancel, void (*accept)()) const = 0;
};

// The calls the line handler makes now: the program's own windows unless a test hands in others,
// which then outlive their use; a fresh process state has the program's own again.
const MessengerWindowCalls& TheMessengerWindowCalls();
void UseMessengerWindowCalls(const MessengerWindowCalls& calls);
