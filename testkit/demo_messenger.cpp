/*
 * Plays the service's end of a messenger connection on the local machine. Once Open has succeeded,
 * the owner's loop waits on the handles from AddHandles and calls Serve, which accepts clients,
 * cuts their bytes into lines and passes each line to Handle. Handle picks the command from the
 * first characters and answers through Send, which marks a client that cannot take a whole line;
 * the same Serve call then removes it. Mailbox and address book belong to the service and not to a
 * connection, so all clients see the same changes.
 */
#include "testkit/demo_messenger.h"

#include <algorithm>
#include <charconv>
#include <string_view>

namespace testkit {

namespace {

constexpr uint32_t Loopback = 127u << 24 | 1u;
constexpr int GmSessionId = 1;
constexpr char16_t GmName[] = u"Seer Ann";
constexpr char16_t GmAddress[] = u"7@messenger.demo";
constexpr char16_t StartPage[] = u"<HTML><HEAD><TITLE>Demo Messenger</TITLE></HEAD><BODY>"
                                 u"<H2>Welcome to the demo messenger</H2>"
                                 u"<P>Your mailbox is waiting in the message window.</P>"
                                 u"<P><A INT HREF=\"news.htm\">News of the demo shard</A></P>"
                                 u"<P><A INT HREF=\"gmchat.htm\">Talk to a game master</A></P>"
                                 u"<P><A HREF=\"https://example.org/\">An outside page (example.org)</A></P>"
                                 u"</BODY></HTML>";
constexpr char16_t NewsPage[] =
    u"<HTML><HEAD><TITLE>Demo News</TITLE></HEAD><BODY>"
    u"<H2>News</H2><P>The demo shard opens its gates to every traveller.</P>"
    u"<P><A INT HREF=\"default.htm\">Back to the start page</A></P></BODY></HTML>";
constexpr char16_t GmChatPage[] = u"<HTML><HEAD><TITLE>GM chat</TITLE></HEAD><BODY>"
                                  u"<P>A game master has been asked to talk with you.</P></BODY></HTML>";

std::u16string Widened(std::string_view text) {
    return std::u16string(text.begin(), text.end());
}

// Each unit outside ASCII becomes one '?', so a surrogate pair gives two.
std::string Narrowed(std::u16string_view text) {
    std::string narrow;
    for (const char16_t unit : text) {
        narrow.push_back(unit < 0x80 ? static_cast<char>(unit) : '?');
    }
    return narrow;
}

std::u16string OwnAddress() {
    return Widened(std::to_string(DemoMessengerAccountId)) + u"@" + Widened(DemoMailDomain);
}

// Reads a number at the very start: "12 x" gives 12. Text without one, or a value too big for an
// int, leaves 0, which is no message's id because ids start at 1.
int NumberAt(std::u16string_view text) {
    const std::string narrow = Narrowed(text.substr(0, std::min<size_t>(text.size(), 10)));
    int value = 0;
    std::from_chars(narrow.data(), narrow.data() + narrow.size(), value);
    return value;
}

// The text of a header line ("Subject: ...") of a mail, or empty.
std::u16string HeaderOf(std::u16string_view mail, std::u16string_view name) {
    const size_t at = mail.find(name);
    if (at == std::u16string_view::npos) {
        return {};
    }
    // The name is passed with its colon and space, so the value starts right behind it. On a last
    // line without a line end, the rest of the mail is taken.
    const size_t start = at + name.size();
    const size_t end = mail.find(u"\r\n", start);
    return std::u16string(mail.substr(start, end == std::u16string_view::npos ? end : end - start));
}

// Takes the text from the first open to the next close. The second search starts one further on,
// so both may be the same character, as with quotes. Without open the result is empty; without
// close it is everything after open.
std::u16string Between(std::u16string_view text, char16_t open, char16_t close) {
    const size_t start = text.find(open);
    if (start == std::u16string_view::npos) {
        return {};
    }
    const size_t end = text.find(close, start + 1);
    return std::u16string(text.substr(start + 1, end == std::u16string_view::npos ? end : end - start - 1));
}

} // namespace

DemoMessenger::DemoMessenger(std::function<void(const std::string&)> log) : log_(std::move(log)) {
    const auto add = [this](std::u16string from, std::u16string date, std::u16string subject,
                            std::u16string body, bool read) {
        mailbox_.push_back(
            {nextMessageId_++, std::move(from), std::move(date), std::move(subject), std::move(body), read});
    };
    add(u"\"Seer Ann\" <7@messenger.demo>", u"Tue, Mar 9 10:00:00 2004 EST", u"Welcome to the demo shard",
        u"Welcome, traveller!\r\nWrite to me whenever you need a hand.\r\n\r\nSeer Ann", false);
    add(u"\"Town Crier\" <8@messenger.demo>", u"Wed, Mar 10 09:30:00 2004 EST", u"Market day",
        u"The market opens at dawn on the town square.", false);
    add(u"\"Old Friend\" <9@messenger.demo>", u"Mon, Mar 1 18:15:00 2004 -0500", u"Remember me?",
        u"It has been a long time. Write back when you can.", true);
    // The cards below are new to the player: the first list says so, and the client asks for them
    // and acknowledges the notice, which removes it.
    add(u"\"0\"<0@0>(0)", u"Mon, Mar 1 00:00:00 2004 EST", u"NEW_ADDRESS", u"", false);
    // A card has the address before the name, a From line has it after. Between looks for the
    // brackets and quotes themselves, so it reads both.
    addresses_ = {
        u"<7@messenger.demo> \"Seer Ann\" (\u0003Game master)",
        u"<8@messenger.demo> \"Town Crier\" (News of the shard)",
        u"<9@messenger.demo> \"Old Friend\" (From the old days)",
        u"<" + OwnAddress() + u"> \"Demo\" (Your own mailbox)",
    };
}

// Client does not close its own socket, so whatever drops one must close the handle first: here,
// and in the sweep at the end of Serve.
DemoMessenger::~DemoMessenger() {
    for (const std::unique_ptr<Client>& client : clients_) {
        platform::CloseSocket(client->handle);
    }
    platform::CloseSocket(listener_);
}

bool DemoMessenger::Open(uint16_t port) {
    listener_ = platform::OpenListeningSocket(Loopback, port, port_);
    return listener_ != platform::NoSocket;
}

void DemoMessenger::AddHandles(std::vector<platform::SocketHandle>& handles, bool listening) const {
    // Without listening the listener is left out, so a connection that Serve would not accept does
    // not wake the loop. Give both calls the same value.
    if (listening && listener_ != platform::NoSocket) {
        handles.push_back(listener_);
    }
    for (const std::unique_ptr<Client>& client : clients_) {
        handles.push_back(client->handle);
    }
}

bool DemoMessenger::Serve(bool listening) {
    if (listener_ == platform::NoSocket) {
        return false;
    }
    bool outOfDescriptors = false;
    // A few more than fit per turn, so that a flood of connections cannot keep the loop here.
    for (size_t taken = 0; listening && taken <= MostClients; ++taken) {
        const platform::SocketHandle handle =
            platform::AcceptConnection(listener_, 0, nullptr, &outOfDescriptors);
        if (handle == platform::NoSocket) {
            break;
        }
        // A connection over the limit must be accepted before it can be closed. With 30 clients
        // and 40 waiting, one call accepts 33: 2 stay, 31 are closed, and 7 wait for the next
        // call.
        if (clients_.size() >= MostClients) {
            log_("messenger: refused a client: " + std::to_string(MostClients) + " are connected");
            platform::CloseSocket(handle);
            continue;
        }
        // The read loop below runs until the socket has nothing more to give; on a blocking socket
        // that last read would stall the server.
        platform::SetSocketBlocking(handle, false);
        clients_.push_back(std::make_unique<Client>(Client{handle, {}, false}));
        log_("messenger: client connected");
    }
    for (const std::unique_ptr<Client>& client : clients_) {
        uint8_t space[8192];
        for (;;) {
            const platform::SocketTransfer got =
                platform::ReceiveOnSocket(client->handle, space, sizeof space);
            if (got.status == platform::SocketStatus::Done && got.count > 0) {
                client->reader.Add(std::span<const uint8_t>(space, got.count));
                continue;
            }
            // Done with no bytes means the peer has closed its side. The plain assignment loses no
            // earlier mark, since a client marked by Send is gone before Serve returns.
            client->closing = got.status == platform::SocketStatus::Failed ||
                              (got.status == platform::SocketStatus::Done && got.count == 0);
            break;
        }
        // Complete lines that arrived before a close are still handled, so a mail sent just before
        // hanging up is stored.
        while (std::optional<std::u16string> line = client->reader.Next()) {
            Handle(*client, *line);
        }
    }
    std::erase_if(clients_, [this](const std::unique_ptr<Client>& client) {
        if (!client->closing) {
            return false;
        }
        log_("messenger: client closed");
        platform::CloseSocket(client->handle);
        return true;
    });
    return outOfDescriptors;
}

void DemoMessenger::Send(Client& client, std::u16string_view line) {
    const std::vector<uint8_t> bytes = MessengerLineBytes(line);
    const platform::SocketTransfer sent = platform::SendOnSocket(client.handle, bytes.data(), bytes.size());
    // A partial send counts as a failure too, because the next line would run into the cut one.
    if (sent.status != platform::SocketStatus::Done || sent.count != bytes.size()) {
        // A client too slow for a whole line is not worth a queue in a demo.
        client.closing = true;
    }
}

// The pointer leads into mailbox_, so it holds only until a message is added or removed. Null when
// no message has the id.
DemoMessenger::Message* DemoMessenger::Find(int id) {
    const auto found =
        std::find_if(mailbox_.begin(), mailbox_.end(), [id](const Message& m) { return m.id == id; });
    return found == mailbox_.end() ? nullptr : &*found;
}

// Gives six lines per message, with no separator between messages and no end mark; an empty
// mailbox gives an empty text.
std::u16string DemoMessenger::MessageList() const {
    std::u16string list;
    for (const Message& message : mailbox_) {
        list += Widened(std::to_string(message.id)) + u"\r\n";
        list += u"To: \"Demo\" <" + OwnAddress() + u">\r\n";
        list += u"From: " + message.from + u"\r\n";
        list += u"Date: " + message.date + u"\r\n";
        list += u"Subject: " + message.subject + u"\r\n";
        list += message.read ? u"Read: 1\r\n" : u"Read: 0\r\n";
    }
    return list;
}

// A mail's sender as the service stamps it: "name" <address>, the name the sender's card carries in
// the address book, so that a reply finds the card; a sender without a card keeps the name it gave.
std::u16string DemoMessenger::SenderOf(std::u16string_view from) const {
    const std::u16string address = Between(from, u'<', u'>');
    std::u16string name = Between(from, u'"', u'"');
    for (const std::u16string& card : addresses_) {
        if (Between(card, u'<', u'>') == address) {
            name = Between(card, u'"', u'"');
        }
    }
    return u"\"" + name + u"\" <" + address + u">";
}

std::u16string DemoMessenger::AddressList() const {
    std::u16string list;
    for (const std::u16string& address : addresses_) {
        list += address + u"\n";
    }
    // A line with a single dot ends the list, so an empty book still sends that line.
    return list + u".\n";
}

// A command is a slash, a letter and a space before its argument, except /x, where a line end
// stands in place of the space. A line that fits no branch is logged and gets no answer.
void DemoMessenger::Handle(Client& client, const std::u16string& received) {
    std::u16string_view line = received;
    // The page names of /g are compared at the end of the argument, so the line end must go first.
    // Line ends inside a mail stay.
    if (line.size() >= 2 && line.substr(line.size() - 2) == u"\r\n") {
        line.remove_suffix(2);
    }
    log_("messenger: received " + Narrowed(line.substr(0, std::min<size_t>(line.size(), 60))));
    const std::u16string_view word = line.substr(0, std::min<size_t>(line.size(), 3));
    const std::u16string_view argument = line.size() > 3 ? line.substr(3) : std::u16string_view{};
    const std::u16string session = Widened(std::to_string(GmSessionId)) + u" " + GmName;
    if (word == u"/s ") {
        Send(client, u"/s\r\n" + MessageList());
    } else if (word == u"/b ") {
        Send(client, u"/b\r\n" + AddressList());
    } else if (word == u"/r ") {
        const int id = NumberAt(argument);
        if (const Message* message = Find(id)) {
            // Fetching a message does not mark it as read; that takes a /j.
            Send(client, u"/r\r\n" + Widened(std::to_string(id)) + u"\r\nFrom: " + message->from +
                             u"\r\nSubject: " + message->subject + u"\r\n\r\n" + message->body +
                             u"\r\n.\r\n");
        } else {
            // Reached for a message already removed and for an argument without a number, which
            // asks for id 0.
            Send(client, u"/r\r\n" + Widened(std::to_string(id)) + u"\r\nDEAD\r\n");
        }
    } else if (word == u"/j ") {
        if (Message* message = Find(NumberAt(argument))) {
            message->read = true;
        }
    } else if (word == u"/o ") {
        const int id = NumberAt(argument);
        // Ids are not given out again, so a late request for a removed message cannot hit another
        // one.
        std::erase_if(mailbox_, [id](const Message& m) { return m.id == id; });
    } else if (line.substr(0, 4) == u"/x\r\n") {
        const std::u16string_view mail = line.substr(4);
        // An empty line parts headers and body. If the mail ends with that empty line, the
        // trimming above has taken half of it, no separator is found, and the body is empty as it
        // should be.
        const size_t blank = mail.find(u"\r\n\r\n");
        const std::u16string body(blank == std::u16string_view::npos ? u"" : mail.substr(blank + 4));
        const std::u16string to = Between(HeaderOf(mail, u"To: "), u'<', u'>');
        const std::u16string subject = HeaderOf(mail, u"Subject: ");
        // Mail to the player's own address is delivered, and mail to the game master brings a
        // reply at once. Other recipients change nothing in the mailbox, though the answers below
        // are the same. The dates are fixed texts; no clock is read.
        if (to == OwnAddress()) {
            mailbox_.push_back({nextMessageId_++, SenderOf(HeaderOf(mail, u"From: ")),
                                u"Thu, Mar 11 12:00:00 2004 EST", subject, body, false});
        } else if (to == GmAddress) {
            mailbox_.push_back({nextMessageId_++, u"\"Seer Ann\" <7@messenger.demo>",
                                u"Thu, Mar 11 12:05:00 2004 EST", u"Re: " + subject,
                                u"Thank you for your letter. I will look into it.", false});
        }
        Send(client, u"/k Your mail was sent.");
        Send(client, u"/p\r\n");
    } else if (word == u"/v ") {
        const std::u16string address = Between(argument, u'<', u'>');
        std::erase_if(addresses_,
                      [&](const std::u16string& entry) { return Between(entry, u'<', u'>') == address; });
    } else if (word == u"/a ") {
        // "<own address> <address> "name" (description)": the entry takes the new line.
        const size_t second = argument.find(u'<', 1);
        if (second != std::u16string_view::npos) {
            const std::u16string entry(argument.substr(second));
            const std::u16string address = Between(entry, u'<', u'>');
            for (std::u16string& known : addresses_) {
                if (Between(known, u'<', u'>') == address) {
                    known = entry;
                }
            }
        }
    } else if (word == u"/g ") {
        // Comparing the end lets any path stand before the page name. The chat page is followed by
        // a line that names the session; a client that replies with /i gets the greeting.
        if (argument.ends_with(u"gmchat.htm")) {
            Send(client, std::u16string(u"/h\r\n") + GmChatPage);
            Send(client, u"/i\r\n" + session);
        } else if (argument.ends_with(u"news.htm")) {
            Send(client, std::u16string(u"/h\r\n") + NewsPage);
        } else if (argument.ends_with(u"default.htm")) {
            Send(client, std::u16string(u"/h\r\n") + StartPage);
        } else {
            Send(client, u"/f\r\n");
        }
    } else if (word == u"/i ") {
        Send(client, u"/m\r\n" + session + u" Seer Ann: Hello! How can I help you today?");
    } else if (word == u"/m ") {
        const std::u16string prefix = session + u" ";
        // The prefix "1 Seer Ann " is 11 characters long, so "1 Seer Ann help" leaves "help". An
        // argument for another session leaves an empty text, which is quoted as such.
        const std::u16string_view text =
            argument.starts_with(prefix) ? argument.substr(prefix.size()) : std::u16string_view{};
        Send(client, u"/m\r\n" + session + u" Seer Ann: You said \"" + std::u16string(text) +
                         u"\". I will see to it at once.");
    }
}

} // namespace testkit
