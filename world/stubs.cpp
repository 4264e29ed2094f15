// Services of the world model whose own code is not written yet.
#include "shell/stub_trace.h"
#include "world/world_startup.h"

void InitTerrainState() {}
void InitWorldModel() {}
void ReleaseWorldModel() {}
void InitPathSearch() {}
void ReleasePathSearch() {}
void ResetMobileMarks() {}
void CreatePlacementPreview() {}
void DestroyPlacementPreview() {}
bool PlayerObjectExists() { return false; }
uint32_t PlayerObjectSerial() { return 0; }
void SetPlayerObjectSerial(uint32_t) {}
void DeletePlayerObject() {}

#include "world/player_services.h"
#include "world/world_update_services.h"

bool CreatePlayerMobile(uint32_t) { return false; }
bool IsPlayerDead() { return false; }
bool IsPlayerWarFlagSet() { return false; }
void SetPlayerWarFlag(bool) {}
void UpdatePlayerWalkDrawZ() {}
void ResetPlayerPersonalLight() {}
void UpdatePlayerWalk() { RecordStubCall("UpdatePlayerWalk"); }
void UpdateWorld() { RecordStubCall("UpdateWorld"); }
void UpdateAutoUpdateRange() { RecordStubCall("UpdateAutoUpdateRange"); }
void ClearMobileMarks() {}
void SetColorOutOfRange(bool) {}
void AgeKeptOverheadTexts() { RecordStubCall("AgeKeptOverheadTexts"); }
void SetFacet(int) {}
void ResetSessionMapValue() {}
void PurgeWorldObjects() {}
void ResetTerrainWindow() {}
void ResetWalkState() {}
void ResetUpdateRange() {}
void EndPlacementPreview() {}

#include "world/tile_lists.h"

void RebuildLightAndAnimatedLists() {}
void StepAnimatedObjects() {}
