/*
 * Connects lower layers to the shell by filling their hook tables with functions, so those layers
 * need not include the shell's headers. It also holds the targeting adapters: a window's request
 * is stored in shared targeting state, and a pick from the world view or from another window is
 * turned into a CommandTarget and handed to whichever callback is waiting. The installing function
 * has to run before anything calls through the tables.
 */
#include "shell/shell_hooks_install.h"

#include "display/main_window_requests.h"
#include "display/pointer_input.h"
#include "net/network_state.h"
#include "net/system_info_source.h"
#include "settings/configuration_files.h"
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
#include "ui/desktop_participant.h"
#include "ui/mouse_capture.h"
#include "ui/targeting.h"
#include "world/dynamic_object.h"
#include "world/object_lookup.h"
#include "world/pointer_requests.h"

#include <utility>

namespace {

// Targeting asked for by a window: the shell's pick comes back to the window's callback.
// The window's kind becomes the pending target's type, so that a click in the view picks what the
// window asked for and not what an earlier server request did; the cursor flags go when it ends.
void BeginWindowTargeting(int32_t kind, void (*callback)(bool picked, uint32_t serial)) {
    // The lambda below captures nothing, so the window's callback waits in the shared state. A new
    // request overwrites one still pending, whose callback is then never called.
    TheTargetingCallbacks().windowCallback = callback;
    TheNetworkState().TargetRequest.type = static_cast<uint8_t>(kind);
    TheTargetingCallbacks().callback = [](const CommandTarget* target) {
        // Both slots are emptied before the window is told, so its callback does not find its own
        // request still pending.
        TheTargetingCallbacks().callback = nullptr;
        if (auto callback = std::exchange(TheTargetingCallbacks().windowCallback, nullptr)) {
            // A null target reports picked as false. A pick that is no server object, such as a
            // piece of the map, reports true with serial 0, so windows must check both values.
            callback(target != nullptr, target != nullptr && target->isServerObject ? target->serial : 0);
        }
        TheNetworkState().TargetRequest.cursorFlags = 0;
        EndTargeting();
    };
    BeginTargeting();
}

// Abandons the request without telling the window: both callbacks are cleared before targeting
// ends, so neither is left to be called.
void DropWindowTargeting() {
    TheTargetingCallbacks().windowCallback = nullptr;
    TheTargetingCallbacks().callback = nullptr;
    TheNetworkState().TargetRequest.cursorFlags = 0;
    EndTargeting();
}

// A pick in the world view for the command or window that asked for a target.
bool DeliverToTargetCallback(WorldObject* object) {
    // False tells the caller that no callback was waiting and the pick is still its own to handle;
    // a cancelled pick counts as handled and returns true.
    if (TheTargetingCallbacks().callback == nullptr) {
        return false;
    }
    if (object == nullptr) {
        // A null object means nothing was picked, which the callback receives as a null target.
        TheTargetingCallbacks().callback(nullptr);
        return true;
    }
    CommandTarget target;
    // Only an object that is both static and transient is treated as a DynamicObject. The cast on
    // the next line depends on this test, so the two must change together; other objects get
    // serial 0 and are known by position alone.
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
    // An unknown serial is still delivered, with the position left at the CommandTarget's
    // defaults.
    if (const DynamicObject* object = FindObjectBySerial(serial)) {
        target.x = object->x;
        target.y = object->y;
        target.z = object->z;
    }
    TheTargetingCallbacks().callback(&target);
    return true;
}

// The macros are saved with the character's layout.
class MacrosOnTheDesktop final : public DesktopParticipant {
  public:
    std::string_view Name() const override { return "macros"; }
    // Runs whenever the desktop saves its participants, so macros need no save call of their own
    // there.
    void SaveWithLayout() const override { SaveMacros(); }
};

} // namespace

// Fills the tables by plain assignment, so running it again would set the same functions. A hook
// needs a function of matching signature; where the shell has only a variable to set, a small
// lambda stands in.
void InstallShellHooks() {
    PreferenceHooks& preferences = ThePreferenceHooks();
    // From here on the preferences reader can apply keys that set no option, so this must be in
    // place before preferences are read.
    preferences.applyKey = ApplyPreferenceKey;
    InstallOptionsMacroHooks();
    PointerInput& pointer = ThePointerInput();
    pointer.isPlayerInWarMode = IsPlayerInWarMode;
    pointer.resetMouseInput = ResetMouseInput;
    pointer.getCursorDirection = GetCursorDirection;
    pointer.isMouseNearViewCenter = IsMouseNearViewCenter;
    pointer.getMouseDownObjectSerial = GetMouseDownObjectSerial;
    pointer.lastPressPosition = GetLastMouseDownPosition;
    MainWindowRequests& mainWindow = TheMainWindowRequests();
    mainWindow.mainWindowProc = MainWindowProc;
    mainWindow.sendFullScreenToggle = SendFullScreenToggle;
    mainWindow.needsRoom = MakeRoomForWindow;
    mainWindow.roomNoLongerNeeded = GiveBackRoom;
    TheSystemInfoSource().fillSystemInfoPacket = FillSystemInfoPacket;
    PointerRequests& pointerRequests = ThePointerRequests();
    pointerRequests.beginTargetedCommand = BeginTargetedCommand;
    pointerRequests.setMouseCapture = SetMouseCapture;
    pointerRequests.isMouseNearViewCenter = IsMouseNearViewCenter;
    TheConfigurationFiles().loadMacros = LoadMacros;
    ApplicationRequests& requests = TheApplicationRequests();
    requests.setWindowTitle = SetWindowTitle;
    requests.sendSystemInfoIfDue = SendSystemInfoIfDue;
    requests.timeZoneBiasHours = GetTimeZoneBiasHours;
    requests.clientVersionText = GetClientVersionText;
    requests.testInstallFlags = TestInstallFlags;
    requests.toggleWarMode = ToggleWarMode;
    requests.setWarMode = SetWarMode;
    // This hook starts targeting for the server, while the one of the same name in Targeting,
    // filled below, starts it for a window and takes a callback.
    requests.beginTargeting = BeginServerTargeting;
    requests.endTargeting = EndTargeting;
    requests.openUrlInBrowser = OpenUrlInBrowser;
    requests.setWindowResizable = [](bool resizable) { TheMainWindowState().resizable = resizable; };
    requests.recordLastSkillUsed = [](int32_t skill) { TheMacroState().lastSkillUsed = skill; };
    Targeting& targeting = TheTargeting();
    targeting.beginTargeting = BeginWindowTargeting;
    targeting.giveObjectToTargetCallback = GiveObjectToWaitingCallback;
    targeting.dropTargeting = DropWindowTargeting;
    targeting.deliverToTargetCallback = DeliverToTargetCallback;
    // Static, so the participant lives until the program ends and a reference held by the desktop
    // stays valid.
    static const MacrosOnTheDesktop desktop;
    JoinDesktop(desktop);
}
