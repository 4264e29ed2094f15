/*
 * Feeds a minimal object description through the world's update call, then looks the serial up
 * again, so the result reflects what the world now holds.
 */
#include "testkit/test_mobiles.h"

#include "world/dynamic_object.h"
#include "world/mobile.h"
#include "world/object_lookup.h"
#include "world/object_updates.h"

namespace testkit {

Mobile* AddTestMobile(uint32_t serial) {
    ObjectDescription description;
    description.serial = serial;
    description.graphic = 400;
    description.x = 100;
    description.y = 100;
    UpdateWorldObject(description);
    return AsMobile(FindObjectBySerial(serial));
}

} // namespace testkit
