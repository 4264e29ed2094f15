/*
 * Checks MountItemToBody for two listed items and for one that falls back to 200.
 */
#include "world/mount_bodies.h"

#include <gtest/gtest.h>

namespace {

TEST(MountBodiesTest, AMountItemGivesItsBodyAndAnUnlistedOneTheDefault) {
    EXPECT_EQ(MountItemToBody(16034), 204);
    EXPECT_EQ(MountItemToBody(16021), 169);
    EXPECT_EQ(MountItemToBody(16046), 200) << "not listed";
}

} // namespace
