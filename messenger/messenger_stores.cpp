/*
 * Turns the messaging service's list, body and address payloads into two sorted stores of limited
 * size. ParseMessageList hands numbered entries to ParseMessageEntry, which stores them through
 * Insert or queues a command for the caller to send; AttachMessageBody later fills in a body by
 * id. Addresses pass from ParseAddressList through ParseAddressLine to Insert. Changes to the
 * entries happen under lock_, which is not recursive, so the parsers call Insert without holding
 * it. Inserting or deleting shifts later entries, so an index holds only until the next such
 * change.
 */
#include "messenger/messenger_stores.h"

#include "core/number_text.h"
#include "core/wide_text.h"
#include "messenger/mail_date.h"
#include "messenger/messenger_lines.h"

#include <algorithm>
#include <ctime>

namespace {

char16_t Fold(char16_t unit) {
    return unit >= u'a' && unit <= u'z' ? static_cast<char16_t>(unit - u'a' + u'A') : unit;
}

bool StartsWithNoCase(std::u16string_view text, std::u16string_view prefix) {
    if (text.size() < prefix.size()) {
        return false;
    }
    for (size_t i = 0; i < prefix.size(); ++i) {
        if (Fold(text[i]) != Fold(prefix[i])) {
            return false;
        }
    }
    return true;
}

// The decimal number at the start of a text (0 when there is none).
int LeadingNumber(std::u16string_view text) {
    // WideStrToInt takes a terminated string, which a view need not be, hence the copy; 32 units
    // bound it however long the line is.
    std::u16string copy(text.substr(0, std::min<size_t>(text.size(), 32)));
    return WideStrToInt(copy.c_str());
}

std::u16string_view Capped(std::u16string_view text) {
    return text.substr(0, std::min(text.size(), MessengerFieldUnits));
}

// The line from pos up to LF (exclusive, a CR before it dropped) and where the next line starts.
std::u16string_view LineAt(std::u16string_view text, size_t pos, size_t& next) {
    // Without an LF, next becomes text.size(), which ends the callers' loops. For "ab\r\ncd" from
    // 0 the line is "ab" and next is 4.
    size_t end = text.find(u'\n', pos);
    next = end == std::u16string_view::npos ? text.size() : end + 1;
    std::u16string_view line = text.substr(pos, (end == std::u16string_view::npos ? text.size() : end) - pos);
    if (!line.empty() && line.back() == u'\r') {
        line.remove_suffix(1);
    }
    return line;
}

std::u16string DateTextOf(const std::tm& record) {
    std::string text = std::to_string(record.tm_mon + 1) + "/" + std::to_string(record.tm_mday) + "/";
    // The second remainder keeps years before 1900 within 0 to 99: tm_year -1 gives 99, and 105
    // gives 5, written as "05".
    int year = ((record.tm_year % 100) + 100) % 100;
    text += static_cast<char>('0' + year / 10);
    text += static_cast<char>('0' + year % 10);
    return WidenedText(text);
}

bool MessageBefore(const MessengerMessage& a, const MessengerMessage& b) {
    int byName = a.toName.compare(b.toName);
    return byName != 0 ? byName < 0 : a.sortTime < b.sortTime;
}

bool AddressBefore(const MessengerAddress& a, const MessengerAddress& b) {
    // System entries come before all others; names and descriptions compare by code unit, so
    // capital A to Z sort before small letters.
    if (a.systemEntry != b.systemEntry) {
        return a.systemEntry;
    }
    int byName = a.name.compare(b.name);
    return byName != 0 ? byName < 0 : a.description.compare(b.description) < 0;
}

constexpr std::u16string_view PlaceholderSender = u"\"0\"<0@0>(0)";

} // namespace

std::u16string SplitAddress(std::u16string_view source, char16_t opening, size_t capacity) {
    // Looking for line ends as well keeps the search on the first line: if one comes before the
    // opening unit, the part is empty.
    size_t at = source.find_first_of(std::u16string{opening, u'\r', u'\n'});
    if (at == std::u16string_view::npos || source[at] != opening || capacity == 0) {
        return {};
    }
    char16_t closing = opening == u'('   ? u')'
                       : opening == u'<' ? u'>'
                       : opening == u'{' ? u'}'
                       : opening == u'[' ? u']'
                                         : opening;
    std::u16string part;
    // The capacity counts one unit for a terminator, so 256 keeps at most 255. Without a closing
    // unit the part runs to the line end. The source "Ann"<5@h> gives 5@h for < and Ann for the
    // quote.
    for (size_t i = at + 1; i < source.size() && part.size() < capacity - 1; ++i) {
        char16_t unit = source[i];
        if (unit == closing || unit == u'\r' || unit == u'\n' || unit == u'\0') {
            break;
        }
        part.push_back(unit);
    }
    return part;
}

std::vector<MessengerCommand> MessageStore::ParseMessageList(std::u16string_view payload) {
    std::vector<MessengerCommand> commands;
    newAddressNotice_ = false;
    size_t pos = 0;
    while (pos < payload.size()) {
        size_t end = payload.find(u'\n', pos);
        if (end == std::u16string_view::npos) {
            break;
        }
        int id = LeadingNumber(payload.substr(pos, end - pos));
        pos = end + 1;
        if (id > 0) {
            // The entry parser returns the start of the next id line, which the next turn of this
            // loop reads as an id.
            pos = ParseMessageEntry(payload, pos, id, commands);
        }
    }
    // One request covers however many notices came, and it follows their delete commands.
    if (newAddressNotice_) {
        commands.emplace_back(GmsRequestAddresses, u"");
    }
    return commands;
}

size_t MessageStore::ParseMessageEntry(std::u16string_view text, size_t pos, int id,
                                       std::vector<MessengerCommand>& commands) {
    // A full store ends the whole parse, since returning the text's size stops the caller's loop.
    // Commands queued before that are still returned.
    if (Count() >= MessengerStoreEntries) {
        return text.size();
    }
    MessengerMessage message;
    message.id = id;
    std::u16string_view dateText;
    bool placeholderSender = false;
    while (pos < text.size()) {
        size_t next = 0;
        std::u16string_view line = LineAt(text, pos, next);
        if (StartsWithNoCase(line, u"To: ")) {
            std::u16string_view rest = line.substr(4);
            message.toAddress = SplitAddress(rest, u'<', MessengerFieldUnits + 1);
            message.toName = SplitAddress(rest, u'"', MessengerFieldUnits + 1);
        } else if (StartsWithNoCase(line, u"From: ")) {
            std::u16string_view rest = line.substr(6);
            message.fromAddress = SplitAddress(rest, u'<', MessengerFieldUnits + 1);
            message.fromName = SplitAddress(rest, u'"', MessengerFieldUnits + 1);
            placeholderSender = StartsWithNoCase(rest, PlaceholderSender);
        } else if (StartsWithNoCase(line, u"Date: ")) {
            dateText = Capped(line.substr(6));
        } else if (StartsWithNoCase(line, u"Subject: ")) {
            message.subject = Capped(line.substr(9));
        } else if (StartsWithNoCase(line, u"Read: ")) {
            // Anything but a digit reads as unread.
            char16_t unit = line.size() > 6 ? line[6] : u'\0';
            message.readState = unit >= u'0' && unit <= u'9' ? unit - u'0' : 0;
        } else if (LeadingNumber(line) > 0) {
            // A number opens the next entry, and pos stays on that line for ParseMessageList.
            // Header names are tested first, so "Subject: 12" does not end the entry.
            break;
        }
        pos = next;
    }
    // A new-address notice is not stored: a delete command for it is queued instead, and the flag
    // makes ParseMessageList ask for the address list.
    if (placeholderSender && StartsWithNoCase(message.subject, u"NEW_ADDRESS")) {
        newAddressNotice_ = true;
        commands.emplace_back(GmsDeleteMessage, WidenedText(std::to_string(id)));
        return pos;
    }
    std::tm record{};
    // A result of 0 means the date was read. Otherwise the text stays empty and sortTime stays 0,
    // but the message is stored all the same.
    if (ParseMailDate(&record, NarrowedText(dateText)) == 0) {
        message.dateText = DateTextOf(record);
        message.sortTime = MailSortTime(record);
    }
    Insert(std::move(message));
    return pos;
}

std::optional<size_t> MessageStore::AttachMessageBody(std::u16string_view payload, bool& reloadList) {
    reloadList = false;
    std::lock_guard guard(lock_);
    int id = LeadingNumber(payload);
    // FindById would lock lock_ a second time, so the search is done here.
    auto entry = std::find_if(entries_.begin(), entries_.end(),
                              [id](const MessengerMessage& message) { return message.id == id; });
    if (entry == entries_.end()) {
        return std::nullopt;
    }
    size_t lineEnd = payload.find(u"\r\n");
    // The comparison starts at the first line break, so DEAD must fill the second line. The entry
    // keeps the body it had.
    if (lineEnd != std::u16string_view::npos && StartsWithNoCase(payload.substr(lineEnd), u"\r\nDEAD\r\n")) {
        reloadList = true;
        return std::nullopt;
    }
    std::u16string_view body;
    // The body follows the first blank line, which may come right after the id line because the
    // search starts at that line's own CRLF. Without a blank line the body is empty but still
    // counts as loaded.
    size_t blank = lineEnd == std::u16string_view::npos ? lineEnd : payload.find(u"\r\n\r\n", lineEnd);
    if (blank != std::u16string_view::npos) {
        body = payload.substr(blank + 4);
    }
    // The closing dot line takes 5 units: "Hi\r\n.\r\n" has 7 and leaves "Hi".
    if (body.size() >= 5 && body.substr(body.size() - 5) == u"\r\n.\r\n") {
        body.remove_suffix(5);
    }
    entry->body.assign(body);
    entry->bodyLoaded = true;
    return static_cast<size_t>(entry - entries_.begin());
}

void MessageStore::Insert(MessengerMessage message) {
    std::lock_guard guard(lock_);
    if (entries_.size() >= MessengerStoreEntries) {
        return;
    }
    // An entry goes after its equals, so these keep their arrival order. Ids are not compared: the
    // same id inserted twice gives two entries.
    auto at = std::upper_bound(entries_.begin(), entries_.end(), message, MessageBefore);
    entries_.insert(at, std::move(message));
}

void MessageStore::Delete(size_t index) {
    std::lock_guard guard(lock_);
    if (index < entries_.size()) {
        entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(index));
    }
}

void MessageStore::SetReadState(size_t index, int readState) {
    std::lock_guard guard(lock_);
    if (index < entries_.size()) {
        entries_[index].readState = readState;
    }
}

void MessageStore::Clear() {
    std::lock_guard guard(lock_);
    entries_.clear();
}

size_t MessageStore::CountUnread() const {
    std::lock_guard guard(lock_);
    return static_cast<size_t>(std::count_if(entries_.begin(), entries_.end(),
                                             [](const MessengerMessage& m) { return m.readState == 0; }));
}

std::optional<size_t> MessageStore::FindById(int id) const {
    std::lock_guard guard(lock_);
    for (size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].id == id) {
            return i;
        }
    }
    return std::nullopt;
}

void AddressStore::ParseAddressList(std::u16string_view payload) {
    size_t pos = 0;
    while (pos < payload.size()) {
        size_t next = 0;
        std::u16string_view line = LineAt(payload, pos, next);
        if (!line.empty() && line[0] == u'.') {
            break;
        }
        ParseAddressLine(line);
        pos = next;
    }
}

void AddressStore::ParseAddressLine(std::u16string_view line) {
    // Spares the parsing when the store is full; Insert checks again under the lock.
    if (Count() >= MessengerStoreEntries) {
        return;
    }
    MessengerAddress entry;
    entry.address = SplitAddress(line, u'<', MessengerFieldUnits + 1);
    entry.name = SplitAddress(line, u'"', MessengerFieldUnits + 1);
    entry.description = SplitAddress(line, u'(', MessengerFieldUnits + 1);
    // The code of the first unit decides, not a digit: the character '1' has code 49 and does not
    // count. The mark stays in the description.
    entry.systemEntry = !entry.description.empty() && entry.description[0] >= 1 && entry.description[0] <= 5;
    Insert(std::move(entry));
}

void AddressStore::Insert(MessengerAddress address) {
    std::lock_guard guard(lock_);
    if (entries_.size() >= MessengerStoreEntries) {
        return;
    }
    // The search relies on entries_ being in AddressBefore order, which puts a new system entry
    // ahead of the ordinary ones.
    auto at = std::upper_bound(entries_.begin(), entries_.end(), address, AddressBefore);
    entries_.insert(at, std::move(address));
}

void AddressStore::Delete(size_t index) {
    std::lock_guard guard(lock_);
    if (index < entries_.size()) {
        entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(index));
    }
}

void AddressStore::SetDescription(size_t index, std::u16string_view description) {
    std::lock_guard guard(lock_);
    if (index < entries_.size()) {
        entries_[index].description = description.substr(0, MessengerFieldUnits);
    }
}

void AddressStore::Clear() {
    std::lock_guard guard(lock_);
    entries_.clear();
}
