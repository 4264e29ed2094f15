/*
 * Shows a staff member the current help page and carries out what they choose to do with it.
 * HandleGmPageDetails parses a packet into a GmPageRecord, shows it as markup in one reusable view
 * and keeps the record in State(). A right click on the view opens ShowGmPageMenu, and the choice
 * comes back to RunGmMenuChoice, which reads the kept record and sends spoken commands or command
 * packets. Resolving a page closes the view, while escalating first opens EscalateGump, whose OK
 * calls SendEscalation. The record outlives the view until a new page or ResetGmPages replaces it.
 */
#include "chat/gm_page.h"

#include "chat/chat_packet_handlers.h"
#include "chat/escalate_gump.h"
#include "chat/shard_session_commands.h"
#include "chat/speech_services.h"
#include "core/call_hook.h"
#include "core/hook_tables.h"
#include "core/random_number.h"
#include "display/system_lines.h"
#include "net/builders/text_builders.h"
#include "net/connection.h"
#include "net/connection_registry.h"
#include "net/network_state.h"
#include "net/packet_fields.h"
#include "net/shard_session.h"
#include "platform/display.h"
#include "resources/facets.h"
#include "ui/gump_list.h"
#include "ui/html_view.h"
#include "ui/menu_bar_clearance.h"
#include "ui/menu_window.h"
#include "ui/mouse_capture.h"
#include "world/player_session.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace {

constexpr int MessageHue = 33;
constexpr int MessageFont = 3;
constexpr uint8_t VisibilityCommand = 0x6B;
constexpr uint8_t ResolutionCommand = 0xDB;
constexpr uint8_t EscalationCommand = 0xEF;
constexpr int32_t EscalationCode = 14;
constexpr int32_t ViewColour = 0;
constexpr size_t PageTextLimit = 0x7FFF;

struct GmPageState {
    GmPageRecord record;
    Weak<Gump> view;
};

GmPageState& State() {
    return ContextObject<GmPageState>();
}

// The page view: the one text view whose right button opens the staff menu.
class GmPageView : public HtmlView {
  public:
    GmPageView() : HtmlView(nullptr, 0, HtmlReadOnly, false, false) {
        SetTypeName("gm page view");
        SetRect(10, 10, 300, 170);
        SetMovable(true);
        Link(nullptr);
        // Its first line would lie under the menu bar.
        PlaceBelowMenuBar(*this);
    }
    void OnRButtonDown(int32_t, int32_t) override {
        // The menu takes the pointer from here on; a capture kept by the view would take the next
        // press from every other window.
        ReleaseMouseCapture(this);
        const platform::Point pointer = platform::TheDisplay().PointerPosition();
        ShowGmPageMenu(pointer.x, pointer.y);
    }
};

// A view that is closed but not yet gone counts as absent. The cast holds because
// HandleGmPageDetails stores nothing but a GmPageView in this link; keep it so.
GmPageView* OpenView() {
    Gump* view = State().view.Get();
    return view != nullptr && !view->IsClosed() ? static_cast<GmPageView*>(view) : nullptr;
}

void CloseView() {
    if (GmPageView* view = OpenView()) {
        view->Close();
    }
    // Dropping the link at once means the next page gets a new view. With no view open the
    // function changes nothing else.
    State().view.Reset();
}

std::u16string Widened(std::string_view text) {
    std::u16string wide;
    for (const char c : text) {
        // The cast keeps bytes from 0x80 up from being sign-extended where char is signed: 0xE9
        // becomes U+00E9, not U+FFE9.
        wide.push_back(static_cast<unsigned char>(c));
    }
    return wide;
}

// Text from the paging player or the server reaches the view as text, never as markup.
std::u16string Escaped(std::u16string_view text) {
    // The result is built in one pass over the source, so the ampersand of an entity just written
    // is not escaped a second time.
    std::u16string escaped;
    for (const char16_t c : text) {
        switch (c) {
        case u'<':
            escaped += u"&lt;";
            break;
        case u'>':
            escaped += u"&gt;";
            break;
        case u'&':
            escaped += u"&amp;";
            break;
        default:
            escaped.push_back(c);
        }
    }
    return escaped;
}

// Output is cut at 511 characters, so text of unknown length, such as the page text, is joined as
// strings instead. The values must match the format's types exactly.
std::string Printed(const char* format, auto... values) {
    char line[512];
    std::snprintf(line, sizeof line, format, values...);
    return line;
}

// The break tag is part of the result, so it must reach the view without passing through Escaped.
const char* PageTypeText(uint32_t type) {
    switch (type) {
    case 0:
        return "STUCK<BR>";
    case 1:
        return "OTHER<BR>";
    case 2:
        return "HARASSMENT<BR>";
    case 3:
        return "ADVICE<BR>";
    case 4:
        return "TRANSFER<BR>";
    case 8:
        return "HELPME<BR>";
    default:
        return "UNKNOWN<BR>";
    }
}

// The sizes are compared first because std::equal reads as many characters from b as a has.
bool SameNameNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// A signed length byte and that many bytes, cut to the buffer; never past the packet.
std::string ReadName(PacketReader& packet, size_t limit) {
    // A length byte of 0x80 or more is negative and counts as 0. All the announced bytes are
    // consumed even when the name is cut, so that the next field is read from its right place:
    // length 40 with limit 30 reads 40 and keeps 30.
    const auto length = static_cast<int8_t>(packet.ReadByte());
    const size_t count = length > 0 ? static_cast<size_t>(length) : 0;
    const std::span<const uint8_t> bytes = packet.ReadBytes(std::min(count, packet.Remaining()));
    std::string name(bytes.begin(), bytes.end());
    name = name.substr(0, std::min({name.find('\0'), name.size(), limit}));
    return name;
}

void Speak(const std::string& command) {
    SendSpeechAsUnicode(command.c_str(), static_cast<int>(command.size()), 0);
}

void SendCommandText(uint8_t type, const std::string& text) {
    PacketWriter packet;
    BuildCommandTextPacket(packet, type, text);
    SendPacket(packet);
}

// Begins with the same command as Stop Follow, whatever the code. Escalation then stops here and
// leaves the page view open until SendEscalation closes it; the other codes finish the page at
// once.
void Resolve(int32_t code) {
    Speak(Printed("=fl #%u", ThePlayerSession().PlayerSerial));
    if (code == EscalationCode) {
        // The dialog links itself into the window list in its constructor, so no pointer is kept
        // here.
        new EscalateGump(EscalationCode);
        return;
    }
    SendCommandText(VisibilityCommand, "vislist 0");
    SetPagedPlayerSerial(NoPagedPlayer);
    SendCommandText(ResolutionCommand, Printed("%d", code));
    CloseView();
}

} // namespace

// Reads the fields strictly in wire order; the skipped bytes hold the place of fields the record
// does not keep, and moving any read shifts all that follow.
std::optional<GmPageRecord> ReadGmPage(PacketReader& packet) {
    GmPageRecord page;
    packet.Skip(4);
    page.callNumber = packet.ReadUInt32();
    page.customerValueA = packet.ReadUInt32();
    page.customerValueB = packet.ReadUInt32();
    page.customerSerial = packet.ReadUInt32();
    page.customerName = ReadName(packet, CustomerNameLength);
    packet.Skip(2);
    page.shardName = ReadName(packet, ShardNameLength);
    page.callTime = packet.ReadUInt32();
    page.facet = packet.ReadUInt16();
    page.x = packet.ReadUInt32();
    page.y = packet.ReadUInt32();
    page.z = static_cast<int32_t>(packet.ReadUInt32());
    page.volume = packet.ReadUInt32();
    page.rank = packet.ReadUInt32();
    packet.Skip(4);
    page.pageType = packet.ReadUInt32();
    page.local = packet.ReadByte() != 0;
    const std::span<const uint8_t> language = packet.ReadBytes(3);
    page.language.assign(language.begin(), language.end());
    const uint16_t units = packet.ReadUInt16();
    // Checked once after the fixed fields, before the record is used. The text below cannot run
    // past the packet, since its count is cut to what remains.
    if (packet.IsBad()) {
        return std::nullopt;
    }
    // The text's units are little-endian; as many as the packet holds.
    const size_t count = std::min<size_t>({units, packet.Remaining() / 2, PageTextLimit});
    const std::span<const uint8_t> text = packet.ReadBytes(2 * count);
    for (size_t at = 0; at + 1 < text.size(); at += 2) {
        // The low byte comes first: 41 00 gives the letter A.
        page.text.push_back(static_cast<char16_t>(text[at] | text[at + 1] << 8));
    }
    return page;
}

// 3725 seconds give "1h 2m 5s", and 7200 give "2h 0s", since a part that is zero is left out
// except for the seconds. The comparisons are strict, so exactly 60 stays "60s" and 3600 gives
// "60m 0s".
std::string FormatCallTime(uint32_t seconds) {
    std::string text;
    if (seconds > 3600) {
        text += Printed("%dh ", static_cast<int>(seconds / 3600));
        seconds %= 3600;
    }
    if (seconds > 60) {
        text += Printed("%dm ", static_cast<int>(seconds / 60));
        seconds %= 60;
    }
    return text + Printed("%ds", static_cast<int>(seconds));
}

// Names, language and page text are escaped before they are joined, while the literals and printed
// numbers carry the real break tags. Escaping the finished string instead would turn those tags
// into visible text. Any new field that comes from the packet as text needs Escaped too.
std::u16string BuildGmPageText(const GmPageRecord& page) {
    std::u16string text = u"Customer: " + Escaped(Widened(page.customerName)) +
                          Widened(Printed(" %u (%u) %s<BR>", page.customerValueB, page.customerValueA,
                                          page.customerSerial == OfflineCustomer ? "Offline" : ""));
    text += u"Coords: " + Escaped(Widened(page.shardName)) +
            Widened(Printed(" (%u,%u,%d) map %s<BR>", page.x, page.y, page.z, Facet::GetName(page.facet)));
    text += Widened(Printed("ID: %u  Rank: %u  Volume: %u<BR>", page.callNumber, page.rank, page.volume));
    text += Widened(std::string("Type: ") + PageTypeText(page.pageType));
    text += Widened("Call Time: " + FormatCallTime(page.callTime) + "<BR>");
    text += u"<BR>[" + Escaped(Widened(page.language)) + u"] " + Escaped(page.text);
    return text;
}

const GmPageRecord& TheGmPageRecord() {
    return State().record;
}

PacketStatus HandleGmQueueCount(PacketReader& packet) {
    packet.Skip(2);
    const uint32_t count = packet.ReadUInt32();
    // Tested before the count is shown, so a short packet puts no line on the screen.
    if (packet.IsBad()) {
        return PacketStatus::Malformed;
    }
    const std::string line =
        count == 0 ? "There are currently 0 calls in the global queue that you can answer."
        : count == 1
            ? "There is currently 1 call in the global queue that you can answer."
            : Printed("There are currently %u calls in the global queue that you can answer.", count);
    ShowSystemMessage(MessageHue, MessageFont, line.c_str());
    return PacketStatus::Handled;
}

PacketStatus HandleGmPageDetails(PacketReader& packet) {
    std::optional<GmPageRecord> page = ReadGmPage(packet);
    if (!page) {
        return PacketStatus::Malformed;
    }
    // An empty queue is only reported: a view already open and the record behind it stay as they
    // are, and so does the paged player.
    if (page->callNumber == NoPage) {
        ShowSystemMessage(MessageHue, MessageFont,
                          "There is nothing in the queue available to you at this time.");
        return PacketStatus::Handled;
    }
    // An open view is reused, so pages arriving one after another replace its text instead of
    // piling up windows.
    GmPageView* view = OpenView();
    if (view == nullptr) {
        view = new GmPageView();
        State().view = view;
    }
    view->SetText(BuildGmPageText(*page), ViewColour);
    // The text is built before this, because the move empties the strings in page. From here on
    // the kept record is the one to read.
    State().record = std::move(*page);
    const GmPageRecord& record = State().record;

    NetworkState& network = TheNetworkState();
    const ShardSession* current = network.CurrentShardSession;
    // A page marked local skips the shard comparison. Otherwise having no current session counts
    // as being on another shard, and the null test must come before the name is read.
    if (!record.local && (current == nullptr || !SameNameNoCase(record.shardName, current->name))) {
        CallHook(&ShardSessionCommands::saveShardSessionState);
        // Only a session that has a connection and is logged in counts; the pointer is tested
        // before it is used.
        const bool connected = std::any_of(network.ShardSessionList.begin(), network.ShardSessionList.end(),
                                           [&](const std::unique_ptr<ShardSession>& session) {
                                               return session->connection != nullptr &&
                                                      session->connection->IsLoggedIn() &&
                                                      SameNameNoCase(session->name, record.shardName);
                                           });
        if (connected) {
            // The target is a random point counted from 6000, 2000, not the page's own
            // coordinates, which Goto Scene uses.
            Speak(Printed("=tp (%u %u) f", 6000u + static_cast<uint32_t>(RandomBelow(15)),
                          2000u + static_cast<uint32_t>(RandomBelow(15))));
        } else {
            ShowSystemMessage(MessageHue, MessageFont,
                              ("You are not connected to " + record.shardName + "!").c_str());
        }
        // Returns before the paged player is set, so for a page of another shard the serial stays
        // what it was.
        return PacketStatus::Handled;
    }
    SetPagedPlayerSerial(record.customerSerial);
    return PacketStatus::Handled;
}

void ShowGmPageMenu(int32_t x, int32_t y) {
    // Entries that only open a submenu or separate others get id 0; the ids that do something are
    // the GmMenu constants.
    auto item = [](const char16_t* text, int32_t id) { return MenuItem{text, id, {}, false}; };
    const MenuItem separator{u"", 0, {}, true};
    std::vector<MenuItem> player = {
        item(u"&Find Player", GmMenuFindPlayer), item(u"Goto Scene", GmMenuGotoScene),
        item(u"&Transfer", GmMenuTransfer),      item(u"&Jail", GmMenuJail),
        item(u"See Skills", GmMenuSeeSkills),    item(u"Follow", GmMenuFollow),
        item(u"Stop Follow", GmMenuStopFollow)};
    // The order is part of the protocol: an entry's index is the code Resolve sends, so the third
    // one, Stuck In Map, sends "2". Adding or moving an entry changes the codes of those after it.
    const char16_t* resolutions[] = {u"&Valid Counselor Call",
                                     u"&Harassment",
                                     u"&Stuck In Map",
                                     u"&Improper Counselor Call",
                                     u"&Lag",
                                     u"&Repeat Caller",
                                     u"&Done without Response",
                                     u"&Macroer - Done",
                                     u"Macroer - &Not Macroing",
                                     u"Macroer - &Busted",
                                     u"Improper H&ousing",
                                     u"&Treasure Chest",
                                     u"&Unreachable Corpse"};
    std::vector<MenuItem> done;
    // The bound must equal the number of labels above, and the last id given here must stay within
    // GmMenuLastResolution, or RunGmMenuChoice ignores it.
    for (int32_t i = 0; i < 13; ++i) {
        done.push_back(item(resolutions[i], GmMenuFirstResolution + i));
    }
    done.push_back(separator);
    done.push_back(item(u"&Escalate", GmMenuEscalate));
    std::vector<MenuItem> menu = {{u"&Player", 0, std::move(player), false},
                                  separator,
                                  {u"&Done", 0, std::move(done), false},
                                  separator,
                                  item(u"&Close", GmMenuClose)};
    MenuWindow::Open(x, y, std::move(menu), RunGmMenuChoice);
}

// Works on the record kept last, which may have changed since the menu was opened if another page
// came in.
void RunGmMenuChoice(int32_t id) {
    const GmPageRecord& page = State().record;
    const uint32_t customer = page.customerSerial;
    const uint32_t self = ThePlayerSession().PlayerSerial;
    switch (id) {
    case GmMenuFindPlayer:
        Speak(Printed("=go #%u", customer));
        break;
    case GmMenuGotoScene: {
        // The command names the facet by the first letter of its name in lower case, so a name
        // starting with F gives f.
        const char* facet = Facet::GetName(page.facet);
        const char letter = static_cast<char>(std::tolower(static_cast<unsigned char>(facet[0])));
        // z is signed on the wire and in the view, and so in the command.
        Speak(Printed("=tp (%u %u %d) %c", page.x, page.y, page.z, letter));
        break;
    }
    case GmMenuTransfer:
        Speak(Printed("=tr #%u", customer));
        break;
    case GmMenuJail:
        Speak(Printed("=ip #%u", customer));
        break;
    case GmMenuSeeSkills:
        Speak(Printed("=ss %u", customer));
        break;
    case GmMenuFollow:
        // A customer serial of 0 falls back to the player's own serial, which makes the command
        // the same as Stop Follow.
        Speak(Printed("=fl #%u", customer != 0 ? customer : self));
        break;
    case GmMenuStopFollow:
        Speak(Printed("=fl #%u", self));
        break;
    // Closing sends nothing: the page stays unresolved and the record is kept.
    case GmMenuClose:
        CloseView();
        break;
    case GmMenuEscalate:
        Resolve(EscalationCode);
        break;
    default:
        // Turns the menu id back into the index ShowGmPageMenu added, so the first resolution
        // gives code 0. Ids outside the range do nothing.
        if (id >= GmMenuFirstResolution && id <= GmMenuLastResolution) {
            Resolve(id - GmMenuFirstResolution);
        }
        break;
    }
}

void SendEscalation(int32_t code, std::u16string_view text) {
    PacketWriter packet;
    packet.Begin(0x12);
    packet.WriteByte(EscalationCommand);
    const std::string number = Printed("%d", code);
    // The code travels as decimal digits with their closing zero, which the + 1 includes: 14 is
    // sent as 31 34 00.
    packet.WriteBytes({reinterpret_cast<const uint8_t*>(number.c_str()), number.size() + 1});
    // The length counts bytes, not characters: a text at the dialog's limit of 255 units is
    // announced as 510. The field has 16 bits, so a text must stay below 32768 units.
    packet.WriteUInt16(static_cast<uint16_t>(2 * text.size()));
    packet.WriteUnicode(text);
    SendPacket(packet);
    // Closes the page view only; EscalateGump closes itself after this call.
    CloseView();
}

// The view is closed first because the state holds the only link to it here; with the state
// replaced before that, CloseView would find nothing and the window would stay open.
void ResetGmPages() {
    CloseView();
    State() = GmPageState{};
    SetPagedPlayerSerial(NoPagedPlayer);
}
