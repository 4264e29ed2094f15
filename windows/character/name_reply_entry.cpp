// The text entry that waits for a targeted mobile's name: the name reply fills it once, and a
// cancelled targeting leaves it waiting no more.
#include "ui/input_control.h"
#include "windows/desktop/play_windows.h"
#include "windows/server/server_requested_windows.h"

bool GiveNameToNameReplyInput(std::string_view name) {
    InputControl* entry = NameReplyInput();
    if (entry == nullptr) {
        return false;
    }
    entry->SetText(std::string(name));
    SetNameReplyInput(nullptr);
    return true;
}

void ClearNameReplyInput() {
    SetNameReplyInput(nullptr);
}
