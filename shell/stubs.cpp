// Services of this subsystem whose own code is not written yet.
#include "shell/cursor.h"
#include "shell/display_backend.h"
#include "shell/hardware_summary.h"
#include "shell/launcher_handoff.h"
#include "shell/macros.h"
#include "shell/mouse_input.h"
#include "shell/pixel_format.h"
#include "shell/stub_trace.h"
#include "shell/system_info_packet.h"

int32_t FindMacroForKey(uint32_t, bool, bool, bool) {
    return -1;
}
void RunMacro(int32_t) {}
void LoadMacros() {}
void FreeMacros() {}
void StepMacros() {
    RecordStubCall("StepMacros");
}
int32_t ArmDisarmCooldown = 0;

bool PatchFileExists() {
    return false;
}
bool RunPatchHandOff() {
    return false;
}

void InitSystemSurvey() {}
void FillSystemInfoPacket(uint8_t*) {}

void ResetPixelFormatTo555() {}

#include "shell/current_facet.h"

int32_t CurrentFacet = 0;
