#pragma once

#include <cstdint>
#include <span>

// One line from the messaging service (its bytes without the NUL unit), carried out: pages for the
// web window, GM chat requests, lines and endings, the message and address lists, message bodies
// and system lines. Unknown, overlong and malformed lines change nothing.
void HandleGmsLine(std::span<const uint8_t> bytes);
