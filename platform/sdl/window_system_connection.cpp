#include "platform/sdl/window_system_connection.h"

// Kept apart: the X11 headers this brings in define macros (None, Bool, ...) that clash with our names.
#include <SDL_syswm.h>
#include <X11/Xatom.h>

#include <dlfcn.h>
#include <unistd.h>

#include <optional>

namespace platform {
namespace {

using IoErrorHandler = int (*)(Display*);
using SetIoErrorHandler = IoErrorHandler (*)(IoErrorHandler);

int OnIoError(Display*) {
    EndForLostDisplay();
}

// The X library functions asked for here, from the copy SDL already loaded.
struct XCalls {
    decltype(&XGetGeometry) getGeometry = nullptr;
    decltype(&XInternAtom) internAtom = nullptr;
    decltype(&XGetWindowProperty) getWindowProperty = nullptr;
    decltype(&XFree) free = nullptr;
    decltype(&XSetErrorHandler) setErrorHandler = nullptr;
    decltype(&XSync) sync = nullptr;
};

const XCalls* LoadedXCalls() {
    static const XCalls calls = [] {
        XCalls loaded;
        void* library = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
        if (library == nullptr) {
            return loaded;
        }
        loaded.getGeometry = reinterpret_cast<decltype(&XGetGeometry)>(dlsym(library, "XGetGeometry"));
        loaded.internAtom = reinterpret_cast<decltype(&XInternAtom)>(dlsym(library, "XInternAtom"));
        loaded.getWindowProperty =
            reinterpret_cast<decltype(&XGetWindowProperty)>(dlsym(library, "XGetWindowProperty"));
        loaded.free = reinterpret_cast<decltype(&XFree)>(dlsym(library, "XFree"));
        loaded.setErrorHandler =
            reinterpret_cast<decltype(&XSetErrorHandler)>(dlsym(library, "XSetErrorHandler"));
        loaded.sync = reinterpret_cast<decltype(&XSync)>(dlsym(library, "XSync"));
        // SDL keeps the library loaded while a window exists; our reference is let go at once.
        dlclose(library);
        return loaded;
    }();
    return calls.getGeometry != nullptr && calls.internAtom != nullptr &&
                   calls.getWindowProperty != nullptr && calls.free != nullptr &&
                   calls.setErrorHandler != nullptr && calls.sync != nullptr
               ? &calls
               : nullptr;
}

int IgnoreXError(::Display*, XErrorEvent*) {
    return 0;
}

// The window that the window's property names, or nothing when it names none. Asked of a window that
// may be gone: the X error that brings is let pass (the library's own handler would end the program).
std::optional<Window> NamedWindow(const XCalls& x, ::Display* display, Window window, Atom property) {
    x.sync(display, False);
    const auto previous = x.setErrorHandler(IgnoreXError);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const bool read = x.getWindowProperty(display, window, property, 0, 1, False, XA_WINDOW, &type, &format,
                                          &count, &after, &data) == Success;
    x.sync(display, False);
    x.setErrorHandler(previous);
    std::optional<Window> named;
    if (read && type == XA_WINDOW && format == 32 && count == 1 && data != nullptr) {
        named = *reinterpret_cast<const Window*>(data);
    }
    if (data != nullptr) {
        x.free(data);
    }
    return named;
}

bool X11Info(SDL_Window* window, SDL_SysWMinfo& info) {
    SDL_VERSION(&info.version);
    return window != nullptr && SDL_GetWindowWMInfo(window, &info) == SDL_TRUE &&
           info.subsystem == SDL_SYSWM_X11;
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

std::optional<Size> WindowSystemWindowSize(SDL_Window* window) {
    SDL_SysWMinfo info;
    const XCalls* x = LoadedXCalls();
    if (!X11Info(window, info) || x == nullptr) {
        return std::nullopt;
    }
    Window root = 0;
    int left = 0, top = 0;
    unsigned width = 0, height = 0, border = 0, depth = 0;
    if (x->getGeometry(info.info.x11.display, info.info.x11.window, &root, &left, &top, &width, &height,
                       &border, &depth) == 0) {
        return std::nullopt;
    }
    return Size{static_cast<int32_t>(width), static_cast<int32_t>(height)};
}

bool WindowManagerRuns(SDL_Window* window) {
    SDL_SysWMinfo info;
    const XCalls* x = LoadedXCalls();
    if (!X11Info(window, info) || x == nullptr) {
        return true;
    }
    ::Display* display = info.info.x11.display;
    // A window manager that follows the desktop conventions names on the root window a window of its
    // own that names itself. One that quit may leave the root's name behind, pointing at a window
    // that is gone, so the named window must still name itself.
    const Atom check = x->internAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == 0) {
        return false;
    }
    const std::optional<Window> named = NamedWindow(*x, display, DefaultRootWindow(display), check);
    return named && NamedWindow(*x, display, *named, check) == named;
}

void EndForLostDisplay() {
    // Only what is safe after the connection broke: one write, then the end without exit handlers.
    [[maybe_unused]] const ssize_t written =
        write(STDERR_FILENO, LostDisplayMessage, sizeof LostDisplayMessage - 1);
    _exit(1);
}

} // namespace platform
