// Services of the world model whose own code is not written yet.
#include "core/stub_trace.h"
#include "world/world_startup.h"

void ResetMobileMarks() {}
void CreatePlacementPreview() {}
void DestroyPlacementPreview() {}

#include "world/player_services.h"
#include "world/world_update_services.h"

void UpdateWorld() {
    RecordStubCall("UpdateWorld");
}
void UpdateAutoUpdateRange() {
    RecordStubCall("UpdateAutoUpdateRange");
}
void ClearMobileMarks() {}
void SetColorOutOfRange(bool) {}
void AgeKeptOverheadTexts() {
    RecordStubCall("AgeKeptOverheadTexts");
}
void ResetUpdateRange() {}
void EndPlacementPreview() {}

#include "world/mobile.h"
#include "world/mobile_marks.h"
#include "world/multi_component_list.h"

MultiComponentList::MultiComponentList() = default;
MultiComponentList::~MultiComponentList() = default;
void MultiComponentList::SetKeepObjects() {}
int32_t MultiComponentList::Extent() const {
    return 0;
}

void DropMobileMark(Mobile*) {}
void RefreshOutOfRangeColouring() {}

#include "world/object_use.h"
#include "world/update_range.h"

void SetUpdateRange(int) {
    RecordStubCall("SetUpdateRange");
}
void AdjustUpdateRange(int) {
    RecordStubCall("AdjustUpdateRange");
}
void IncreaseUpdateRange() {}
void DecreaseUpdateRange() {}
void MaximizeUpdateRange() {}
void MinimizeUpdateRange() {}
void ReportUpdateRange() {}
void ColorOutOfRangeOn() {}
void ColorOutOfRangeOff() {}
void ToggleColorOutOfRange() {}
void UseObject(DynamicObject*) {
    RecordStubCall("UseObject");
}
