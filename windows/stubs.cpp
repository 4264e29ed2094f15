// Services of the game windows whose own code is not written yet.
#include "windows/window_openers.h"

void OpenMessengerInbox() {}
