#include "shell/main_loop.h"
#include "net/account_session.h"
#include "settings/option_values.h"
#include "world/game_session.h"
#include "world/player_session.h"

#include "audio/audio_services.h"
#include "chat/chat_services.h"
#include "core/ticks.h"
#include "net/config_file_sync.h"
#include "net/connection_registry.h"
#include "net/ping_service.h"
#include "platform/display.h"
#include "platform/end_request.h"
#include "settings/options.h"
#include "settings/paced_preferences.h"
#include "shell/game_globals.h"
#include "shell/game_step.h"
#include "shell/main_window.h"
#include "shell/menu_commands.h"
#include "world/world_startup.h"

#include <vector>

namespace {

using namespace platform;

constexpr int32_t PassesPerSerialRefresh = 100;

} // namespace

MainLoop::MainLoop(uint32_t startTick) : lastStep_(startTick) {}

void MainLoop::RefreshPlayerSerial() {
    if (--refreshCountdown_ > 0) {
        return;
    }
    refreshCountdown_ = PassesPerSerialRefresh;
    if (PlayerObjectExists() && ThePlayerSession().PlayerSerial != 0 &&
        ThePlayerSession().PlayerSerial != PlayerObjectSerial()) {
        SetPlayerObjectSerial(ThePlayerSession().PlayerSerial);
    }
}

void MainLoop::DispatchOne(const platform::Event& event) {
    if (event.kind == EventKind::KeyDown) {
        Display& display = TheDisplay();
        const uint32_t accelerated =
            AcceleratorCommandFor(event.virtualKey, display.IsKeyDown(vk::Control),
                                  display.IsKeyDown(vk::Shift), display.IsKeyDown(vk::Menu) || event.altDown);
        // The key still reaches the window as an ordinary key after its command.
        if (accelerated != 0) {
            MainWindowProc({.kind = EventKind::Command, .code = accelerated});
        }
    }
    MainWindowProc(event);
    UpdateSound();
}

// A request from the system to end (SIGTERM, SIGINT) ends the program as a closed window does outside
// the world, the windows' places kept, in the world too: without the logout's wait for the server.
void MainLoop::TakeEndRequest() {
    if (endRequestTaken_ || !platform::EndRequested()) {
        return;
    }
    endRequestTaken_ = true;
    DestroyMainWindow();
}

bool MainLoop::DispatchEvents() {
    Display& display = TheDisplay();
    platform::Event event;
    for (;;) {
        if (pendingEvent_) {
            event = *pendingEvent_;
            pendingEvent_.reset();
        } else if (!display.PollEvent(event)) {
            return true;
        }
        if (event.kind == EventKind::Quit) {
            return false;
        }
        DispatchOne(event);
    }
}

void MainLoop::WaitForInput() {
    const uint32_t wait = TimeUntilNextStep(CurrentTick(), lastStep_,
                                            static_cast<uint32_t>(ThePlayerSession().GameStepInterval));
    if (!idleWait_ || wait == 0) {
        return;
    }
    // Input from a server ends the wait as window input does, so that its packets are read at once.
    const std::vector<SocketHandle> sockets = OpenConnectionSockets();
    platform::Event event;
    if (TheDisplay().WaitEventOrSocketInput(event, static_cast<int32_t>(wait), sockets)) {
        pendingEvent_ = event;
    }
}

bool MainLoop::RunPass() {
    if (quitSeen_) {
        return false;
    }
    TakeEndRequest();
    RefreshPlayerSerial();
    if (ConfigFileSync::UsesServerFiles() && TheGameSession().Active()) {
        ConfigFileSync::Poll(0);
    }
    PacedPreferences::WriteDue(CurrentTick());
    if (!DispatchEvents()) {
        quitSeen_ = true;
        return false;
    }
    PumpConnections();
    // Answers come in while the player reads, not only after a key or a click.
    PollTranslationClient();
    DeliverPingResults();
    UpdateSound();

    const GameStepDecision step =
        DecideGameStep(CurrentTick(), lastStep_, static_cast<uint32_t>(ThePlayerSession().GameStepInterval),
                       TheOptionValues().frameSkipping);
    if (step.catchUpTick) {
        GameTick(1);
    }
    if (step.tick) {
        GameTick(0);
    }
    lastStep_ = step.lastStep;
    WaitForInput();
    TakeEndRequest();
    return true;
}

void MainLoop::Run() {
    while (RunPass()) {
    }
}
