#include "ui/gump.h"
#include "ui/gump_list.h"
#include "view/play_effects.h"
#include "world/static_object.h"
#include "world/world_model.h"

void ClearAllOverheadTexts() {
    for (StaticObject& object : TheWorldModel().placedObjects) {
        object.ClearOverheadTexts();
    }
    // A system line has no owner; the window list is walked again after each one goes.
    Gump* window = GumpList().front;
    while (window != nullptr) {
        if (window->IsBarkGump() && window->OwnerObject() == nullptr && !window->IsClosed()) {
            window->Close();
            window = GumpList().front;
        } else {
            window = window->NextSibling();
        }
    }
}
