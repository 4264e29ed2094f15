#include "net/diagnostics.h"

#include "display/chat_hooks.h"
#include "settings/options.h"

namespace {

constexpr int DiagnosticHue = 33;
constexpr int DiagnosticFont = 3;

} // namespace

void ShowDiagnosticLine(const char* text) {
    if (GetBoolOption(u"RuntimeDebugMsg")) {
        ShowSystemMessage(DiagnosticHue, DiagnosticFont, text);
    }
}
