#include "shell/shell_hooks_install.h"

#include "display/pointer_press_hooks.h"
#include "display/shell_hooks.h"
#include "net/config_file_hooks.h"
#include "net/network_state.h"
#include "net/shell_hooks.h"
#include "settings/preference_hooks.h"
#include "shell/client_version.h"
#include "shell/game_globals.h"
#include "shell/hardware_summary.h"
#include "shell/macro_list.h"
#include "shell/macro_state.h"
#include "shell/macros.h"
#include "shell/main_window.h"
#include "shell/mouse_input.h"
#include "shell/options_macro_bridge.h"
#include "shell/preferences_apply.h"
#include "shell/system_info_packet.h"
#include "shell/web_browser.h"
#include "shell/window_room.h"
#include "ui/application_requests.h"
#include "ui/desktop_hooks.h"
#include "ui/html_link_hooks.h"
#include "ui/mouse_capture.h"
#include "ui/shell_hooks.h"
#include "ui/window_room_hooks.h"
#include "view/view_shell_hooks.h"
#include "world/dynamic_object.h"
#include "world/input_hooks.h"
#include "world/object_lookup.h"
#include "world/shell_hooks.h"

#include <utility>

namespace {

// Targeting asked for by a window: the shell's pick comes back to the window's callback.
// The window's kind becomes the pending target's type, so that a click in the view picks what the
// window asked for and not what an earlier server request did; the cursor flags go when it ends.
void BeginWindowTargeting(int32_t kind, void (*callback)(bool picked, uint32_t serial)) {
    TheTargetingCallbacks().windowCallback = callback;
    TheNetworkState().TargetRequest.type = static_cast<uint8_t>(kind);
    TheTargetingCallbacks().callback = [](const CommandTarget* target) {
        TheTargetingCallbacks().callback = nullptr;
        if (auto callback = std::exchange(TheTargetingCallbacks().windowCallback, nullptr)) {
            callback(target != nullptr, target != nullptr && target->isServerObject ? target->serial : 0);
        }
        TheNetworkState().TargetRequest.cursorFlags = 0;
        EndTargeting();
    };
    BeginTargeting();
}

void DropWindowTargeting() {
    TheTargetingCallbacks().windowCallback = nullptr;
    TheTargetingCallbacks().callback = nullptr;
    TheNetworkState().TargetRequest.cursorFlags = 0;
    EndTargeting();
}

// A pick in the world view for the command or window that asked for a target.
bool DeliverToTargetCallback(WorldObject* object) {
    if (TheTargetingCallbacks().callback == nullptr) {
        return false;
    }
    if (object == nullptr) {
        TheTargetingCallbacks().callback(nullptr);
        return true;
    }
    CommandTarget target;
    target.isServerObject = object->IsStaticObject() && object->IsTransient();
    target.serial = target.isServerObject ? static_cast<const DynamicObject*>(object)->Serial() : 0;
    target.x = object->x;
    target.y = object->y;
    target.z = object->z;
    TheTargetingCallbacks().callback(&target);
    return true;
}

// A server object a window picked, for the command or window that asked for a target.
bool GiveObjectToWaitingCallback(uint32_t serial) {
    if (TheTargetingCallbacks().callback == nullptr) {
        return false;
    }
    CommandTarget target;
    target.isServerObject = true;
    target.serial = serial;
    if (const DynamicObject* object = FindObjectBySerial(serial)) {
        target.x = object->x;
        target.y = object->y;
        target.z = object->z;
    }
    TheTargetingCallbacks().callback(&target);
    return true;
}

} // namespace

void InstallShellHooks() {
    PreferenceHooks& preferences = ThePreferenceHooks();
    preferences.applyKey = ApplyPreferenceKey;
    InstallOptionsMacroHooks();
    DisplayShellHooks& display = TheDisplayShellHooks();
    display.isPlayerInWarMode = IsPlayerInWarMode;
    display.resetMouseInput = ResetMouseInput;
    display.getCursorDirection = GetCursorDirection;
    display.isMouseNearViewCenter = IsMouseNearViewCenter;
    display.mainWindowProc = MainWindowProc;
    display.sendFullScreenToggle = SendFullScreenToggle;
    display.getMouseDownObjectSerial = GetMouseDownObjectSerial;
    ThePointerPressHooks().lastPressPosition = GetLastMouseDownPosition;
    TheWindowRoomHooks().needsRoom = MakeRoomForWindow;
    TheWindowRoomHooks().roomNoLongerNeeded = GiveBackRoom;
    TheNetShellHooks().fillSystemInfoPacket = FillSystemInfoPacket;
    WorldShellHooks& world = TheWorldShellHooks();
    world.beginTargetedCommand = BeginTargetedCommand;
    world.setMouseCapture = SetMouseCapture;
    TheWorldInputHooks().isMouseNearViewCenter = IsMouseNearViewCenter;
    TheConfigFileLoaderHooks().loadMacros = LoadMacros;
    ApplicationRequests& requests = TheApplicationRequests();
    requests.setWindowTitle = SetWindowTitle;
    requests.sendSystemInfoIfDue = SendSystemInfoIfDue;
    requests.timeZoneBiasHours = GetTimeZoneBiasHours;
    requests.clientVersionText = GetClientVersionText;
    requests.testInstallFlags = TestInstallFlags;
    requests.toggleWarMode = ToggleWarMode;
    requests.setWarMode = SetWarMode;
    requests.beginTargeting = BeginServerTargeting;
    requests.endTargeting = EndTargeting;
    requests.openUrlInBrowser = OpenUrlInBrowser;
    requests.setWindowResizable = [](bool resizable) { TheMainWindowState().resizable = resizable; };
    UiShellHooks& ui = TheUiShellHooks();
    ui.recordLastSkillUsed = [](int32_t skill) { TheMacroState().lastSkillUsed = skill; };
    ui.beginTargeting = BeginWindowTargeting;
    ui.giveObjectToTargetCallback = GiveObjectToWaitingCallback;
    ui.dropTargeting = DropWindowTargeting;
    TheUiHtmlLinkHooks().openUrlInBrowser = OpenUrlInBrowser;
    TheDesktopHooks().saveMacros = [] { SaveMacros(); };
    TheViewShellHooks().deliverToTargetCallback = DeliverToTargetCallback;
}
