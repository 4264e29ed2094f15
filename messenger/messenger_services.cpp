/*
 * Owns the messaging connection with its settings and host names, gives access to the stores, and
 * keeps the connection going. StartMessenger rebuilds the link state and creates the socket with
 * hooks that call back into this code; PumpMessenger then collects a finished host look-up, polls
 * the socket and opens windows that were waiting for a connection. With a configured host, an
 * endpoint takes two steps: CurrentEndpoint starts the look-up and reports none, and a later call
 * uses the address the pump stored.
 */
#include "messenger/messenger_services.h"

#include "core/hook_tables.h"
#include "core/shutdown_state.h"
#include "core/wide_text.h"
#include "messenger/messenger_connection.h"
#include "messenger/messenger_dispatch.h"
#include "messenger/messenger_lines.h"
#include "messenger/messenger_state.h"
#include "messenger/messenger_windows.h"
#include "net/account_session.h"
#include "net/connection.h"
#include "net/connection_registry.h"
#include "net/host_lookup_job.h"
#include "platform/socket_connect.h"
#include "settings/login_server_address.h"
#include "settings/messenger_settings.h"
#include "ui/desktop_layout.h"
#include "world/game_session.h"

#include <chrono>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace {

struct MessengerLink {
    std::unique_ptr<CGMSSock> sock;
    MessengerSettings settings;
    std::u16string mailDomain;
    std::u16string webHost;
    MessengerClock clock = nullptr;
    // The configured host's name looked up on a worker thread, and its answer until a connect uses it.
    std::unique_ptr<HostLookupJob> hostLookup;
    // Holds 0 when the look-up found nothing, which differs from empty, meaning no answer yet.
    std::optional<uint32_t> hostAddress;
};

MessengerLink& Link() {
    return ContextObject<MessengerLink>();
}

int64_t SteadySeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Takes the highest byte first: 0x01020304 gives 1, 2, 3 and 4 joined by dots.
std::string DottedAddress(uint32_t address) {
    return std::to_string(address >> 24 & 0xFF) + "." + std::to_string(address >> 16 & 0xFF) + "." +
           std::to_string(address >> 8 & 0xFF) + "." + std::to_string(address & 0xFF);
}

// The configured host, else the game server's, which the main connection is talking to.
std::optional<MessengerEndpoint> CurrentEndpoint() {
    MessengerLink& link = Link();
    std::optional<uint32_t> address;
    if (!link.settings.host.empty()) {
        if (!link.hostAddress) {
            // The pump connects as soon as the answer has come.
            if (!link.hostLookup) {
                link.hostLookup = std::make_unique<HostLookupJob>(link.settings.host, CurrentHostLookup());
            }
            return std::nullopt;
        }
        // Taking the answer empties it, so a later connect looks the name up again, also after a
        // look-up that found nothing.
        address = std::exchange(link.hostAddress, std::nullopt);
    } else if (GameConnection* main = TheMainConnection()) {
        address = platform::PeerAddressOf(main->Handle());
    }
    if (!address || *address == 0) {
        return std::nullopt;
    }
    const std::u16string host =
        WidenedText(link.settings.host.empty() ? DottedAddress(*address) : link.settings.host);
    link.webHost = host;
    // With no mail domain configured, mail follows the host in use, which may be the game server's
    // dotted address.
    if (link.settings.mailDomain.empty()) {
        link.mailDomain = host;
    }
    return MessengerEndpoint{*address, link.settings.port};
}

MessengerConnectionHooks LinkHooks() {
    MessengerConnectionHooks hooks;
    hooks.mayConnect = [] { return IsMainConnectionOpen(); };
    hooks.tearingDown = [] { return TheShutdownState().ShutdownStarted; };
    // The clock is fetched on each call, so SetMessengerClock takes effect on an existing
    // connection; null falls back to the steady clock, which does not jump when the system time is
    // set.
    hooks.nowSeconds = [] {
        const MessengerClock clock = Link().clock;
        return clock != nullptr ? clock() : SteadySeconds();
    };
    hooks.endpoint = CurrentEndpoint;
    hooks.onLine = HandleGmsLine;
    return hooks;
}

} // namespace

namespace {

// The stores keep a lock of their own, so a reset empties them in place.
struct MessengerStores {
    MessageStore messages;
    AddressStore addresses;

    void Reset() {
        messages.Clear();
        addresses.Clear();
    }
};

} // namespace

MessageStore& TheMessageStore() {
    return ContextObject<MessengerStores>().messages;
}

AddressStore& TheAddressStore() {
    return ContextObject<MessengerStores>().addresses;
}

CGMSSock* TheGmsSock() {
    return Link().sock.get();
}

// Stricter than GmsConnectionOpen, which does not ask whether the socket is still connecting.
bool IsMessengerConnected() {
    const CGMSSock* sock = TheGmsSock();
    return sock != nullptr && sock->Handle() != platform::NoSocket && !sock->IsConnecting();
}

const std::u16string& MessengerMailDomain() {
    return Link().mailDomain;
}

const std::u16string& MessengerWebHost() {
    return Link().webHost;
}

bool GmsQueueLine(std::u16string_view line) {
    CGMSSock* sock = TheGmsSock();
    return sock != nullptr && sock->QueueLine(line);
}

bool GmsConnectionOpen() {
    const CGMSSock* sock = TheGmsSock();
    return sock != nullptr && sock->Handle() != platform::NoSocket;
}

void SetMessengerClock(MessengerClock clock) {
    Link().clock = clock;
}

void StartMessenger(const MessengerSettings& settings) {
    MessengerLink& link = Link();
    // The old socket and look-up go before the settings change, so an answer for the former host
    // cannot be used for the new one.
    link.sock.reset();
    link.hostLookup.reset();
    link.hostAddress.reset();
    link.settings = settings;
    link.mailDomain = WidenedText(settings.mailDomain.empty() ? settings.host : settings.mailDomain);
    link.webHost = WidenedText(settings.host);
    Messenger().Reset();
    Messenger().MessengerId = settings.accountId;
    // No address is known yet, so 0 is passed; the endpoint hook works out the real one.
    link.sock = std::make_unique<CGMSSock>(MessengerEndpoint{0, settings.port}, LinkHooks());
}

void CreateMessagingConnection() {
    StartMessenger(ReadMessengerSettings());
}

void DeleteMessagingConnection() {
    Link().sock.reset();
    Messenger().MessengerId = -1;
    Messenger().MessengerListState = MessengerNotAvailable;
}

void ForgetMessengerOfTheSession() {
    ResetMessageStore();
    ResetAddressStore();
    // Comes last because ResetMessageStore sets the list state to MessengerProcessingList, and the
    // state has to end as MessengerNotAvailable.
    DeleteMessagingConnection();
}

void PumpMessenger() {
    MessengerLink& link = Link();
    // Done before the poll so that the socket can use the address in the same pump. An unfinished
    // look-up yields no result and is asked again next time.
    if (link.hostLookup) {
        if (std::optional<std::vector<uint32_t>> addresses = link.hostLookup->Result()) {
            link.hostLookup.reset();
            link.hostAddress = addresses->empty() ? 0 : addresses->front();
            // The connect that waited for the look-up goes now rather than a reconnect interval later.
            Messenger().LastReconnectTime.reset();
        }
    }
    if (CGMSSock* sock = TheGmsSock()) {
        sock->Poll();
    }
    OpenWaitingMessengerWindows();
}

void OpenWaitingMessengerWindows() {
    DesktopLayoutState& layout = TheDesktopLayout();
    // The waiting flags stay set until a session is active and the connection is complete, so a
    // later pump tries again.
    if (!(layout.messengerInboxWaits || layout.messengerWebViewWaits) || !TheGameSession().Active() ||
        !IsMessengerConnected()) {
        return;
    }
    // The flag is cleared before the window opens, so one wait opens the window once.
    if (std::exchange(layout.messengerInboxWaits, false)) {
        OpenMessengerInboxWindow();
    }
    if (std::exchange(layout.messengerWebViewWaits, false)) {
        OpenMessengerWebView();
    }
}

void ResetMessageStore() {
    Messenger().MessengerListState = MessengerProcessingList;
    TheMessageStore().Clear();
}

void ResetAddressStore() {
    TheAddressStore().Clear();
}

// Goes straight to the socket, past the outbox hooks that SendMessengerCommand honours, and
// returns false when there is no socket or the line cannot be formatted.
bool GmsSendLine(int kind, std::u16string_view argument) {
    CGMSSock* sock = TheGmsSock();
    if (sock == nullptr) {
        return false;
    }
    std::u16string line;
    if (!FormatGmsCommand(line, kind, argument)) {
        return false;
    }
    if (kind == GmsRequestList) {
        Messenger().MessengerListState = MessengerWaitingForList;
    }
    return sock->QueueLine(line);
}

bool GmsSendAsciiLine(int kind, std::string_view argument) {
    return GmsSendLine(kind, WidenedText(argument));
}
