#pragma once

#include "core/live_objects.h"

class Gump;

// The windows of the chat floor the program remembers as "the open one", each a weak link that
// reads empty once its window is gone.
struct ChatWindows {
    Weak<Gump> chat;
    // A window the server opens on its own word, one at a time: a new request reuses the open one,
    // so a server that asks thousands of times opens one window.
    Weak<Gump> chatNamePrompt;
};

ChatWindows& TheChatWindows();
