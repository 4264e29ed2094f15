#include "net/diagnostics.h"

#include "display/system_lines.h"
#include "settings/preferences.h"

namespace {

constexpr int DiagnosticHue = 33;
constexpr int DiagnosticFont = 3;

} // namespace

void ShowDiagnosticLine(const char* text) {
    // Set by the preferences file's "RuntimeDebugMsg" key; no option of that name exists.
    if (ThePreferenceState().runtimeDebugMessages) {
        ShowSystemMessage(DiagnosticHue, DiagnosticFont, text);
    }
}
