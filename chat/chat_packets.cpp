/*
 * Decodes the server's conference chat packets and turns them into changes of the chat window.
 * HandleChatPacket reads a message number, a language code and two strings, then either opens a
 * window or prompt or updates the open ChatGump. Lines spoken by users pass through AddUserLine,
 * which may hand them to the translator instead of showing them at once. HandleChatTextPacket is
 * the plainer path: it appends ready text with the kind the server gives.
 */
#include "chat/chat_gump.h"
#include "chat/chat_packet_handlers.h"
#include "chat/chat_prompt_gump.h"
#include "chat/chat_requests.h"
#include "chat/chat_services.h"
#include "chat/chat_texts.h"
#include "chat/chat_translation.h"
#include "chat/chat_windows.h"
#include "net/packet_fields.h"
#include "ui/desktop_layout.h"

#include <array>
#include <string>

namespace {

constexpr size_t LanguageLength = 4;
constexpr size_t KeptUnits = 1023;
// These kinds share one number range with the digit that leads a user name, so a name starting
// with 5 gets the same kind as a system line.
constexpr int32_t SystemKind = 5;
constexpr int32_t TextKind = 0;
constexpr int32_t SelfKind = 4;

// Big-endian units up to a 16-bit NUL or the packet's end; at most KeptUnits are kept.
std::u16string ReadChatString(PacketReader& packet) {
    std::u16string text;
    while (packet.Remaining() >= 2) {
        const uint16_t unit = packet.ReadUInt16();
        if (unit == 0) {
            break;
        }
        // Units past the limit are still read, so that the next string in the packet starts at the
        // right place.
        if (text.size() < KeptUnits) {
            text.push_back(static_cast<char16_t>(unit));
        }
    }
    return text;
}

// Consumes four bytes but keeps at most three; the zero-filled array supplies the terminator that
// callers rely on when they use data() as a C string.
std::array<char, LanguageLength> ReadLanguage(PacketReader& packet) {
    std::array<char, LanguageLength> language{};
    packet.ReadFixedText(LanguageLength)
        .substr(0, LanguageLength - 1)
        .copy(language.data(), LanguageLength - 1);
    return language;
}

std::u16string Widened(const char* text) {
    std::u16string wide;
    for (; *text != '\0'; ++text) {
        // Going through unsigned char keeps bytes from 0x80 up from being sign-extended: 0xE9
        // becomes 0x00E9, not 0xFFE9.
        wide.push_back(static_cast<unsigned char>(*text));
    }
    return wide;
}

// "3Anna" gives 3; an empty name or one without a leading digit gives TextKind.
int32_t KindDigit(std::u16string_view user) {
    return !user.empty() && user[0] >= u'0' && user[0] <= u'9' ? user[0] - u'0' : TextKind;
}

// The saved place counts only with a non-negative x and a positive size; otherwise the window
// opens at 0, 0 with 640 by 480. Dividers are restored only when both are positive, so a
// half-filled record keeps the window's own.
void OpenChatWindow(std::u16string_view chatName) {
    const SavedWindowGeometry& saved = TheDesktopLayout().chat;
    const bool known = saved.x >= 0 && saved.width > 0 && saved.height > 0;
    auto* chat = known ? new ChatGump(saved.x, saved.y, saved.width, saved.height, chatName)
                       : new ChatGump(0, 0, 640, 480, chatName);
    if (known && saved.firstDivider > 0 && saved.secondDivider > 0) {
        chat->SetDividers(saved.firstDivider, saved.secondDivider);
    }
    if (known && saved.minimised) {
        chat->Minimize();
    }
}

// Shows one user's line. The first character of user is the kind digit and is cut off, so "3Anna"
// becomes kind 3 and name "Anna"; if that is the player's own chat name, SelfKind replaces the
// digit. Messages 37 to 39 use chat texts 57 to 59.
void AddUserLine(ChatGump& chat, uint16_t message, std::u16string_view user, std::u16string_view text,
                 const char* language) {
    int32_t kind = KindDigit(user);
    const std::u16string_view name = user.empty() ? user : user.substr(1);
    if (name == chat.ChatName()) {
        kind = SelfKind;
    }
    if (message == 39) {
        chat.MarkNewLine();
    }
    // True means the translator took the request and its callback will append the line later;
    // adding it here too would show the message twice.
    if (TranslateChatLine(language, name, text)) {
        return;
    }
    int32_t nameStart = -1;
    int32_t nameEnd = -1;
    const std::u16string line = FormatChatText(message + 20, name, text, &nameStart, &nameEnd);
    chat.AddText(line, kind, nameStart, nameEnd, Widened(language));
}

} // namespace

PacketStatus HandleChatPacket(PacketReader& packet) {
    const uint16_t message = packet.ReadUInt16();
    const std::array<char, LanguageLength> language = ReadLanguage(packet);
    // Only the fixed fields are checked; a string missing after them reads as empty and is not an
    // error.
    if (packet.IsBad()) {
        return PacketStatus::Malformed;
    }
    const std::u16string first = ReadChatString(packet);
    const std::u16string second = ReadChatString(packet);
    if (message == 1003) {
        // One name prompt at a time, however often the server asks.
        Weak<Gump>& open = TheChatWindows().chatNamePrompt;
        if (Gump* shown = open.Get(); shown != nullptr && !shown->IsClosed()) {
            shown->BringToFront(false);
        } else {
            // With no owner the prompt sends the accepted name itself, as an open-chat request.
            open =
                new ChatPromptGump(nullptr, -1, FormatChatText(16, {}, {}), FormatChatText(17, {}, {}), {});
        }
        return PacketStatus::Handled;
    }
    if (message == 1005) {
        OpenChatWindow(first);
        return PacketStatus::Handled;
    }
    // The two messages above work without a window; the rest change an open one, and without it
    // they are dropped but still count as handled.
    ChatGump* chat = TheChatGump();
    if (chat == nullptr) {
        return PacketStatus::Handled;
    }
    switch (message) {
    case 1000:
        chat->AddChannel(first, !second.empty() && second[0] == u'1');
        break;
    case 1001:
        chat->RemoveChannel(first);
        break;
    case 1004:
        chat->Close();
        break;
    case 1006:
        // substr(1) on an empty view would throw, so an empty user is skipped.
        if (!first.empty()) {
            chat->SetUser(std::u16string_view(first).substr(1), KindDigit(first));
        }
        break;
    case 1007:
        chat->RemoveUser(first);
        break;
    case 1008:
        chat->ClearUsers();
        chat->SetConferenceLabel(FormatChatText(1, {}, {}));
        break;
    case 1009:
        chat->SetConferenceLabel(first);
        chat->AddText(FormatChatText(95, first, first), SystemKind, -1, -1, {});
        break;
    case 37:
    case 38:
    case 39:
        AddUserLine(*chat, message, first, second, language.data());
        break;
    // Uses the same text as the default rule, 3 + 20 = 23, but also takes the user off the list.
    case 3:
        chat->AddText(FormatChatText(23, first, second), SystemKind, -1, -1, {});
        chat->RemoveUser(first);
        break;
    default:
        // The text number is the message plus 20, so 40 shows text 60.
        if ((message >= 1 && message <= 36) || message == 40 || message == 41) {
            chat->AddText(FormatChatText(message + 20, first, second), SystemKind, -1, -1, {});
        } else {
            chat->AddText(u"Error", TextKind, -1, -1, {});
        }
        break;
    }
    return PacketStatus::Handled;
}

PacketStatus HandleChatTextPacket(PacketReader& packet) {
    const std::array<char, LanguageLength> language = ReadLanguage(packet);
    const uint16_t kind = packet.ReadUInt16();
    if (packet.IsBad()) {
        return PacketStatus::Malformed;
    }
    const std::u16string text = ReadChatString(packet);
    if (ChatGump* chat = TheChatGump()) {
        // The text is shown as received, with no name range to mark.
        chat->AddText(text, kind, -1, -1, Widened(language.data()));
    }
    return PacketStatus::Handled;
}

void SendOpenChatRequest() {
    SendOpenChatPacket({});
}
