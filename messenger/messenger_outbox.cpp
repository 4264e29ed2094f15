/*
 * Formats the messenger windows' commands and queues them through the installed hooks, or through
 * GmsQueueLine and GmsConnectionOpen where a hook is empty.
 */
#include "messenger/messenger_outbox.h"

#include "core/hook_tables.h"
#include "messenger/messenger_lines.h"
#include "messenger/messenger_services.h"
#include "messenger/messenger_state.h"

#include <string>

MessengerOutboxHooks& TheMessengerOutboxHooks() {
    return HookTable<MessengerOutboxHooks>();
}

bool SendMessengerCommand(int kind, std::u16string_view argument) {
    std::u16string line;
    if (!FormatGmsCommand(line, kind, argument)) {
        return false;
    }
    const MessengerOutboxHooks& hooks = TheMessengerOutboxHooks();
    const bool queued = hooks.queueLine ? hooks.queueLine(line) : GmsQueueLine(line);
    // The list state moves to waiting only once the request is queued, so a refused request does
    // not leave it waiting for an answer.
    if (queued && kind == GmsRequestList) {
        Messenger().MessengerListState = MessengerWaitingForList;
    }
    return queued;
}

bool MessengerConnectionOpen() {
    const MessengerOutboxHooks& hooks = TheMessengerOutboxHooks();
    return hooks.connectionOpen ? hooks.connectionOpen() : GmsConnectionOpen();
}
