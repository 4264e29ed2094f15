// Services of the world view whose own code is not written yet.
#include "shell/stub_trace.h"
#include "view/world_view_services.h"

void LoadPalette() {}
void ReleasePalette() {}
void ClearWorldGrid() {}
void InitWorldViewState() {}
void InitWeather() {}
void ReleaseWeather() {}
void LoadLightData() {}
void ReleaseLightData() {}
void CreateStartupWindows() {}
int GetViewWidth() { return 640; }
int GetViewHeight() { return 480; }

#include "view/game_screen_services.h"
#include "view/transparency_circle.h"

void DrawGameScreen() { RecordStubCall("DrawGameScreen"); }
void StepAlongPath() { RecordStubCall("StepAlongPath"); }
void UpdateWeather() { RecordStubCall("UpdateWeather"); }
void SetViewSize(int, int) {}
void LayoutGameAreaEdges() {}
void ClearHighlightedObject() {}
void ResetWorldViewScroll() {}
void ResetLightLevels() {}
void TransparencyCircle::SetRadius(int) {}
void TransparencyCircle::SetCentre(int, int) {}

#include "view/graphic_refresh.h"

void InvalidateLandTilesWithGraphic(int32_t) {}
void RefreshObjectsWithGraphic(int32_t) {}

#include "shell/stub_trace.h"
#include "view/screen_ring.h"

int32_t ScreenRingStart = 0;
void RequestFullRedraw() { RecordStubCall("RequestFullRedraw"); }
void ClearFullRedrawPending() {}

#include "view/art_entries.h"

const RleImage* GetArtEntry(int32_t) { return nullptr; }

#include "view/object_picking.h"

uint32_t ServerObjectSerialAtScreenPoint(int32_t, int32_t) { return 0; }
uint32_t PopupHelpCandidateAtScreenPoint(int32_t, int32_t) { return 0; }
bool WorldObjectExists(uint32_t) { return false; }
bool LandTileAtScreenPoint(int32_t, int32_t, int32_t&, int32_t&) { return false; }
