/*
 * Climbs from a gump to its top-level window and refuses only a login screen while the session is
 * active.
 */
#include "ui/screen_choice.h"

#include "ui/gump.h"
#include "world/game_session.h"

bool ScreenShowsWorld() {
    return TheGameSession().Active();
}

bool MayShowWindow(const Gump& gump) {
    const Gump* window = &gump;
    while (window->Parent() != nullptr) {
        window = window->Parent();
    }
    return !(window->Is(GumpKind::LoginScreen) && ScreenShowsWorld());
}
