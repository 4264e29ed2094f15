/*
 * Acts only on a revision newer than the known one, then either invalidates the list or queues a
 * request, depending on display mode.
 */
#include "windows/properties/property_revision.h"

#include "windows/properties/item_properties.h"

namespace {
constexpr int32_t SingleClickPropsMode = 3;
} // namespace

void ApplyPropertyRevision(uint32_t serial, uint32_t revision) {
    if (!IsPropertyRevisionNewer(serial, revision)) {
        return;
    }
    if (ItemPropsDisplayMode() == SingleClickPropsMode) {
        InvalidatePropertyList(serial);
    } else {
        QueuePropertyRequest(serial);
    }
}
