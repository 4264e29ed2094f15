#pragma once

#include "core/live_objects.h"

class Gump;

// The windows of the chat floor the program remembers as "the open one", each a weak link that
// reads empty once its window is gone.
struct ChatWindows {
    Weak<Gump> chat;
    Weak<Gump> gmChat;
    // The messenger's windows.
    Weak<Gump> inbox;
    Weak<Gump> readMessage;
    Weak<Gump> compose;
    Weak<Gump> addressBook;
    Weak<Gump> addressPicker;
    Weak<Gump> webView;
};

ChatWindows& TheChatWindows();
