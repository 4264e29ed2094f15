#include "ui/screen_choice.h"

#include "net/account_session.h"
#include "ui/gump.h"

bool ScreenShowsWorld() {
    return TheAccountSession().InWorld;
}

bool MayShowWindow(const Gump& gump) {
    const Gump* window = &gump;
    while (window->Parent() != nullptr) {
        window = window->Parent();
    }
    return !(window->Is(GumpKind::LoginScreen) && ScreenShowsWorld());
}
