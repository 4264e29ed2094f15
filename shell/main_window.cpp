/*
 * Creates, sizes, titles and ends the main window, and routes its events. MainWindowProc is the
 * single entry: it first settles the system cursor, then hands keys, buttons, commands and timer
 * wakes to their handlers. Size events reach OnResized, which keeps the game area and the client
 * size in step with the view. Closing goes through OnCloseRequested and DestroyMainWindow to
 * OnWindowDestroyed, whose Quit event ends the main loop. The window's flags are shared through
 * TheMainWindowState.
 */
#include "shell/main_window.h"
#include "net/account_session.h"
#include "settings/option_values.h"
#include "world/game_session.h"
#include "world/player_session.h"

#include "audio/audio_services.h"
#include "core/hook_tables.h"
#include "core/wide_text.h"
#include "display/cursor.h"
#include "display/display_backend.h"
#include "display/display_geometry.h"
#include "display/view_geometry.h"
#include "login/login_services.h"
#include "net/connection_registry.h"
#include "net/network_state.h"
#include "settings/options.h"
#include "shell/game_globals.h"
#include "shell/key_input.h"
#include "shell/menu_commands.h"
#include "shell/mouse_input.h"
#include "ui/desktop_layout.h"
#include "ui/gump_manager.h"

#include <algorithm>
#include <string>

namespace {

using namespace platform;

constexpr size_t MaxTitleUnits = 500;
constexpr int TargetingCursorKind = 17;

// Adding 3 and clearing the two low bits rounds up: 641 becomes 644, while 640 stays 640.
int32_t RoundUpToMultipleOf4(int32_t value) {
    return (value + 3) & ~3;
}

// The display is called only on a change, since this runs for every event.
void SetSystemCursorShown(bool shown) {
    if (TheMainWindowState().systemCursorShown != shown) {
        TheMainWindowState().systemCursorShown = shown;
        TheDisplay().ShowSystemCursor(shown);
    }
}

// The system cursor is hidden while the program's own cursor is over the game area.
void AdjustSystemCursor() {
    Display& display = TheDisplay();
    const Point pointer = display.PointerPosition();
    const Size area = TheDisplayGeometry().GameAreaSize;
    const bool overGameArea =
        pointer.x >= 0 && pointer.x < area.width && pointer.y >= 0 && pointer.y < area.height;
    // In full screen the pointer's place does not matter, but without keyboard focus the system
    // cursor is shown in either mode.
    SetSystemCursorShown(!((IsFullScreenActive() || overGameArea) && display.HasKeyboardFocus()));
}

void OnResized(const platform::Event& event) {
    Display& display = TheDisplay();
    if (TheMainWindowState().handle == nullptr) {
        TheMainWindowState().handle = &display;
    }
    // A size of zero in either direction, as a minimised window may report, leaves the geometry
    // and drawing context as they were.
    if (event.x == 0 || event.y == 0) {
        return;
    }
    const Size view{GetViewWidth(), GetViewHeight()};
    const Size requested{event.x, event.y};
    const Size allowed =
        ConstrainClientSize(requested, TheMainWindowState().resizable, view, display.ScreenSize());
    if (TheMainWindowState().resizable) {
        DisplayGeometry& geometry = TheDisplayGeometry();
        // The area never gets smaller than the view. With a 640x480 view, an event of 801x600
        // gives an area of 804x600.
        geometry.GameAreaSize = {RoundUpToMultipleOf4(std::max(event.x, view.width)),
                                 RoundUpToMultipleOf4(std::max(event.y, view.height))};
        geometry.GameAreaOffset.x = std::max(geometry.GameAreaOffset.x, 0);
        geometry.GameAreaOffset.y = std::max(geometry.GameAreaOffset.y, 0);
    } else {
        TheDisplayGeometry().GameAreaOffset = {};
        TheDisplayGeometry().GameAreaSize = {view.width, view.height};
    }
    // In the same example the client size is then set to 804x600 to match. In full screen the size
    // is left alone.
    if (!(allowed == requested) && !display.IsFullScreen()) {
        display.SetClientSize(allowed);
    }
    // This comes last because the geometry must already hold the new size when the context is
    // created.
    CreateGumpDrawingContext();
}

void OnWindowDestroyed() {
    // A window that goes during a mode switch is not the end of the program, so nothing is saved
    // and no Quit is posted.
    if (TheMainWindowState().modeSwitchInProgress) {
        return;
    }
    SaveDesktop();
    TheNetworkState().SuppressDisconnectHandling = true;
    TheDisplay().PostEvent({.kind = EventKind::Quit});
}

void OnCloseRequested() {
    if (TheGameSession().Active()) {
        // The window stays until the logout completes.
        QuitGame(nullptr);
        return;
    }
    DestroyMainWindow();
}

void OnButton(const platform::Event& event) {
    Display& display = TheDisplay();
    const bool down = event.kind == EventKind::ButtonDown;
    if (event.button == MouseButton::Middle) {
        return;
    }
    // Capture lasts while the button is down, so a release outside the window still arrives here.
    display.CapturePointer(down);
    if (down) {
        display.TakeKeyboardFocus();
    }
    // The narrowing restores the sign of 16-bit coordinates: 65535 becomes -1, a point just left
    // of or above the window.
    const int x = static_cast<int16_t>(event.x);
    const int y = static_cast<int16_t>(event.y);
    if (event.button == MouseButton::Left) {
        down ? OnLeftButtonDown(x, y) : OnLeftButtonUp(x, y);
    } else {
        down ? OnRightButtonDown(x, y) : OnRightButtonUp(x, y);
    }
}

} // namespace

MainWindowState& TheMainWindowState() {
    return ContextObject<MainWindowState>();
}

// A window that is not resizable always gets the view's size. Otherwise the view is the lower
// bound and the screen, rounded down to a multiple of 4, the upper: a screen width of 1366 limits
// the client to 1364. Where the two conflict the view wins, and an unknown screen size of 0 sets
// no limit.
Size ConstrainClientSize(Size requested, bool resizable, Size view, Size screen) {
    if (!resizable) {
        return view;
    }
    Size allowed{RoundUpToMultipleOf4(std::max(requested.width, view.width)),
                 RoundUpToMultipleOf4(std::max(requested.height, view.height))};
    if (screen.width > 0 && screen.height > 0) {
        allowed.width = std::min(allowed.width, std::max(screen.width & ~3, view.width));
        allowed.height = std::min(allowed.height, std::max(screen.height & ~3, view.height));
    }
    return allowed;
}

void CreateMainWindow() {
    Display& display = TheDisplay();
    // Cleared so that the size notice sent below registers the new window.
    TheMainWindowState().handle = nullptr;
    const Size screen = display.ScreenSize();
    const Size client{std::min(screen.width, 640), std::min(screen.height, 480)};
    display.CreateMainWindow(u"Tolvar Online", client, TheMainWindowState().resizable);
    // The names go into the title only when both are set.
    if (TheAccountSession().AccountName[0] != '\0' && TheAccountSession().AccountLastName[0] != '\0') {
        const std::string names =
            std::string(TheAccountSession().AccountName) + " " + TheAccountSession().AccountLastName;
        SetWindowTitle(names.c_str());
    } else {
        SetWindowTitle(nullptr);
    }
    // The first size notice makes the window the main window.
    MainWindowProc(
        {.kind = EventKind::Resized, .x = display.ClientSize().width, .y = display.ClientSize().height});
    if (TheOptionValues().fullScreen) {
        SendFullScreenToggle();
    }
}

// During a mode switch this does nothing at all, because OnWindowDestroyed returns early as well.
void DestroyMainWindow() {
    if (!TheMainWindowState().modeSwitchInProgress) {
        TheDisplay().DestroyMainWindow();
    }
    OnWindowDestroyed();
}

void SetWindowTitle(const char* text) {
    std::string title = ProductTitle;
    if (text != nullptr) {
        title += " - ";
        title += text;
    }
    // The cut to 500 counts bytes of the narrow title, before it is widened.
    TheDisplay().SetTitle(WidenedText(std::string_view(title).substr(0, MaxTitleUnits)));
}

// Calls the window procedure directly, so the toggle has been handled on return instead of waiting
// in the event queue.
void SendFullScreenToggle() {
    MainWindowProc({.kind = EventKind::Command, .code = command::FullScreenToggle});
}

void MainWindowProc(const platform::Event& event) {
    AdjustSystemCursor();
    switch (event.kind) {
    case EventKind::Resized:
        OnResized(event);
        break;
    case EventKind::FocusGained:
        // Puts the targeting cursor back when the window regains focus while a target is still
        // being chosen.
        if (ThePlayerSession().TargetingActive) {
            SetCursorKind(TargetingCursorKind);
        }
        break;
    case EventKind::CloseRequested:
        OnCloseRequested();
        break;
    case EventKind::KeyDown:
        HandleKeyDown(event);
        break;
    case EventKind::KeyUp:
        HandleKeyUp(event);
        break;
    case EventKind::Text:
        HandleKeyChar(event.text);
        break;
    case EventKind::Command:
        HandleMenuCommand(event.code);
        break;
    case EventKind::ButtonDown:
    case EventKind::ButtonUp:
        ResumeCursorTimer();
        OnButton(event);
        break;
    case EventKind::PointerMove:
        ResumeCursorTimer();
        break;
    case EventKind::Wheel:
        OnMouseWheel(event.wheel);
        break;
    case EventKind::Notice:
        OnMusicNotify();
        break;
    case EventKind::Wake:
        OnCursorTimerWake();
        break;
    default:
        break;
    }
}
