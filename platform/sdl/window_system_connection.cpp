#include "platform/sdl/window_system_connection.h"

// Kept apart: the X11 headers this brings in define macros (None, Bool, ...) that clash with our names.
#include <SDL_syswm.h>

#include <dlfcn.h>
#include <unistd.h>

namespace platform {
namespace {

using IoErrorHandler = int (*)(Display*);
using SetIoErrorHandler = IoErrorHandler (*)(IoErrorHandler);

int OnIoError(Display*) {
    EndForLostDisplay();
}

} // namespace

int WindowSystemConnection(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window == nullptr || SDL_GetWindowWMInfo(window, &info) != SDL_TRUE ||
        info.subsystem != SDL_SYSWM_X11) {
        return -1;
    }
    return ConnectionNumber(info.info.x11.display);
}

void EndWhenWindowSystemIsLost(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window == nullptr || SDL_GetWindowWMInfo(window, &info) != SDL_TRUE ||
        info.subsystem != SDL_SYSWM_X11) {
        return;
    }
    // SDL loads the X library itself; its handler is set in that same, already loaded library.
    void* library = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    if (library == nullptr) {
        return;
    }
    if (auto set = reinterpret_cast<SetIoErrorHandler>(dlsym(library, "XSetIOErrorHandler"))) {
        set(OnIoError);
    }
    dlclose(library);
}

void EndForLostDisplay() {
    // Only what is safe after the connection broke: one write, then the end without exit handlers.
    [[maybe_unused]] const ssize_t written =
        write(STDERR_FILENO, LostDisplayMessage, sizeof LostDisplayMessage - 1);
    _exit(1);
}

} // namespace platform
