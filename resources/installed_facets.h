#pragma once

#include <cstdint>

// Which facets' maps the installation holds, found at start-up.
struct InstalledFacets {
    void Reset();

    // Bit n set: the map of facet n is installed.
    uint32_t FacetMask = 0;
};

InstalledFacets& TheInstalledFacets();
