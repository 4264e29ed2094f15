/*
 * Keeps a pointer to the actions that name plates pass their clicks to, starting with a set that
 * does nothing, so callers get a usable object even before one is installed.
 */
#include "view/name_plate_actions.h"

#include "core/hook_tables.h"

namespace {

class NoActions final : public NamePlateActions {
  public:
    void DragObject(WorldObject*) const override {}
    void DoubleClickObject(WorldObject*) const override {}
    void DeliverTarget(WorldObject*) const override {}
    void RequestContextMenu(uint32_t) const override {}
};

const NamePlateActions& NoPlateActions() {
    static const NoActions actions;
    return actions;
}

struct NamePlateActionsSlot {
    const NamePlateActions* actions = &NoPlateActions();
};

} // namespace

const NamePlateActions& TheNamePlateActions() {
    return *ContextObject<NamePlateActionsSlot>().actions;
}

// Stores only the address, so the object passed in must outlive its use here.
void UseNamePlateActions(const NamePlateActions& actions) {
    ContextObject<NamePlateActionsSlot>().actions = &actions;
}
