// Bytes from the messaging service: cut into lines, each read by its command word.
#include "messenger/messenger_lines.h"
#include "messenger/messenger_line_splitter.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

// One splitter for the whole run, emptied between inputs as a new connection would find it: its
// buffer is half a megabyte, and setting that aside and mapping it again cost more than the input.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static MessengerLineSplitter splitter;
    splitter.Clear();
    volatile size_t sum = 0;
    // Fed in uneven pieces so that lines and units are cut across receives.
    for (size_t pos = 0, piece = 1; pos < size; pos += piece, piece = piece % 7 + 1) {
        size_t count = std::min({piece, size - pos, splitter.FreeSpace().size()});
        std::copy_n(data + pos, count, splitter.FreeSpace().begin());
        splitter.Commit(count);
        splitter.SplitLines([&sum](std::span<const uint8_t> bytes) {
            std::optional<GmsLine> line = ParseGmsLine(bytes);
            if (!line) {
                return;
            }
            GmChatRequest request = ParseGmChatRequest(line->payload);
            sum =
                sum + line->payload.size() + request.partnerName.size() + SystemTextOf(line->payload).size();
        });
    }
    return 0;
}
