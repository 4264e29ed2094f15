#include "platform/sdl/window_system_connection.h"

// Kept apart: the X11 headers this brings in define macros (None, Bool, ...) that clash with our names.
#include <SDL_syswm.h>

namespace platform {

int WindowSystemConnection(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window == nullptr || SDL_GetWindowWMInfo(window, &info) != SDL_TRUE ||
        info.subsystem != SDL_SYSWM_X11) {
        return -1;
    }
    return ConnectionNumber(info.info.x11.display);
}

} // namespace platform
