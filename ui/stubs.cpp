// Services of the window framework whose own code is not written yet.
#include "ui/desktop_layout.h"
#include "ui/gump.h"
#include "ui/gump_manager.h"
#include "shell/screen_buffer.h"
#include "shell/stub_trace.h"

#include <string>

GumpPoint GameAreaOffset;

void InitGumps() {}
void ShutdownGumps() {}
namespace {
Gump* keyboardFocus = nullptr;
} // namespace

Gump* KeyboardFocusGump() { return IsValidObject(keyboardFocus) ? keyboardFocus : nullptr; }
void SetKeyboardFocusGump(Gump* gump) { keyboardFocus = gump; }
Gump* OpenGumpById(int32_t id) {
    RecordStubCall("OpenGumpById " + std::to_string(id));
    return nullptr;
}
void SetAllNamesOverlay(int) {}
// The compositor makes its drawing context on a fresh screen buffer.
void CreateGumpDrawingContext() { CreateScreenBuffer(); }
Gump* OpenWaitingGump(const char* text) {
    RecordStubCall(std::string("OpenWaitingGump ") + text);
    return nullptr;
}
Gump* FindContextHelpGump() { return nullptr; }
void SaveDesktop() { RecordStubCall("SaveDesktop"); }

#include "ui/gump_updates.h"

void UpdateGumps() { RecordStubCall("UpdateGumps"); }
void DrawGumps(int left, int top, int right, int bottom) {
    RecordStubCall("DrawGumps " + std::to_string(left) + " " + std::to_string(top) + " " + std::to_string(right) + " " +
                   std::to_string(bottom));
}
bool IsContainerReopenWaiting() { return false; }
void ReopenNextSavedContainer() { RecordStubCall("ReopenNextSavedContainer"); }

#include "ui/save_buffer.h"

std::vector<uint16_t>& SaveBuffer() {
    static std::vector<uint16_t> pixels;
    return pixels;
}

#include "ui/gump_hit_test.h"

Gump* ModalGump = nullptr;
Gump* HoveredGump = nullptr;
std::vector<Gump*> GumpsFrontToBack() { return {}; }
Gump* FindGumpAtPoint(int32_t, int32_t, Gump*, bool) { return nullptr; }
