#pragma once

#include <cstdint>

// Which facets' maps the installation holds, found at start-up, and the one the player is on.
struct InstalledFacets {
    void Reset();

    // Bit n set: the map of facet n is installed.
    uint32_t FacetMask = 0;
    // The facet (0 to 4) whose map the player is on, as the server last said.
    int32_t CurrentFacet = 0;
};

InstalledFacets& TheInstalledFacets();
