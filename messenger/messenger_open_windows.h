#pragma once

#include "core/live_objects.h"

class Gump;

// The messenger's windows the program remembers as "the open one", each a weak link that reads empty
// once its window is gone.
struct MessengerOpenWindows {
    Weak<Gump> inbox;
    Weak<Gump> readMessage;
    Weak<Gump> compose;
    Weak<Gump> addressBook;
    Weak<Gump> addressPicker;
    Weak<Gump> webView;
    Weak<Gump> gmChat;
    // The box a server opens on its own word, one at a time: a new request reuses the open one, so a
    // server that asks thousands of times opens one box.
    Weak<Gump> gmChatRequest;
};

MessengerOpenWindows& TheMessengerOpenWindows();
