/*
 * Runs the target cursor and the text commands that wait for a target. BeginTargetedCommand keeps
 * one pending command and installs OnCommandTarget as the callback; when a target arrives, that
 * function sends the command and ends targeting. Server targeting uses the same player flag and
 * cursor but clears the callback, so the pending command gets no target from it.
 */
#include "core/hook_tables.h"
#include "display/cursor.h"
#include "net/game_requests.h"
#include "shell/game_globals.h"
#include "world/player_session.h"
#include "world/world_update_services.h"

#include <cstdio>
#include <string>

namespace {

constexpr int TargetCursorKind = 19;
constexpr int DefaultCursorKind = 17;
constexpr int DefaultCursorValue = 39;
constexpr int CommandWithId = 0x2F;
constexpr int CommandWithText = 0x27;

struct PendingCommand {
    std::string text;
    int kind = 0;
    int id = 0;
};

PendingCommand& Command() {
    return ContextObject<PendingCommand>();
}

// A nonzero id replaces the text: id 12 aimed at 100, 200, 5 gives "12 100 200 5". Kinds other
// than 0 read through target, so it must not be null for them; OnCommandTarget checks this first.
// The buffer holds 299 characters and longer output is cut.
std::string CommandTextFor(const PendingCommand& command, const CommandTarget* target) {
    char text[300] = {};
    const bool byId = command.id != 0;
    switch (command.kind) {
    case 0:
        if (byId) {
            std::snprintf(text, sizeof text, "%d", command.id);
        } else {
            std::snprintf(text, sizeof text, "%s", command.text.c_str());
        }
        break;
    case 1:
        if (byId) {
            std::snprintf(text, sizeof text, "%d %d %d %d", command.id, target->x, target->y, target->z);
        } else {
            std::snprintf(text, sizeof text, "%s %d %d %d", command.text.c_str(), target->x, target->y,
                          target->z);
        }
        break;
    default:
        if (byId) {
            std::snprintf(text, sizeof text, "%d %d", command.id, static_cast<int>(target->serial));
        } else {
            std::snprintf(text, sizeof text, "%s %d", command.text.c_str(), static_cast<int>(target->serial));
        }
        break;
    }
    return text;
}

} // namespace

TargetingCallbacks& TheTargetingCallbacks() {
    return ContextObject<TargetingCallbacks>();
}

void BeginTargeting() {
    ThePlayerSession().TargetingActive = true;
    SetCursorKind(TargetCursorKind);
}

void BeginServerTargeting() {
    TheTargetingCallbacks().callback = nullptr;
    BeginTargeting();
}

void EndTargeting() {
    ThePlayerSession().TargetingActive = false;
    SetCursorKind(DefaultCursorKind);
    EndPlacementPreview();
}

void SendCommandText(int type, const char* text) {
    SendCommandTextPacket(type, text != nullptr ? text : "");
}

void BeginTargetedCommand(const char* text, int kind, int id) {
    PendingCommand& command = Command();
    command.text = text != nullptr ? text : "";
    command.kind = kind;
    command.id = id;
    // Kind 0 needs no target and is sent at once, which also ends any targeting under way.
    if (kind == 0) {
        OnCommandTarget(nullptr);
        return;
    }
    // Other kinds are stored but start no targeting.
    if (kind != 1 && kind != 2) {
        return;
    }
    RestoreDefaultCursor(DefaultCursorValue);
    ThePlayerSession().TargetingActive = true;
    SetCursorKind(TargetCursorKind);
    TheTargetingCallbacks().callback = OnCommandTarget;
}

void OnCommandTarget(const CommandTarget* target) {
    TheTargetingCallbacks().callback = nullptr;
    const PendingCommand& command = Command();
    // Kind 1 takes any target, kind 2 only a server object. Otherwise nothing is sent, but
    // targeting still ends.
    const bool sends = command.kind == 0 || (command.kind == 1 && target != nullptr) ||
                       (command.kind == 2 && target != nullptr && target->isServerObject);
    if (sends) {
        const int type = command.id != 0 ? CommandWithId : CommandWithText;
        SendCommandTextPacket(type, CommandTextFor(command, target).c_str());
    }
    EndTargeting();
}
