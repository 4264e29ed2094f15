/*
 * Routes the messenger's window calls to the program's own windows, unless UseMessengerWindowCalls
 * has put another object in their place. Callers go through TheMessengerWindowCalls, which reads
 * the pointer in a context-held slot; a new slot starts at the one static ProgramMessengerWindows.
 */
#include "messenger/messenger_window_calls.h"

#include "core/hook_tables.h"
#include "messenger/messenger_open_windows.h"
#include "messenger/messenger_windows.h"

namespace {

class ProgramMessengerWindows final : public MessengerWindowCalls {
  public:
    bool IsInboxOpen() const override { return InboxWindow() != nullptr; }
    void ShowWebPage(std::u16string_view html) const override { ShowMessengerWebPage(html); }
    void ShowPageFailed() const override { ShowMessengerWebPageFailed(); }
    // The leading :: picks the free function; without it the method would call itself without end.
    void RefreshMessengerWindows() const override { ::RefreshMessengerWindows(); }
    void RunPendingMessageAction(size_t index, int action, bool fromInbox, bool fromReader) const override {
        ::RunPendingMessageAction(index, action, fromInbox, fromReader);
    }
    bool ShowNotice(std::u16string_view text, int32_t x, int32_t y, int32_t width, int32_t height,
                    bool withCancel, void (*accept)()) const override {
        if (!withCancel) {
            new MessengerNotice(nullptr, x, y, width, height, 0, text);
            return true;
        }
        // The open request box answers the latest request, whose partner the messenger state keeps.
        Weak<Gump>& open = TheMessengerOpenWindows().gmChatRequest;
        // A request box that is still open is only raised: the new text, rectangle and accept
        // function are dropped.
        if (Gump* shown = open.Get(); shown != nullptr && !shown->IsClosed()) {
            shown->BringToFront(false);
            return true;
        }
        auto* box = new MessengerNoticeBox(nullptr, x, y, width, height, GmChatRequestAction, text, 0);
        if (accept != nullptr) {
            box->SetAcceptAction(accept);
        }
        // Remembered so that the next request finds this box instead of opening a second one.
        open = box;
        return true;
    }
};

const MessengerWindowCalls& ProgramWindows() {
    static const ProgramMessengerWindows windows;
    return windows;
}

struct MessengerWindowCallsSlot {
    const MessengerWindowCalls* calls = &ProgramWindows();
};

} // namespace

const MessengerWindowCalls& TheMessengerWindowCalls() {
    return *ContextObject<MessengerWindowCallsSlot>().calls;
}

void UseMessengerWindowCalls(const MessengerWindowCalls& calls) {
    // Only the address is kept, so the object must stay alive while the slot points to it.
    ContextObject<MessengerWindowCallsSlot>().calls = &calls;
}
