/*
 * Sends text to a translation server over a loopback TCP connection and hands the answers to
 * callbacks. The setters fill one shared client state, which StartTranslation completes with
 * defaults before it connects. RequestTranslation sends a request and remembers its callback by
 * id; PollTranslationClient gathers the incoming bytes, cuts them into answers and finds each
 * callback again by that id. Polling must go on for answers to arrive, and callbacks run inside
 * the poll.
 */
#include "chat/translation_client.h"

#include "core/hook_tables.h"
#include "core/message_box.h"
#include "platform/sockets.h"
#include "resources/language.h"
#include "settings/option_values.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <list>

namespace {

constexpr size_t HeaderSize = 12;
constexpr size_t MarkerLimit = 15;
constexpr uint32_t ConnectTimeoutMs = 200;
// Requests a server never answers are forgotten, oldest first, beyond this many.
constexpr size_t PendingLimit = 256;

// Owns a copy of the prefix, because the caller's view may be gone by the time the answer comes.
struct TranslationRequest {
    int32_t id = 0;
    std::optional<std::u16string> prefix;
    TranslationCallback callback;
};

// The client can be started without being wanted or connected; requests and polls need all three.
struct TranslationClient {
    bool wanted = false;
    bool started = false;
    uint32_t address = 0;
    uint16_t port = 0;
    std::string translatorName;
    std::string nfwMarker = ">?>";
    char glossaries = 'S';
    char documentType = 'S';
    std::array<char, 4> speechLanguage{};
    std::array<char, 4> sourceLanguage{};
    int32_t nextId = 1;
    std::list<TranslationRequest> pending; // newest first
    platform::SocketHandle socket = platform::NoSocket;
    std::vector<uint8_t> received;
    // After an answer cut at the limit, the rest of it up to its NUL is passed over.
    bool skippingRest = false;

    void Reset() {
        // The assignment below overwrites the handle, so an open socket has to be closed first.
        if (socket != platform::NoSocket) {
            platform::CloseSocket(socket);
        }
        *this = TranslationClient{};
    }
};

TranslationClient& Client() {
    return ContextObject<TranslationClient>();
}

// Copies at most three letters over a zeroed array, so the fourth byte stays NUL and the code can
// be read as a C string.
void CopyCode(std::array<char, 4>& to, const char* code) {
    to.fill(0);
    for (size_t i = 0; i < 3 && code[i] != '\0'; ++i) {
        to[i] = code[i];
    }
}

// Only the first two letters count, in either case: "ENU" and "eng" are the same language. The
// unsigned casts keep tolower within its defined range.
bool SameLanguage(const char* a, const char* b) {
    return std::tolower(static_cast<unsigned char>(a[0])) == std::tolower(static_cast<unsigned char>(b[0])) &&
           std::tolower(static_cast<unsigned char>(a[1])) == std::tolower(static_cast<unsigned char>(b[1]));
}

// Half-received bytes go with the connection they came from. Pending requests stay; callers that
// give them up clear them themselves.
void Disconnect() {
    TranslationClient& client = Client();
    if (client.socket != platform::NoSocket) {
        platform::CloseSocket(client.socket);
        client.socket = platform::NoSocket;
    }
    client.received.clear();
}

void PutUInt32(std::vector<uint8_t>& bytes, uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) {
        bytes.push_back(static_cast<uint8_t>(value >> shift));
    }
}

// Sends every byte or gives the connection up: a request is small, and a server that will not
// take it is not one to wait for.
bool SendAll(std::span<const uint8_t> bytes) {
    TranslationClient& client = Client();
    size_t sent = 0;
    // The socket does not block, so a full send buffer brings the loop straight round again; the
    // limit of 100 tries keeps it from spinning forever.
    for (int tries = 0; sent < bytes.size() && tries < 100; ++tries) {
        const platform::SocketTransfer transfer =
            platform::SendOnSocket(client.socket, bytes.data() + sent, bytes.size() - sent);
        if (transfer.status == platform::SocketStatus::Failed) {
            break;
        }
        sent += transfer.status == platform::SocketStatus::Done ? transfer.count : 0;
    }
    if (sent < bytes.size()) {
        // Part of the request may already be out, and the server would take the next request for
        // the rest of it, so the connection cannot be used further.
        Disconnect();
        return false;
    }
    return true;
}

// One whole answer at the front of the received bytes: its size, or 0 while it is incomplete. An
// answer without its NUL inside the limit ends at the limit.
size_t CompleteAnswerSize(const std::vector<uint8_t>& bytes) {
    // Starts behind the header, whose zero bytes are no terminator, and moves by whole units so
    // that zeros from two neighbouring units are not taken for a NUL. An answer "Hi" has its NUL
    // at 16 and gives 18.
    for (size_t at = HeaderSize; at + 1 < bytes.size() && at + 1 < TranslationAnswerLimit; at += 2) {
        if (bytes[at] == 0 && bytes[at + 1] == 0) {
            return at + 2;
        }
    }
    return bytes.size() >= TranslationAnswerLimit ? TranslationAnswerLimit : 0;
}

// Drops the units of a cut answer's rest, through its NUL; false while the NUL has not come.
bool SkipRestOfCutAnswer(std::vector<uint8_t>& bytes) {
    size_t at = 0;
    for (; at + 1 < bytes.size(); at += 2) {
        if (bytes[at] == 0 && bytes[at + 1] == 0) {
            bytes.erase(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(at + 2));
            return true;
        }
    }
    // An odd last byte is half a unit and stays for the next read to complete.
    bytes.erase(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
    return false;
}

// The answer must hold at least the four id bytes; CompleteAnswerSize never reports a size below
// 14. The other eight header bytes are not looked at.
void DeliverAnswer(std::span<const uint8_t> answer) {
    const int32_t id = static_cast<int32_t>(answer[0] | answer[1] << 8 | answer[2] << 16 |
                                            static_cast<uint32_t>(answer[3]) << 24);
    std::u16string text;
    for (size_t at = HeaderSize; at + 1 < answer.size(); at += 2) {
        const auto unit = static_cast<char16_t>(answer[at] | answer[at + 1] << 8);
        if (unit == 0) {
            break;
        }
        text.push_back(unit);
    }
    TranslationClient& client = Client();
    const auto found = std::find_if(client.pending.begin(), client.pending.end(),
                                    [id](const TranslationRequest& request) { return request.id == id; });
    // An answer to nothing asked is dropped: only a request the client made may show text.
    if (found == client.pending.end()) {
        return;
    }
    // Taken out of the list before the callback runs, so the callback may send new requests or
    // shut the client down without disturbing this one.
    TranslationRequest request = std::move(*found);
    client.pending.erase(found);
    if (request.callback) {
        std::optional<std::u16string_view> prefix;
        if (request.prefix) {
            prefix = *request.prefix;
        }
        request.callback(prefix, text);
    }
}

} // namespace

void EnableTranslation() {
    Client().wanted = true;
}

void SetTranslationServerAddress(uint32_t address) {
    Client().address = address;
}

void SetTranslationServerPort(uint16_t port) {
    Client().port = port;
}

void SetTranslatorName(const char* name) {
    Client().translatorName = name != nullptr ? name : "";
}

void SetTranslationNfwMarker(const char* marker) {
    Client().nfwMarker = std::string(marker != nullptr ? marker : "").substr(0, MarkerLimit);
}

void SetTranslationGlossaries(const char* glossaries) {
    // Only the first character is kept; a null or empty setting leaves the current value.
    if (glossaries != nullptr && glossaries[0] != '\0') {
        Client().glossaries = glossaries[0];
    }
}

void SetTranslationDocumentType(const char* documentType) {
    if (documentType != nullptr && documentType[0] != '\0') {
        Client().documentType = documentType[0];
    }
}

// Runs once until ShutdownTranslation. The client counts as started even when the connection
// fails, and requests then answer -1 for want of a socket.
void StartTranslation() {
    TranslationClient& client = Client();
    if (client.started) {
        return;
    }
    if (client.wanted) {
        // If either value is missing, both are replaced: an address given without a port falls
        // back to loopback too.
        if (client.address == 0 || client.port == 0) {
            client.address = LoopbackAddress;
            client.port = DefaultTranslationPort;
        }
        if (client.translatorName.empty()) {
            client.translatorName = "Systran";
        }
        if (client.address == LoopbackAddress) {
            StartTranslationServer();
        } else {
            ShowMessageBox("Translation server must be on this computer", "Language Translation Server",
                           false);
        }
    }
    client.started = true;
}

bool StartTranslationServer() {
    TranslationClient& client = Client();
    // Closes any earlier connection, whose handle would otherwise be lost below.
    Disconnect();
    client.socket = platform::OpenTcpSocket();
    if (client.socket == platform::NoSocket) {
        return false;
    }
    // Blocking is switched off once connected, so that later sends and polls return at once
    // instead of holding the main loop.
    if (!platform::ConnectSocket(client.socket, LoopbackAddress, client.port, ConnectTimeoutMs) ||
        !platform::SetSocketBlocking(client.socket, false)) {
        Disconnect();
        return false;
    }
    return true;
}

void SetTranslationSpeechLanguage(const char* code) {
    if (code != nullptr) {
        CopyCode(Client().speechLanguage, code);
    }
}

bool SetTranslationSourceLanguage(const char* code) {
    TranslationClient& client = Client();
    // A refused code leaves the earlier source language in place. A one-letter code is accepted
    // without the comparison.
    if (code == nullptr || code[0] == '\0' ||
        (code[1] != '\0' && SameLanguage(code, client.speechLanguage.data()))) {
        return false;
    }
    CopyCode(client.sourceLanguage, code);
    return true;
}

int32_t RequestTranslation(std::optional<std::u16string_view> prefix, std::u16string_view text,
                           TranslationCallback callback) {
    TranslationClient& client = Client();
    if (!client.started || !client.wanted || client.socket == platform::NoSocket) {
        return -1;
    }
    if (client.sourceLanguage[0] == '\0' ||
        SameLanguage(client.sourceLanguage.data(), client.speechLanguage.data())) {
        return -1;
    }
    // A NUL ends the text on the wire, so anything behind one is cut off here.
    text = text.substr(0, std::min(text.find(u'\0'), text.size()));
    if (text.empty()) {
        return -1;
    }
    const int32_t id = client.nextId;
    // Wraps to 1 after INT32_MAX, so an id is never mistaken for the -1 of a failure. A failed
    // send still uses up its id.
    client.nextId = client.nextId >= INT32_MAX ? 1 : client.nextId + 1;
    const std::vector<uint8_t> bytes =
        EncodeTranslationRequest(id, client.sourceLanguage.data(), client.speechLanguage.data(), text);
    if (!SendAll(bytes)) {
        return -1;
    }
    TranslationRequest request{id, std::nullopt, std::move(callback)};
    if (prefix) {
        request.prefix = std::u16string(*prefix);
    }
    // The newest goes in front, so the one dropped at the back is the oldest. A late answer to it
    // finds no request and is ignored.
    client.pending.push_front(std::move(request));
    if (client.pending.size() > PendingLimit) {
        client.pending.pop_back();
    }
    return id;
}

void PollTranslationClient() {
    TranslationClient& client = Client();
    if (!client.started || !client.wanted || client.socket == platform::NoSocket) {
        return;
    }
    std::array<uint8_t, TranslationAnswerLimit> space{};
    // The limit is tested before each read, so the last read may pass it by less than one buffer.
    for (size_t read = 0; read < TranslationBytesPerPoll;) {
        const platform::SocketTransfer transfer =
            platform::ReceiveOnSocket(client.socket, space.data(), space.size());
        if (transfer.status == platform::SocketStatus::WouldBlock) {
            break;
        }
        // A finished read of zero bytes means the server closed the connection.
        if (transfer.status == platform::SocketStatus::Failed || transfer.count == 0) {
            // The server went: requests still waiting will not be answered.
            Disconnect();
            client.pending.clear();
            return;
        }
        read += transfer.count;
        client.received.insert(client.received.end(), space.begin(), space.begin() + transfer.count);
        // One read may bring several answers or a piece of one; the loop takes out the whole ones
        // and leaves the remainder for later.
        for (;;) {
            if (client.skippingRest) {
                client.skippingRest = !SkipRestOfCutAnswer(client.received);
                if (client.skippingRest) {
                    break;
                }
            }
            const size_t size = CompleteAnswerSize(client.received);
            if (size == 0) {
                break;
            }
            const std::vector<uint8_t> answer(client.received.begin(), client.received.begin() + size);
            // Without a NUL at its end the answer was cut at the limit, and what follows is still
            // its text, not a new header.
            client.skippingRest = answer.size() < 2 || answer[size - 2] != 0 || answer[size - 1] != 0;
            // Removed before delivery, since the callback may disconnect and clear the buffer; the
            // answer is a separate copy.
            client.received.erase(client.received.begin(), client.received.begin() + size);
            DeliverAnswer(answer);
            if (client.socket == platform::NoSocket) {
                return;
            }
        }
    }
}

// Waiting callbacks are dropped uncalled. Address, port and the wanted flag survive, so
// StartTranslation can connect again, but the speech language must be set anew.
void ShutdownTranslation() {
    TranslationClient& client = Client();
    if (!client.started) {
        return;
    }
    Disconnect();
    client.pending.clear();
    client.translatorName.clear();
    client.speechLanguage.fill(0);
    client.started = false;
}

bool TranslationIsAutomatic() {
    return TheOptionValues().translationServerAutomatic;
}

bool TranslationIsOnClick() {
    return !TheOptionValues().translationServerAutomatic;
}

size_t PendingTranslationCount() {
    return Client().pending.size();
}

uint32_t TranslationLanguageWord(const char* code) {
    // The third letter is read below, so shorter codes give 0. A code ending in 'U' (0x55) whose
    // id has the low byte 0x09 gives 0x550009.
    if (code == nullptr || std::strlen(code) < 3) {
        return 0;
    }
    const uint32_t third = static_cast<unsigned char>(code[2]);
    return third << 16 | (static_cast<uint32_t>(GetLanguageId(code)) & 0xFF);
}

std::vector<uint8_t> EncodeTranslationRequest(int32_t id, const char* source, const char* target,
                                              std::u16string_view text) {
    std::vector<uint8_t> bytes;
    // Twelve header bytes, two for each unit and two for the NUL: "Hi" takes 18.
    bytes.reserve(HeaderSize + 2 * (text.size() + 1));
    PutUInt32(bytes, static_cast<uint32_t>(id));
    PutUInt32(bytes, TranslationLanguageWord(source));
    PutUInt32(bytes, TranslationLanguageWord(target));
    for (const char16_t unit : text) {
        bytes.push_back(static_cast<uint8_t>(unit));
        bytes.push_back(static_cast<uint8_t>(unit >> 8));
    }
    bytes.push_back(0);
    bytes.push_back(0);
    return bytes;
}

// Unlike ShutdownTranslation, this also forgets every setting and starts the ids at 1 again.
void ResetTranslationClient() {
    Disconnect();
    Client() = TranslationClient{};
}
