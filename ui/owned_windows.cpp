/*
 * Closes or detaches the windows that name a world object as their owner.
 */
#include "ui/owned_windows.h"

#include "ui/gump.h"
#include "ui/gump_list.h"

void CloseObjectWindow(Gump* window) {
    if (window != nullptr) {
        window->Close();
    }
}

void ForgetOwnerIfNamed(Gump* window, const WorldObject* object) {
    if (window != nullptr && object != nullptr && window->OwnerObject() == object) {
        window->SetOwnerObject(nullptr);
    }
}

void CloseWindowsOwnedBy(const WorldObject* object) {
    if (object == nullptr) {
        return;
    }
    Gump* window = GumpList().front;
    while (window != nullptr) {
        // Without the IsClosed test, a closed window still in the list would match again and
        // restart the scan without end.
        if (window->OwnerObject() == object && !window->IsClosed()) {
            window->Close();
            // Close() may change the list, so the old sibling link is not followed.
            window = GumpList().front;
        } else {
            window = window->NextSibling();
        }
    }
}
