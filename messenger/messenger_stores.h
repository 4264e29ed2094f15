#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The player's message list and address book as the messaging service sends them.

struct MessengerMessage {
    std::u16string toName;
    std::u16string toAddress;
    std::u16string fromName;
    std::u16string fromAddress;
    std::u16string subject;
    std::u16string dateText; // month/day/two-digit year; empty when the date could not be read
    int64_t sortTime = 0;
    int id = 0;
    bool bodyLoaded = false;
    std::u16string body;
    int readState = 0; // 0 unread
};

struct MessengerAddress {
    std::u16string address;
    std::u16string name;
    std::u16string description;
    bool systemEntry = false;
};

// Header values and address parts are cut to this many units.
inline constexpr size_t MessengerFieldUnits = 255;

// A store holds at most this many entries; further ones are discarded.
inline constexpr size_t MessengerStoreEntries = 1999;

// The part of source between the opening unit and its closing partner (")" for "(", ">" for "<",
// "}" for "{", "]" for "["; any other unit closes itself), within the first line, at most
// capacity - 1 units. Empty when the opening unit is not on the first line.
std::u16string SplitAddress(std::u16string_view source, char16_t opening, size_t capacity);

// A command line for the service that storing a list or body asks for: kind and argument.
using MessengerCommand = std::pair<int, std::u16string>;

class MessageStore {
  public:
    // Replaces nothing: parses the "/s" payload's entries into the store. Gives the commands to
    // send, in order (acknowledgements of new-address notices, then the address list request).
    std::vector<MessengerCommand> ParseMessageList(std::u16string_view payload);
    // Stores a "/r" body. Gives the entry's index, or nothing; reloadList is set when the service
    // reported a failed fetch and the list must be requested again.
    std::optional<size_t> AttachMessageBody(std::u16string_view payload, bool& reloadList);

    void Insert(MessengerMessage message);
    void Delete(size_t index);
    void Clear();
    // Out of range does nothing.
    void SetReadState(size_t index, int readState);
    size_t CountUnread() const;
    std::optional<size_t> FindById(int id) const;

    size_t Count() const { return entries_.size(); }
    const MessengerMessage& At(size_t index) const { return entries_[index]; }
    bool NewAddressNotice() const { return newAddressNotice_; }

  private:
    size_t ParseMessageEntry(std::u16string_view text, size_t pos, int id,
                             std::vector<MessengerCommand>& commands);

    mutable std::mutex lock_;
    std::vector<MessengerMessage> entries_;
    bool newAddressNotice_ = false;
};

class AddressStore {
  public:
    // Parses the "/b" payload's lines into the store, up to a line that begins with ".".
    void ParseAddressList(std::u16string_view payload);
    void ParseAddressLine(std::u16string_view line);

    void Insert(MessengerAddress address);
    void Delete(size_t index);
    void Clear();
    // Out of range does nothing.
    void SetDescription(size_t index, std::u16string_view description);

    size_t Count() const { return entries_.size(); }
    const MessengerAddress& At(size_t index) const { return entries_[index]; }

  private:
    mutable std::mutex lock_;
    std::vector<MessengerAddress> entries_;
};
