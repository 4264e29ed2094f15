#include "core/utf8_text.h"

#include <algorithm>

namespace {

int EncodedSize(char16_t unit) {
    if (unit < 0x80) {
        return 1;
    }
    return unit < 0x800 ? 2 : 3;
}

// Reads the unit that starts at bytes and moves past it; false at the end of the text. Continuation bytes
// are taken as they come, but a terminator inside a sequence is never stepped over: the cut sequence is
// the end of the text.
bool DecodeUnit(const unsigned char*& bytes, char16_t& unit) {
    const unsigned lead = *bytes;
    if (lead == 0) {
        return false;
    }
    ++bytes;
    if (lead < 0x80) {
        unit = static_cast<char16_t>(lead);
        return true;
    }
    const int continuations = lead < 0xE0 ? 1 : 2;
    unsigned value = lead & (continuations == 1 ? 0x1F : 0x0F);
    for (int i = 0; i < continuations; ++i) {
        if (*bytes == 0) {
            return false;
        }
        value = value << 6 | (*bytes++ & 0x3F);
    }
    unit = static_cast<char16_t>(value);
    return true;
}

} // namespace

void Utf8ToWide(char16_t* dst, const char* src, int n) {
    if (dst == nullptr || n <= 0) {
        return;
    }
    dst[0] = 0;
    if (src != nullptr) {
        const auto* bytes = reinterpret_cast<const unsigned char*>(src);
        for (int produced = 0; produced < n; ++produced) {
            char16_t unit = 0;
            if (!DecodeUnit(bytes, unit)) {
                dst[produced] = 0;
                break;
            }
            dst[produced] = unit;
        }
    }
    dst[n - 1] = 0;
}

int WideToUtf8(char* dst, const char16_t* src, int n) {
    if (n == 0) {
        if (src == nullptr) {
            return 0;
        }
        int needed = 1;
        for (; *src != 0; ++src) {
            needed += EncodedSize(*src);
        }
        return needed;
    }
    if (n < 0 || dst == nullptr) {
        return 0;
    }
    dst[0] = 0;
    if (src == nullptr) {
        return 0;
    }
    // A unit is written only while the bytes left after it keep room to spare: position < n - 1 - size.
    int position = 0;
    for (; *src != 0; ++src) {
        const char16_t unit = *src;
        const int size = EncodedSize(unit);
        if (position >= n - 1 - size) {
            break;
        }
        if (size == 1) {
            dst[position++] = static_cast<char>(unit);
        } else if (size == 2) {
            dst[position++] = static_cast<char>(0xC0 | unit >> 6);
            dst[position++] = static_cast<char>(0x80 | (unit & 0x3F));
        } else {
            dst[position++] = static_cast<char>(0xE0 | unit >> 12);
            dst[position++] = static_cast<char>(0x80 | ((unit >> 6) & 0x3F));
            dst[position++] = static_cast<char>(0x80 | (unit & 0x3F));
        }
    }
    dst[position] = 0;
    return position + 1;
}

std::string WideToUtf8Text(std::u16string_view text, size_t maxBytes) {
    const std::u16string terminated(text);
    const auto whole = static_cast<size_t>(WideToUtf8(nullptr, terminated.c_str(), 0)) - 1;
    const size_t limit = std::min(whole, maxBytes);
    // WideToUtf8 keeps one byte to spare besides the terminator.
    std::string out(limit + 2, '\0');
    const int written = WideToUtf8(out.data(), terminated.c_str(), static_cast<int>(out.size()));
    out.resize(written > 0 ? static_cast<size_t>(written - 1) : 0);
    return out;
}
