/*
 * Keeps one InstalledFacets per context and resets it by assigning a default-constructed one.
 */
#include "resources/installed_facets.h"

#include "core/hook_tables.h"

void InstalledFacets::Reset() {
    *this = InstalledFacets();
}

InstalledFacets& TheInstalledFacets() {
    return ContextObject<InstalledFacets>();
}
