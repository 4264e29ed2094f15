#include "windows/server/server_window_handlers.h"

#include "chat/incoming_speech.h"
#include "core/call_hook.h"
#include "core/ticks.h"
#include "core/wide_text.h"
#include "display/chat_hooks.h"
#include "display/display_backend.h"
#include "display/game_area.h"
#include "net/builders/text_builders.h"
#include "net/builders/trade_builders.h"
#include "net/connection_registry.h"
#include "net/network_state.h"
#include "net/packet_fields.h"
#include "platform/browser.h"
#include "platform/utf_text.h"
#include "resources/ascii_font.h"
#include "resources/def_tables.h"
#include "resources/gump_art.h"
#include "settings/paced_preferences.h"
#include "settings/preferences.h"
#include "ui/application_requests.h"
#include "ui/desktop_layout.h"
#include "ui/gump.h"
#include "ui/gump_hit_test.h"
#include "ui/hue_picker_gump.h"
#include "ui/menu_bar_clearance.h"
#include "view/target_answers.h"
#include "windows/containers/trade_gump.h"
#include "windows/desktop/opened_windows.h"
#include "windows/desktop/window_openers.h"
#include "windows/server/server_requested_windows.h"
#include "windows/server/web_page_offer.h"
#include "world/container.h"
#include "world/map_item.h"
#include "world/mobile.h"
#include "world/object_lookup.h"
#include "world/placement_preview.h"
#include "world/world_model.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr uint8_t CancelFlags = 3;
constexpr size_t ObjectListValues = 5;
constexpr size_t PaperdollTitleLength = 60;
constexpr int32_t OwnPaperdollArt = 10;
constexpr int32_t OtherPaperdollArt = 11;
constexpr int32_t FirstCourseArt = 5021;
constexpr int32_t PinMarginX = 24;
constexpr int32_t PinMarginY = 31;
constexpr uint8_t PinEditAction = 7;
constexpr uint8_t PinDeniedAction = 8;
constexpr int32_t TipFont = 6;
constexpr int32_t TipWidth = 214;
constexpr size_t TipRows = 100;
constexpr size_t TipRowLength = 80;
constexpr size_t BookTitleLength = 60;
constexpr size_t BookAuthorLength = 30;
constexpr size_t BookTitleCharacters = 59;
constexpr size_t BookAuthorCharacters = 29;
constexpr size_t BookPageLines = 20;
constexpr size_t BookLineCharacters = 79;
constexpr size_t BoardNameLength = 30;
constexpr size_t BoardNameCharacters = 31;
constexpr size_t PosterCharacters = 29;
constexpr size_t SubjectCharacters = 79;
constexpr size_t BulletinBodyLines = 80;
constexpr size_t TradeNameLength = 30;
constexpr uint16_t ArtTableOffset = 0x4000;
constexpr uint16_t GraphicMask = 0x3FFF;

Mobile* AsMobile(DynamicObject* object) {
    return object != nullptr && object->IsMobile() ? static_cast<Mobile*>(object) : nullptr;
}

Container* AsContainer(DynamicObject* object) {
    return object != nullptr && object->IsContainer() ? static_cast<Container*>(object) : nullptr;
}

MapItem* AsMapItem(DynamicObject* object) {
    return object != nullptr && object->IsMapItem() ? static_cast<MapItem*>(object) : nullptr;
}

// The first top-level window of the kind that shows the object.
Gump* FindWindowOf(GumpKind kind, const WorldObject* object) {
    for (Gump* gump : GumpsFrontToBack()) {
        if (gump->Is(kind) && !gump->IsClosed() && gump->OwnerObject() == object) {
            return gump;
        }
    }
    return nullptr;
}

// Bytes of a text field up to its first NUL.
std::string TextOf(std::span<const uint8_t> bytes) {
    std::string text(bytes.begin(), bytes.end());
    text.resize(std::min(text.size(), text.find('\0')));
    return text;
}

std::string CutText(std::string text, size_t characters) {
    if (text.size() > characters) {
        text.resize(characters);
    }
    return text;
}

// A UTF-8 field as at most the given number of UTF-16 characters, back in UTF-8 for the windows.
std::string CutUtf8(std::string_view text, size_t characters) {
    std::u16string wide = platform::Utf8ToUtf16(text.substr(0, std::min(text.size(), text.find('\0'))));
    if (wide.size() > characters) {
        wide.resize(characters);
    }
    return platform::Utf16ToUtf8(wide);
}

std::string ReadByteCountedText(PacketReader& packet) {
    const uint8_t length = packet.ReadByte();
    return TextOf(packet.ReadBytes(length));
}

std::string ReadWordCountedText(PacketReader& packet) {
    const uint16_t length = packet.ReadUInt16();
    return TextOf(packet.ReadBytes(length));
}

// count big-endian UTF-16 characters.
std::u16string ReadBigEndianUnicode(PacketReader& packet, size_t count) {
    const std::span<const uint8_t> bytes = packet.ReadBytes(count * 2);
    std::u16string text;
    text.reserve(bytes.size() / 2);
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        text.push_back(static_cast<char16_t>((bytes[i] << 8) | bytes[i + 1]));
    }
    return text;
}

// A target request that carries a placement preview keeps the stored cursor flags.
void BeginServerTarget(uint8_t type, uint32_t cursorId) {
    CallHook(&ApplicationRequests::beginTargeting);
    TargetRequestRecord& request = TheNetworkState().TargetRequest;
    request.cursorId = cursorId;
    request.type = type;
}

// Rows of 80 bytes that fit 214 pixels of the tip font; carriage returns end lines.
std::vector<std::string> WrapTipText(std::string text) {
    std::replace(text.begin(), text.end(), '\r', '\n');
    std::vector<std::string> rows;
    size_t start = 0;
    while (start <= text.size() && rows.size() < TipRows) {
        const size_t end = std::min(text.find('\n', start), text.size());
        std::string paragraph = text.substr(start, end - start);
        size_t at = 0;
        do {
            const std::string rest = paragraph.substr(at);
            const int32_t lastInLine = AsciiFont::FindLineBreak(TipFont, rest.c_str(), TipWidth);
            const size_t length = lastInLine < 0 ? rest.size() : static_cast<size_t>(lastInLine) + 1;
            rows.push_back(CutText(rest.substr(0, length), TipRowLength - 1));
            at += length;
            if (at < paragraph.size() && paragraph[at] == ' ') {
                ++at;
            }
        } while (at < paragraph.size() && rows.size() < TipRows);
        start = end + 1;
    }
    return rows;
}

// A graphic that "art.def" replaces shows its replacement, and a hue of 0 takes the table's.
void ApplyArtTableRule(uint16_t& graphic, uint16_t& hue) {
    const DefTable* art = DefTables::Get(DefTableSlot::Art);
    const auto artId = static_cast<uint16_t>((graphic & GraphicMask) + ArtTableOffset);
    const DefEntry* entry = art != nullptr ? art->Find(artId) : nullptr;
    if (entry == nullptr) {
        return;
    }
    if (hue == 0) {
        hue = static_cast<uint16_t>(entry->value);
    }
    graphic = static_cast<uint16_t>((art->Lookup(artId, 0) - ArtTableOffset) & GraphicMask);
}

PacketStatus ReadBookHeader(PacketReader& packet, bool counted) {
    const uint32_t serial = packet.ReadUInt32();
    const uint8_t writable = packet.ReadByte();
    const uint8_t secondFlag = packet.ReadByte();
    const uint16_t pageCount = packet.ReadUInt16();
    std::string title;
    std::string author;
    if (counted) {
        title = ReadWordCountedText(packet);
        author = ReadWordCountedText(packet);
    } else {
        title = TextOf(packet.ReadBytes(BookTitleLength));
        author = TextOf(packet.ReadBytes(BookAuthorLength));
    }
    if (packet.IsBad()) {
        return PacketStatus::Malformed;
    }
    DynamicObject* book = FindObjectBySerial(serial);
    if (book == nullptr) {
        return PacketStatus::Handled;
    }
    title = CutUtf8(title, BookTitleCharacters);
    author = CutUtf8(author, BookAuthorCharacters);
    if (Gump* window = FindWindowOf(GumpKind::BookGump, book)) {
        UpdateBookHeader(window, title, author);
        return PacketStatus::Handled;
    }
    OpenBookWindow(book, title, author, pageCount, writable, secondFlag, counted ? 2 : 1);
    return PacketStatus::Handled;
}

struct BulletinHeader {
    std::string poster;
    std::string subject;
    std::string time;
};

BulletinHeader ReadBulletinHeader(PacketReader& packet) {
    BulletinHeader header;
    header.poster = CutUtf8(ReadByteCountedText(packet), PosterCharacters);
    header.subject = CutUtf8(ReadByteCountedText(packet), SubjectCharacters);
    header.time = CutUtf8(ReadByteCountedText(packet), SubjectCharacters);
    return header;
}

PacketStatus HandleBoardOpen(PacketReader& packet) {
    const uint32_t boardSerial = packet.ReadUInt32();
    const std::string name = TextOf(packet.ReadBytes(BoardNameLength));
    if (packet.IsBad()) {
        return PacketStatus::Malformed;
    }
    DynamicObject* board = FindObjectBySerial(boardSerial);
    if (board == nullptr) {
        return PacketStatus::Handled;
    }
    if (Gump* window = FindWindowOf(GumpKind::BulletinBoardGump, board)) {
        window->BringToFront(false);
        window->ClampToScreen();
        return PacketStatus::Handled;
    }
    OpenBulletinBoard(board, CutText(name, BoardNameCharacters));
    return PacketStatus::Handled;
}

PacketStatus HandleBoardSummary(PacketReader& packet) {
    const uint32_t boardSerial = packet.ReadUInt32();
    const uint32_t messageSerial = packet.ReadUInt32();
    const uint32_t parentSerial = packet.ReadUInt32();
    const BulletinHeader header = ReadBulletinHeader(packet);
    if (packet.IsBad()) {
        return PacketStatus::Malformed;
    }
    Container* board = AsContainer(FindObjectBySerial(boardSerial));
    DynamicObject* message = FindObjectBySerial(messageSerial);
    if (board == nullptr || message == nullptr) {
        return PacketStatus::Handled;
    }
    if (Gump* window = FindWindowOf(GumpKind::BulletinBoardGump, board)) {
        AddBulletinMessageLine(window, message, FindObjectBySerial(parentSerial), header.poster,
                               header.subject, header.time);
    }
    return PacketStatus::Handled;
}

PacketStatus HandleBoardMessage(PacketReader& packet) {
    packet.ReadUInt32();
    const uint32_t messageSerial = packet.ReadUInt32();
    const BulletinHeader header = ReadBulletinHeader(packet);
    packet.Skip(4);
    const uint8_t pairs = packet.ReadByte();
    packet.Skip(size_t{pairs} * 4);
    const uint8_t lineCount = packet.ReadByte();
    std::vector<std::string> body;
    for (uint8_t i = 0; i < lineCount && !packet.IsBad(); ++i) {
        const uint8_t length = packet.ReadByte();
        const std::span<const uint8_t> bytes = packet.ReadBytes(length);
        if (body.size() < BulletinBodyLines) {
            // The length counts a final NUL; a length of 0 is an empty line.
            body.push_back(TextOf(bytes.first(bytes.empty() ? 0 : bytes.size() - 1)));
        }
    }
    if (packet.IsBad()) {
        return PacketStatus::Malformed;
    }
    DynamicObject* message = FindObjectBySerial(messageSerial);
    if (message == nullptr) {
        return PacketStatus::Handled;
    }
    OpenBulletinMessage(message, header.poster, header.subject, header.time, body);
    return PacketStatus::Handled;
}

} // namespace

PacketStatus HandleTargetPacket(PacketReader& packet) {
    const uint8_t type = packet.ReadByte();
    const uint32_t cursorId = packet.ReadUInt32();
    const uint8_t flags = packet.ReadByte();
    if (packet.IsBad()) {
        return PacketStatus::Malformed;
    }
    if (flags == CancelFlags) {
        // The answer names the request being cancelled, not this packet's.
        SendTargetCancel();
        return PacketStatus::Handled;
    }
    BeginServerTarget(type, cursorId);
    TheNetworkState().TargetRequest.cursorFlags = flags;
    return PacketStatus::Handled;
}

PacketStatus HandleMultiTargetPacket(PacketReader& packet) {
    const uint8_t type = packet.ReadByte();
    const uint32_t cursorId = packet.ReadUInt32();
    packet.Skip(12);
    const uint16_t multiId = packet.ReadUInt16();
    const uint16_t offsetX = packet.ReadUInt16();
    const uint16_t offsetY = packet.ReadUInt16();
    const uint16_t offsetZ = packet.ReadUInt16();
    if (packet.IsBad()) {
        return PacketStatus::Malformed;
    }
    BeginServerTarget(type, cursorId);
    if (PlacementPreview* preview = ThePlacementPreview()) {
        preview->LoadMulti(multiId, static_cast<int16_t>(offsetX), static_cast<int16_t>(offsetY),
                           static_cast<int16_t>(offsetZ));
    }
    return PacketStatus::Handled;
}

PacketStatus HandleObjectListTargetPacket(PacketReader& packet) {
    const uint8_t type = packet.ReadByte();
    const uint32_t cursorId = packet.ReadUInt32();
    const uint16_t offsetX = packet.ReadUInt16();
    const uint16_t offsetY = packet.ReadUInt16();
    const uint16_t offsetZ = packet.ReadUInt16();
    const uint16_t count = packet.ReadUInt16();
    if (packet.IsBad() || packet.Remaining() < size_t{count} * ObjectListValues * 2) {
        return PacketStatus::Malformed;
    }
    std::vector<ObjectListRecord> records(count);
    for (ObjectListRecord& record : records) {
        record.graphic = packet.ReadUInt16();
        record.hue = packet.ReadUInt16();
        record.x = packet.ReadUInt16();
        record.y = packet.ReadUInt16();
        record.z = packet.ReadUInt16();
    }
    BeginServerTarget(type, cursorId);
    if (PlacementPreview* preview = ThePlacementPreview()) {
        preview->LoadObjectList(records, static_cast<int16_t>(offsetX), static_cast<int16_t>(offsetY),
                                static_cast<int16_t>(offsetZ));
    }
    return PacketStatus::Handled;
}

PacketStatus HandleMenuPacket(PacketReader& packet) {
    const uint32_t serial = packet.ReadUInt32();
    const uint16_t menuId = packet.ReadUInt16();
    const std::string title = ReadByteCountedText(packet);
    const uint8_t count = packet.ReadByte();
    std::vector<MenuChoice> choices;
    for (uint8_t i = 0; i < count && !packet.IsBad(); ++i) {
        MenuChoice choice;
        choice.graphic = packet.ReadUInt16();
        choice.hue = packet.ReadUInt16();
        choice.text = ReadByteCountedText(packet);
        choices.push_back(std::move(choice));
    }
    if (packet.IsBad()) {
        return PacketStatus::Malformed;
    }
    if (!choices.empty() && choices.front().graphic != 0) {
        OpenObjectPickerMenu(title, serial, menuId, choices);
    } else {
        OpenQuestionMenu(title, serial, menuId, choices);
    }
    return PacketStatus::Handled;
}

PacketStatus HandleHuePickerPacket(PacketReader& packet) {
    const uint32_t serial = packet.ReadUInt32();
    const uint16_t value = packet.ReadUInt16();
    const uint16_t graphic = packet.ReadUInt16();
    if (packet.IsBad()) {
        return PacketStatus::Malformed;
    }
    // A second request for the same object only brings the open picker back on screen, so that
    // one request gets one answer.
    if (HuePickerGump* open = HuePickerGump::FindForSerial(serial)) {
        open->ClampToScreen();
        return PacketStatus::Handled;
    }
    OpenServerHuePicker(serial, value, graphic);
    return PacketStatus::Handled;
}

PacketStatus HandleTextEntryPacket(PacketReader& packet) {
    TextEntryRequest request;
    request.serial = packet.ReadUInt32();
    request.parentId = packet.ReadUInt16();
    request.title = ReadWordCountedText(packet);
    request.cancelFlag = packet.ReadByte();
    request.style = packet.ReadByte();
    request.maximum = packet.ReadUInt32();
    request.description = ReadWordCountedText(packet);
    if (packet.IsBad()) {
        return PacketStatus::Malformed;
    }
    OpenTextEntry(request);
    return PacketStatus::Handled;
}

PacketStatus HandlePromptPacket(PacketReader& packet) {
    const uint32_t serial = packet.ReadUInt32();
    const uint32_t promptId = packet.ReadUInt32();
    packet.ReadUInt32();
    if (packet.IsBad()) {
        return PacketStatus::Malformed;
    }
    TheNetworkState().PromptState = {
        .pending = true, .unicode = false, .serial = serial, .promptId = promptId};
    return PacketStatus::Handled;
}

PacketStatus HandleUnicodePromptPacket(PacketReader& packet) {
    const uint32_t serial = packet.ReadUInt32();
    const uint32_t promptId = packet.ReadUInt32();
    packet.ReadUInt32();
    packet.Skip(4);
    if (packet.IsBad()) {
        return PacketStatus::Malformed;
    }
    TheNetworkState().PromptState = {
        .pending = true, .unicode = true, .serial = serial, .promptId = promptId};
    return PacketStatus::Handled;
}

PacketStatus HandleGenericGumpPacket(PacketReader& packet) {
    const uint32_t serial = packet.ReadUInt32();
    const uint32_t typeId = packet.ReadUInt32();
    const uint32_t x = packet.ReadUInt32();
    const uint32_t y = packet.ReadUInt32();
    const std::string layout = ReadWordCountedText(packet);
    const uint16_t lineCount = packet.ReadUInt16();
    // Every line takes at least its two-byte count.
    if (packet.IsBad() || packet.Remaining() < size_t{lineCount} * 2) {
        return PacketStatus::Malformed;
    }
    std::vector<std::u16string> lines;
    lines.reserve(lineCount);
    for (uint16_t i = 0; i < lineCount && !packet.IsBad(); ++i) {
        const uint16_t characters = packet.ReadUInt16();
        lines.push_back(ReadBigEndianUnicode(packet, characters));
    }
    if (packet.IsBad()) {
        return PacketStatus::Malformed;
    }
    OpenServerGump(static_cast<int32_t>(x), static_cast<int32_t>(y), layout, lines, serial, typeId);
    return PacketStatus::Handled;
}

PacketStatus HandlePaperdollPacket(PacketReader& packet) {
    const uint32_t serial = packet.ReadUInt32();
    const std::string title = TextOf(packet.ReadBytes(PaperdollTitleLength));
    const uint8_t flags = packet.ReadByte();
    if (packet.IsBad()) {
        return PacketStatus::Malformed;
    }
    Mobile* mobile = AsMobile(FindObjectBySerial(serial));
    if (mobile == nullptr) {
        return PacketStatus::Handled;
    }
    if (Gump* open = FindWindowOf(GumpKind::PaperdollGump, mobile)) {
        if (open->IsMinimised()) {
            open->Restore();
        }
        open->ClampToScreen();
        open->BringToFront(false);
        return PacketStatus::Handled;
    }
    int32_t width = 0;
    int32_t height = 0;
    GetGumpArtSize(mobile->IsPlayer() ? OwnPaperdollArt : OtherPaperdollArt, &width, &height);
    auto* paperdoll =
        new PaperdollGump(GameAreaSize.width - width, 0, nullptr, mobile, title, (flags & 1u) != 0);
    paperdoll->Link(nullptr);
    if (TakePaperdollOutsideRequest()) {
        paperdoll->PlaceOutsideGameView();
    } else {
        PlaceBelowMenuBar(*paperdoll);
    }
    if ((flags & 2u) != 0) {
        SetPaperdollFlags(paperdoll, 1);
    }
    return PacketStatus::Handled;
}

PacketStatus HandleSignPacket(PacketReader& packet) {
    const uint32_t serial = packet.ReadUInt32();
    const uint16_t artId = packet.ReadUInt16();
    // The first text names the sign; only the second is written on it.
    ReadWordCountedText(packet);
    const std::string text = ReadWordCountedText(packet);
    if (packet.IsBad()) {
        return PacketStatus::Malformed;
    }
    DynamicObject* object = serial != 0 ? FindObjectBySerial(serial) : nullptr;
    if (object != nullptr && FindWindowOf(GumpKind::SignGump, object) != nullptr) {
        return PacketStatus::Handled;
    }
    OpenSignWindow(100, 100, artId, text, object);
    return PacketStatus::Handled;
}

PacketStatus HandleWebPagePacket(PacketReader& packet) {
    const std::string url = TextOf(packet.ReadBytes(packet.Remaining()));
    // Only a web address goes to the browser; a server naming anything else is refused.
    if (!platform::IsOpenableUrl(url)) {
        return PacketStatus::Malformed;
    }
    // The address opens only on the player's own click; while one waits, the next are dropped.
    WebPageOffer::Offer(url, [](const std::string& offered) {
        LeaveFullScreen();
        CallHook(&ApplicationRequests::openUrlInBrowser, offered.c_str());
    });
    return PacketStatus::Handled;
}

PacketStatus HandleTipPacket(PacketReader& packet) {
    const uint8_t kind = packet.ReadByte();
    const uint32_t number = packet.ReadUInt32();
    const std::string text = ReadWordCountedText(packet);
    if (packet.IsBad()) {
        return PacketStatus::Malformed;
    }
    if (kind != 1) {
        const std::vector<std::string> rows = WrapTipText(text);
        const bool outside = IsNewPlayerDesktop() && GameAreaSize.width >= 800 && GameAreaSize.height >= 600;
        if (outside) {
            OpenTipsWindow(450, 500, rows, kind == 0, true);
        } else {
            OpenTipsWindow(200, 100, rows, kind == 0, false);
        }
    }
    if (kind == 0) {
        // The tips window's arrows ask for the tips next to this one.
        ThePreferenceState().lastTip = static_cast<int32_t>(number);
    }
    if (kind <= 1) {
        const std::string value = std::to_string(static_cast<int32_t>(number));
        PacedPreferences::Write(kind == 0 ? PreferenceKey::LastTip : PreferenceKey::CurrentVer, value,
                                CurrentTick());
    }
    return PacketStatus::Handled;
}

PacketStatus HandleMapDetailsPacket(PacketReader& packet) {
    const uint32_t serial = packet.ReadUInt32();
    const uint16_t artId = packet.ReadUInt16();
    std::array<uint16_t, 6> values{};
    for (uint16_t& value : values) {
        value = packet.ReadUInt16();
    }
    if (packet.IsBad()) {
        return PacketStatus::Malformed;
    }
    MapItem* map = AsMapItem(FindObjectBySerial(serial));
    if (map != nullptr && artId >= FirstCourseArt) {
        OpenCourseWindow(artId, map, values);
    }
    return PacketStatus::Handled;
}

PacketStatus HandleMapPinsPacket(PacketReader& packet) {
    const uint32_t serial = packet.ReadUInt32();
    const uint8_t action = packet.ReadByte();
    const uint8_t pin = packet.ReadByte();
    const uint16_t x = packet.ReadUInt16();
    const uint16_t y = packet.ReadUInt16();
    if (packet.IsBad()) {
        return PacketStatus::Malformed;
    }
    MapItem* map = AsMapItem(FindObjectBySerial(serial));
    Gump* window = map != nullptr ? map->mapWindow.Get() : nullptr;
    if (window == nullptr) {
        return PacketStatus::Handled;
    }
    if (action >= MapItem::AppendPin && action <= MapItem::RemoveAllPins) {
        map->EditPins(action, pin, static_cast<uint16_t>(x + PinMarginX),
                      static_cast<uint16_t>(y + PinMarginY));
        RebuildCourseMap(window);
    } else if (action == PinEditAction) {
        SetCoursePinEditing(window, pin == 1);
    } else if (action == PinDeniedAction) {
        ShowSystemMessage(0, 3, "Request to edit denied.");
    }
    return PacketStatus::Handled;
}

PacketStatus HandleBookHeaderPacket(PacketReader& packet) {
    return ReadBookHeader(packet, false);
}

PacketStatus HandleBookHeaderVariablePacket(PacketReader& packet) {
    return ReadBookHeader(packet, true);
}

PacketStatus HandleBookPagesPacket(PacketReader& packet) {
    const uint32_t serial = packet.ReadUInt32();
    const uint16_t pageCount = packet.ReadUInt16();
    struct Page {
        uint16_t number = 0;
        std::vector<std::u16string> lines;
    };
    std::vector<Page> pages;
    // Every page takes at least its number and line count.
    if (packet.IsBad() || packet.Remaining() < size_t{pageCount} * 4) {
        return PacketStatus::Malformed;
    }
    for (uint16_t i = 0; i < pageCount && !packet.IsBad(); ++i) {
        Page page;
        page.number = packet.ReadUInt16();
        const uint16_t lineCount = packet.ReadUInt16();
        for (uint16_t line = 0; line < lineCount && !packet.IsBad(); ++line) {
            const std::string_view text = packet.ReadString();
            if (packet.IsBad()) {
                break;
            }
            if (page.lines.size() < BookPageLines) {
                std::u16string wide = platform::Utf8ToUtf16(text);
                wide.resize(std::min(wide.size(), BookLineCharacters));
                page.lines.push_back(std::move(wide));
            }
        }
        pages.push_back(std::move(page));
    }
    if (packet.IsBad()) {
        return PacketStatus::Malformed;
    }
    DynamicObject* book = FindObjectBySerial(serial);
    Gump* window = book != nullptr ? FindWindowOf(GumpKind::BookGump, book) : nullptr;
    if (window == nullptr) {
        return PacketStatus::Handled;
    }
    for (const Page& page : pages) {
        SetBookPage(window, page.number, page.lines);
    }
    return PacketStatus::Handled;
}

PacketStatus HandleBulletinPacket(PacketReader& packet) {
    const uint8_t action = packet.ReadByte();
    if (packet.IsBad()) {
        return PacketStatus::Malformed;
    }
    switch (action) {
    case 0:
        return HandleBoardOpen(packet);
    case 1:
        return HandleBoardSummary(packet);
    case 2:
        return HandleBoardMessage(packet);
    default:
        return PacketStatus::Handled;
    }
}

PacketStatus HandleTradePacket(PacketReader& packet) {
    const uint8_t action = packet.ReadByte();
    const uint32_t first = packet.ReadUInt32();
    const uint32_t second = packet.ReadUInt32();
    const uint32_t third = packet.ReadUInt32();
    const uint8_t nameFlag = packet.ReadByte();
    const std::string name = nameFlag != 0 ? TextOf(packet.ReadBytes(TradeNameLength)) : std::string();
    if (packet.IsBad()) {
        return PacketStatus::Malformed;
    }
    switch (action) {
    case 0: {
        Mobile* partner = AsMobile(FindObjectBySerial(first));
        if (partner == nullptr) {
            break;
        }
        if (IsIgnored(first)) {
            PacketWriter refusal(32);
            BuildTradeActionPacket(refusal, 1, second, 0);
            SendPacket(refusal);
            break;
        }
        OpenTradeWindow(partner, second, third, name);
        break;
    }
    case 1:
        if (Container* container = AsContainer(FindObjectBySerial(first))) {
            if (TradeGump* trade = TradeGumpOfContainerWindow(container->window.Get())) {
                trade->Close();
            }
        }
        break;
    case 2:
        if (Container* container = AsContainer(FindObjectBySerial(first))) {
            if (TradeGump* trade = TradeGumpOfContainerWindow(container->window.Get())) {
                SetTradeChecks(trade, second != 0, third != 0);
            }
        }
        break;
    default:
        break;
    }
    return PacketStatus::Handled;
}

PacketStatus HandleShopBuyListPacket(PacketReader& packet) {
    const uint32_t serial = packet.ReadUInt32();
    const uint8_t count = packet.ReadByte();
    struct Offer {
        uint32_t price = 0;
        std::string name;
    };
    std::vector<Offer> offers;
    for (uint8_t i = 0; i < count && !packet.IsBad(); ++i) {
        Offer offer;
        offer.price = packet.ReadUInt32();
        // The name's last byte is its NUL; a length of 0 gives no name.
        const std::span<const uint8_t> name = packet.ReadBytes(packet.ReadByte());
        offer.name = TextOf(name.first(name.empty() ? 0 : name.size() - 1));
        offers.push_back(std::move(offer));
    }
    if (packet.IsBad()) {
        return PacketStatus::Malformed;
    }
    Container* container = AsContainer(FindObjectBySerial(serial));
    if (container == nullptr) {
        return PacketStatus::Handled;
    }
    for (DynamicObject* child = container->FirstChild(); child != nullptr;
         child = Container::NextChild(*child)) {
        child->shopPrice = 0;
        child->shopName.clear();
    }
    DynamicObject* child = container->FirstChild();
    for (const Offer& offer : offers) {
        if (child == nullptr) {
            break;
        }
        child->shopPrice = offer.price;
        if (!offer.name.empty()) {
            child->shopName = offer.name;
        }
        child = Container::NextChild(*child);
    }
    return PacketStatus::Handled;
}

PacketStatus HandleShopSellListPacket(PacketReader& packet) {
    const uint32_t vendorSerial = packet.ReadUInt32();
    const uint16_t count = packet.ReadUInt16();
    // Every item takes at least its fixed fields.
    constexpr size_t FixedItemBytes = 14;
    if (packet.IsBad() || packet.Remaining() < size_t{count} * FixedItemBytes) {
        return PacketStatus::Malformed;
    }
    std::vector<ShopSaleEntry> items;
    items.reserve(count);
    for (uint16_t i = 0; i < count && !packet.IsBad(); ++i) {
        ShopSaleEntry item;
        item.serial = packet.ReadUInt32();
        item.graphic = packet.ReadUInt16();
        item.hue = packet.ReadUInt16();
        item.amount = packet.ReadUInt16();
        item.price = packet.ReadUInt16();
        item.name = ReadWordCountedText(packet);
        ApplyArtTableRule(item.graphic, item.hue);
        items.push_back(std::move(item));
    }
    if (packet.IsBad()) {
        return PacketStatus::Malformed;
    }
    Mobile* vendor = vendorSerial != 0 ? AsMobile(FindObjectBySerial(vendorSerial)) : nullptr;
    if (vendor == nullptr || items.empty()) {
        return PacketStatus::Handled;
    }
    if (Gump* open = FindWindowOf(GumpKind::ShopGump, vendor)) {
        open->Close();
    }
    OpenShopForSale(vendor, items);
    return PacketStatus::Handled;
}

PacketStatus HandleShopDonePacket(PacketReader& packet) {
    const uint32_t vendorSerial = packet.ReadUInt32();
    const uint8_t flag = packet.ReadByte();
    if (packet.IsBad()) {
        return PacketStatus::Malformed;
    }
    DynamicObject* vendor = FindObjectBySerial(vendorSerial);
    if (vendor == nullptr || flag > 1) {
        return PacketStatus::Handled;
    }
    std::vector<Gump*> shops;
    for (Gump* gump : GumpsFrontToBack()) {
        if (gump->IsShopGump() && !gump->IsClosed() && gump->OwnerObject() == vendor) {
            shops.push_back(gump);
        }
    }
    if (flag == 1) {
        for (Gump* shop : shops) {
            ReopenShopWindow(shop);
        }
        return PacketStatus::Handled;
    }
    for (Gump* shop : shops) {
        CloseShopWindowQuietly(shop);
    }
    return PacketStatus::Handled;
}
