#include "core/utf8_text.h"
#include "core/wide_text.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

// Decodes arbitrary bytes into destinations of several sizes, each allocated to its exact size so that
// AddressSanitizer catches any write or read past either end, then checks that the decoded text survives
// a trip through UTF-8 and back.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<char> source(data, data + size);
    source.push_back(0);

    const int sizes[] = {1, 2, 3, 5, 64, static_cast<int>(size) + 1};
    for (const int units : sizes) {
        std::vector<char16_t> decoded(static_cast<size_t>(units), u'#');
        Utf8ToWide(decoded.data(), source.data(), units);
        if (decoded.back() != 0) {
            std::abort();
        }
    }

    std::vector<char16_t> text(size + 1);
    Utf8ToWide(text.data(), source.data(), static_cast<int>(text.size()));
    const int needed = WideToUtf8(nullptr, text.data(), 0);
    // One spare byte beyond the count lets the whole text through the encoder's margin.
    std::vector<char> encoded(static_cast<size_t>(needed) + 1);
    const int written = WideToUtf8(encoded.data(), text.data(), static_cast<int>(encoded.size()));
    if (written != needed) {
        std::abort();
    }
    for (const int bytes : {1, 2, 3, 4, 7}) {
        std::vector<char> small(static_cast<size_t>(bytes));
        if (WideToUtf8(small.data(), text.data(), bytes) > bytes) {
            std::abort();
        }
    }

    std::vector<char16_t> again(text.size());
    Utf8ToWide(again.data(), encoded.data(), static_cast<int>(again.size()));
    if (WideStrCompare(again.data(), text.data()) != 0) {
        std::abort();
    }
    return 0;
}
