/*
 * Brings the display to 640 x 480 for the login screens and cuts the window back after a logout.
 * The reset goes from geometry and view to the full-screen rebuild, then the drawing context and
 * the window's client area.
 */
#include "login/login_display.h"

#include "core/call_hook.h"
#include "display/display_backend.h"
#include "display/display_geometry.h"
#include "display/screen_buffer.h"
#include "display/view_redraws.h"
#include "settings/option_values.h"
#include "settings/options.h"
#include "ui/application_requests.h"
#include "ui/gump_manager.h"
#include "view/game_screen_services.h"

namespace {

constexpr int32_t LoginWidth = 640;
constexpr int32_t LoginHeight = 480;

} // namespace

void ResetDisplayToLoginSize() {
    TheDisplayGeometry().GameAreaOffset = {0, 0};
    TheDisplayGeometry().GameAreaSize = {LoginWidth, LoginHeight};
    SetViewSize(LoginWidth, LoginHeight);
    CallHook(&ViewRedraws::requestFullRedraw);
    if (TheOptionValues().fullScreen) {
        // Leaving and entering again rebuilds the full-screen display at the login size.
        SetFullScreen(false);
        SetFullScreen(true);
    }
    CreateGumpDrawingContext();
    SetMainWindowClientSize(LoginWidth, LoginHeight);
    // The pending mark from the first request is dropped before a full redraw is requested again
    // at the final size.
    CallHook(&ViewRedraws::clearFullRedrawPending);
    CallHook(&ViewRedraws::requestFullRedraw);
    CallHook(&ApplicationRequests::setWindowResizable, false);
}

void ShrinkDisplayAfterLogout() {
    // Full screen keeps its size here, but the buffer is cleared either way.
    if (!IsFullScreenActive()) {
        SetMainWindowClientSize(LoginWidth, LoginHeight);
    }
    ClearWorldBuffer();
}
