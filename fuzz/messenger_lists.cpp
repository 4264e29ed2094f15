// Payloads of the message list, message body and address list, and mail dates.
#include "messenger/mail_date.h"
#include "messenger/messenger_stores.h"

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>

// The text parsers get the input as 16-bit units, low byte first; the date parser gets the same
// bytes raw.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Halving rounds down, so 5 bytes give 2 units and index 2 * i + 1 stays inside the input.
    std::u16string text(size / 2, u'\0');
    for (size_t i = 0; i < text.size(); ++i) {
        text[i] = static_cast<char16_t>(data[2 * i] | (data[2 * i + 1] << 8));
    }
    MessageStore messages;
    messages.ParseMessageList(text);
    bool reload = false;
    messages.AttachMessageBody(text, reload);
    AddressStore addresses;
    addresses.ParseAddressList(text);
    std::tm record{};
    ParseMailDate(&record, std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
