/*
 * Shows the received shards with their ping and loss, sorts them and sends the player's choice.
 * Rows follow displayOrder_, which holds positions in the login state's server list, whereas a
 * choice travels as the server's own id. A sort computes a new order and refills the rows; ping
 * results only mark the list, and the next draw refills it. The ways to choose a server meet in
 * SelectServer, which stores the shard, sends the packet, starts the wait for the character list
 * and closes the window.
 */
#include "login/login_flow.h"
#include "login/login_screens.h"
#include "login/login_windows.h"
#include "login/server_connect.h"
#include "login/server_list_order.h"
#include "net/account_session.h"
#include "net/builders/login_builders.h"
#include "net/connection_registry.h"
#include "net/login_state.h"
#include "net/network_state.h"
#include "net/packet_fields.h"
#include "net/ping_service.h"
#include "net/shard_session.h"
#include "resources/cliloc.h"
#include "settings/option_values.h"
#include "settings/preferences.h"
#include "ui/button.h"
#include "ui/gump_manager.h"
#include "ui/input_control.h"
#include "ui/key_codes.h"
#include "ui/scroll_choice_gump.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr int32_t ScreenWidth = 640;
constexpr int32_t ScreenHeight = 480;

Button* AddButton(Gump* parent, int32_t x, int32_t y, int32_t up, int32_t down, int32_t hover,
                  ButtonCallback action, int32_t tooltip) {
    auto* button = new Button(x, y, ButtonType::Push, 0, action, up, down, 0);
    button->SetHoverArt(hover);
    button->SetTooltipId(tooltip);
    button->Link(parent);
    return button;
}

// The id is the entry's index field, not its place in the list. The result points into the vector,
// so it must not be kept across a change of the list; null means no such server.
const ServerEntry* FindServer(int32_t id) {
    const auto& servers = TheLoginState().servers;
    const auto found = std::find_if(servers.begin(), servers.end(),
                                    [id](const ServerEntry& entry) { return entry.index == id; });
    return found == servers.end() ? nullptr : &*found;
}

// The text field is a cliloc number, resolved when the heading is built.
struct ColumnHeading {
    int32_t x;
    int32_t font;
    int32_t hue;
    int32_t text;
};
constexpr ColumnHeading ColumnHeadings[] = {
    {155, 1, 88, 1044579}, {400, 1, 14, 1044577}, {470, 9, 995, 1044578}};
constexpr int32_t HeadingY = 70;
constexpr int32_t HeadingWidth = 300, HeadingHeight = 30, HeadingLength = 30;

void AddColumnHeading(Gump* list, const ColumnHeading& heading) {
    auto* label = new UnicodeInputControl(heading.x, HeadingY, HeadingWidth, HeadingHeight, EntryMode::Text,
                                          HeadingLength, heading.font, heading.hue, false, false, false);
    label->SetReadOnly(true);
    WideString text;
    GetCliloc(text, heading.text, 1);
    // The string's pointer can be null, so an empty literal stands in for it.
    label->SetText(text.c_str() != nullptr ? text.c_str() : u"");
    // All colour bits set, which is white in either format: 16 bits in 565, 15 otherwise.
    label->SetColour(TheOptionValues().use565 ? 0xFFFF : 0x7FFF);
    label->Link(list);
}

// The time-zone byte of servers that every sort puts last.
constexpr int8_t UnsortedTimeZone = 50;
// The ping sort's key for a server whose entry holds no measurement yet.
constexpr int64_t UnmeasuredPing = 999999;

// Calls keyOf with each position in the server list, except for servers in the unsorted time zone:
// those get no key, which is what puts them behind the others.
template <typename KeyOf> std::vector<size_t> OrderBy(KeyOf keyOf) {
    const auto& servers = TheLoginState().servers;
    std::vector<std::optional<int64_t>> keys;
    keys.reserve(servers.size());
    for (size_t entry = 0; entry < servers.size(); ++entry) {
        keys.push_back(servers[entry].timeZone == UnsortedTimeZone ? std::nullopt : keyOf(entry));
    }
    return SortedServerOrder(keys);
}

// The sort buttons belong to the list inside the window.
template <void (ServerListGump::*Sort)()> void SortOpenServerList(Gump*) {
    // The callback is a plain function that carries no window pointer, so the window is looked up
    // at each click. The sort to run comes in as the template argument.
    if (ServerListGump* window = TheLoginWindows().serverList.Get()) {
        (window->*Sort)();
    }
}

// Sets a mark instead of rebuilding the rows, so several results between two draws cost one
// rebuild.
void OnPingResults(int) {
    if (ServerListGump* list = TheLoginWindows().serverList.Get()) {
        list->MarkRefreshPending();
    }
}

} // namespace

ServerListGump::ServerListGump() : Gump(0, 0, nullptr, 1, ScreenWidth, ScreenHeight) {
    AddKind(GumpKind::LoginScreen);
    SetTypeName("ServerList gump");
    SetClosedByCloseAll(false);
    // No picture of its own: the window is its children, and its hit area is its own rule.
    if (PingService* ping = GetPingService()) {
        ping->SetCallback(OnPingResults);
    }
    SetKeyboardFocus(this);
    const auto& servers = TheLoginState().servers;
    highlighted_ = ThePreferenceState().lastServerId;
    // The last used server may be missing from this list; the first entry replaces it, or 0 when
    // the list is empty.
    if (FindServer(highlighted_) == nullptr) {
        highlighted_ = servers.empty() ? 0 : servers.front().index;
    }
    // Kept apart from highlighted_: the next button sends this one, while Enter and the choose
    // button send the highlighted one.
    preselected_ = highlighted_;
    if (const ServerEntry* entry = FindServer(preselected_)) {
        selectedName_ = entry->name;
    }
    list_ = new ScrollChoiceGump(nullptr, 3500, 150, 90, 400, 316, nullptr, true, false);
    ScrollChoiceGump::ServerListActions actions;
    actions.selectServer = OnServerChosen;
    // The list's "Connecting..." box is the one the login flow closes when the server answers.
    actions.keepConnectingNotice = AdoptConnectingNotice;
    actions.sort = {SortOpenServerList<&ServerListGump::SortByTimeZone>,
                    SortOpenServerList<&ServerListGump::SortByLoad>,
                    SortOpenServerList<&ServerListGump::SortByPing>};
    list_->SetServerListActions(actions);
    list_->Link(this);
    auto* strip = new Button(150, 390, ButtonType::Push, 0, nullptr, 1417, 1417, 0);
    strip->SetHoverArt(1417);
    strip->Link(this);
    AddButton(this, 160, 400, 5608, 5610, 5609, OnChooseButton, 100015);
    auto* name = new InputControl(240, 418, 160, 30, EntryMode::Text, 31, 9, 1153, false, false, false);
    name->SetReadOnly(true);
    name->SetText(selectedName_);
    name->Link(this);
    AddButton(this, 610, 445, 5540, 5542, 5541, OnNextButton, 100019);
    AddButton(this, 586, 445, 5537, 5539, 5538, OnBack, 100018);
    for (const ColumnHeading& heading : ColumnHeadings) {
        AddColumnHeading(this, heading);
    }
    // Fills the rows for the first time, so list_ must be set by now; without it the refresh adds
    // nothing.
    SortByTimeZone();
    AddLoginScreenButtons(this);
}

void ServerListGump::OnClosing() {
    // The callback is taken off before the service stops, so no result is reported to a closing
    // window.
    if (PingService* ping = GetPingService()) {
        ping->ClearCallback();
    }
    PingService::Stop();
    // The keys leave with the list; a box that took them meanwhile (the wait for the character list,
    // whose Enter cancels it) keeps them.
    for (const Gump* focus = KeyboardFocusGump(); focus != nullptr; focus = focus->Parent()) {
        if (focus == this) {
            ClearKeyboardFocus();
            return;
        }
    }
}

// The position in the server list is also the number of the ping entry. A dash stands for no
// service, no entry or no answer yet.
std::string ServerListGump::PingText(size_t entry) {
    const PingService* ping = GetPingService();
    const std::optional<PingEntry> found =
        ping != nullptr ? ping->GetEntry(static_cast<int>(entry)) : std::nullopt;
    if (!found || found->received == 0) {
        return "-";
    }
    char text[16];
    // Pads to three places: an average of 42 becomes a blank followed by 42ms.
    std::snprintf(text, sizeof text, "%3.1ums", found->average);
    return text;
}

std::string ServerListGump::LossText(size_t entry) {
    const PingService* ping = GetPingService();
    const std::optional<PingEntry> found =
        ping != nullptr ? ping->GetEntry(static_cast<int>(entry)) : std::nullopt;
    // Also keeps the division below from dividing by zero.
    if (!found || found->sent == 0) {
        return "-";
    }
    // The cast makes this a floating-point division: 6 answers to 8 pings give 100 - 75 = 25,
    // shown as 25%. With integers 6 / 8 would be 0.
    const long double loss = 100.0L - static_cast<long double>(found->received) / found->sent * 100.0L;
    // A server that has answered nothing shows a dash, not 100%.
    if (loss >= 100.0L) {
        return "-";
    }
    char text[16];
    std::snprintf(text, sizeof text, "%3.0Lf%%", loss);
    return text;
}

void ServerListGump::RefreshPingColumns() {
    refreshPending_ = false;
    if (list_ == nullptr) {
        return;
    }
    list_->ClearEntries();
    list_->ClearCount();
    const auto& servers = TheLoginState().servers;
    for (const size_t entry : displayOrder_) {
        // The order may come from an earlier state of the server list, so positions past its end
        // are skipped.
        if (entry < servers.size()) {
            list_->AddEntry(servers[entry].index, servers[entry].name, 0, PingText(entry).c_str(),
                            LossText(entry).c_str());
        }
    }
    list_->Redraw();
}

void ServerListGump::ApplyOrder(const std::vector<size_t>& order) {
    // The order is kept until the next sort: new ping results change the texts but do not move the
    // rows.
    displayOrder_ = order;
    RefreshPingColumns();
}

void ServerListGump::SortByTimeZone() {
    const auto& servers = TheLoginState().servers;
    ApplyOrder(OrderBy([&](size_t entry) { return std::optional<int64_t>(servers[entry].timeDifference); }));
}

// Puts the server with the lowest percentage first.
void ServerListGump::SortByLoad() {
    const auto& servers = TheLoginState().servers;
    ApplyOrder(OrderBy([&](size_t entry) { return std::optional<int64_t>(servers[entry].percentFull); }));
}

void ServerListGump::SortByPing() {
    const PingService* ping = GetPingService();
    // Three ranks arise: measured servers by average, then those with an entry but no answer, then
    // those without an entry. Averages of 80 and 40, one unanswered and one unknown server come
    // out as 40, 80, unanswered, unknown.
    ApplyOrder(OrderBy([ping](size_t entry) -> std::optional<int64_t> {
        const std::optional<PingEntry> found =
            ping != nullptr ? ping->GetEntry(static_cast<int>(entry)) : std::nullopt;
        if (!found) {
            return std::nullopt;
        }
        return found->received > 0 ? int64_t{found->average} : UnmeasuredPing;
    }));
}

void ServerListGump::Draw(Painter& painter) {
    // The refill has to come before the base class draws, so that this draw already shows the new
    // rows.
    if (refreshPending_) {
        RefreshPingColumns();
    }
    Gump::Draw(painter);
}

bool ServerListGump::HitTest(int32_t x, int32_t y) const {
    // Reaches past the window's own size: 640 by 480 accepts x up to 839 and y up to 629.
    return x >= 0 && y >= 0 && x < Width() + 200 && y < Height() + 150;
}

void ServerListGump::OnKey(int key) {
    if (key == KeyEnter) {
        OnEnter();
    }
}

void ServerListGump::OnEnter() {
    SelectServer(highlighted_);
}

void ServerListGump::SelectServer(int32_t id) {
    const ServerEntry* entry = FindServer(id);
    // An unknown id changes nothing and sends nothing.
    if (entry == nullptr) {
        return;
    }
    CopyCut(TheAccountSession().ShardName, std::string_view(entry->name));
    Preferences::WriteKey(PreferenceKey::LastServerID, std::to_string(id).c_str());
    NetworkState& network = TheNetworkState();
    if (!network.ShardSessionList.empty()) {
        network.ShardSessionList.front()->name = entry->name;
    }
    PacketWriter select(3);
    // The packet carries the id in 16 bits; the preferences keep it whole.
    BuildSelectServerPacket(select, static_cast<uint16_t>(id));
    SendPacket(select);
    ThePreferenceState().lastServerId = id;
    // Must come before the window closes: the wait's box can then hold the keyboard focus, and
    // OnClosing leaves it alone.
    StartCharacterListWait();
    // Trailing blanks would end up in the per-character folder's name.
    for (size_t length = std::strlen(TheAccountSession().ShardName);
         length > 0 && TheAccountSession().ShardName[length - 1] == ' '; --length) {
        // Cuts from the end one blank at a time; blanks inside the name stay, and a name of blanks
        // alone becomes empty.
        TheAccountSession().ShardName[length - 1] = '\0';
    }
    CloseLoginWindow(TheLoginWindows().serverList);
}

void ServerListGump::OnServerChosen(int32_t id) {
    SelectServer(id);
}

void ServerListGump::OnNextButton(Gump* listGump) {
    auto* list = static_cast<ServerListGump*>(listGump);
    if (list == nullptr) {
        return;
    }
    list->SetVisible(false);
    // Sends the server picked when the window opened, not a row highlighted since.
    SelectServer(list->preselected_);
}

void ServerListGump::OnChooseButton(Gump* listGump) {
    auto* list = static_cast<ServerListGump*>(listGump);
    if (list == nullptr) {
        return;
    }
    // A choice that names no listed server leaves the list up rather than hiding it for good.
    if (FindServer(list->highlighted_) != nullptr) {
        list->SetVisible(false);
        SelectServer(list->highlighted_);
    }
}

void ServerListGump::OnBack(Gump*) {
    // Closing runs OnClosing, which also ends the pings.
    CloseLoginWindow(TheLoginWindows().serverList);
    OpenMainMenu();
}
