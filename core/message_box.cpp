#include "core/message_box.h"
#include "core/exit_handlers.h"

#include "platform/display.h"
#include "core/utf8_text.h"
#include "core/wide_text.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace {

std::string ToUtf8(const char16_t* text) {
    if (text == nullptr) {
        return {};
    }
    const int needed = WideToUtf8(nullptr, text, 0);
    std::vector<char> bytes(static_cast<size_t>(needed) + 1);
    WideToUtf8(bytes.data(), text, static_cast<int>(bytes.size()));
    return bytes.data();
}

} // namespace

void ShowMessageBox(const char* text, const char* caption, bool exitAfter) {
    platform::TheDisplay().ShowMessageBox(text ? text : "", caption ? caption : "",
                                          platform::MessageBoxIcon::None);
    if (exitAfter) {
        EndProcess(1);
    }
}

void ShowMessageBoxW(const char16_t* text, const char16_t* caption, bool exitAfter) {
    platform::TheDisplay().ShowMessageBox(ToUtf8(text), ToUtf8(caption), platform::MessageBoxIcon::None);
    if (exitAfter) {
        EndProcess(1);
    }
}
