/*
 * Hands out the clock values kept in the context object.
 */
#include "core/published_clock.h"

#include "core/hook_tables.h"

PublishedClock& ThePublishedClock() {
    return ContextObject<PublishedClock>();
}
