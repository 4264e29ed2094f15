/*
 * Checks that windows remembered by the login, chat, messenger and desktop code are held weakly,
 * so a slot reads empty once its window is gone. One table lists the slots, and both tests run
 * through it: the first closes a window and makes another, the second resets the whole process
 * state. Closing only marks a window, and FlushClosedGumps then frees it, so the order of these
 * two calls matters.
 */
#include "chat/chat_windows.h"
#include "core/hook_tables.h"
#include "core/live_objects.h"
#include "login/login_windows.h"
#include "messenger/messenger_open_windows.h"
#include "ui/gump.h"
#include "ui/gump_list.h"
#include "windows/desktop/remembered_windows.h"

#include <gtest/gtest.h>

namespace {

// Every slot of a feature's remembered windows that takes any window.
struct RememberedSlot {
    const char* name;
    // A function and not a stored reference, so the slot is looked up at each use, also after
    // ResetProcessState has renewed the state that holds it. Lambdas without captures convert to
    // this type.
    Weak<Gump>& (*slot)();
};

const RememberedSlot Slots[] = {
    {"login message box", []() -> Weak<Gump>& { return TheLoginWindows().messageBox; }},
    {"login second waiting box", []() -> Weak<Gump>& { return TheLoginWindows().otherWaitingBox; }},
    {"bank box", []() -> Weak<Gump>& { return TheRememberedWindows().bankBox; }},
    {"skills snapshot", []() -> Weak<Gump>& { return TheRememberedWindows().skillsSnapshot; }},
    {"dragged item", []() -> Weak<Gump>& { return TheRememberedWindows().dragWindow; }},
    {"chat", []() -> Weak<Gump>& { return TheChatWindows().chat; }},
    {"staff chat", []() -> Weak<Gump>& { return TheMessengerOpenWindows().gmChat; }},
    {"messenger inbox", []() -> Weak<Gump>& { return TheMessengerOpenWindows().inbox; }},
    {"messenger message", []() -> Weak<Gump>& { return TheMessengerOpenWindows().readMessage; }},
    {"messenger compose", []() -> Weak<Gump>& { return TheMessengerOpenWindows().compose; }},
    {"messenger address book", []() -> Weak<Gump>& { return TheMessengerOpenWindows().addressBook; }},
    {"messenger address picker", []() -> Weak<Gump>& { return TheMessengerOpenWindows().addressPicker; }},
    {"messenger web view", []() -> Weak<Gump>& { return TheMessengerOpenWindows().webView; }},
};

// The window list owns the window after Link. The pointer is good until the window is closed and
// flushed, or the process state is reset.
Gump* OpenPlainWindow() {
    auto* window = new Gump(0, 0, nullptr, 1, 10, 10);
    window->Link(nullptr);
    return window;
}

TEST(RememberedWindows, AWindowReadAfterItClosedIsEmpty) {
    for (const RememberedSlot& remembered : Slots) {
        Gump* window = OpenPlainWindow();
        // Assigning a plain pointer makes the slot watch the window without owning it.
        remembered.slot() = window;
        EXPECT_EQ(remembered.slot().Get(), window) << remembered.name;
        window->Close();
        FlushClosedGumps();
        EXPECT_EQ(remembered.slot().Get(), nullptr) << remembered.name;
        // A new window made where the old one was is not the one remembered.
        Gump* successor = OpenPlainWindow();
        EXPECT_EQ(remembered.slot().Get(), nullptr) << remembered.name;
        successor->Close();
        FlushClosedGumps();
    }
    ResetProcessState();
}

TEST(RememberedWindows, AFreshProcessStateForgetsTheOpenOnes) {
    Gump* window = OpenPlainWindow();
    // One window fills all the slots, so a single reset has to empty every one of them.
    for (const RememberedSlot& remembered : Slots) {
        remembered.slot() = window;
    }
    // This frees the window too; its pointer must not be used from here on.
    ResetProcessState();
    for (const RememberedSlot& remembered : Slots) {
        EXPECT_EQ(remembered.slot().Get(), nullptr) << remembered.name;
    }
    EXPECT_EQ(GumpList().front, nullptr) << "the window itself is freed with the window list";
}

} // namespace
