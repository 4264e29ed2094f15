#pragma once

#include <filesystem>

namespace testkit {

class FacetWriter;

// The light pictures of the demo installation: a torch's wide glow (id 1), a candle's small one
// (id 2) and a lantern's narrow oval (id 3).
void WriteDemoLights(const std::filesystem::path& folder);
// Torches beside the roads near the start point, so that the dark shows their light.
void AddDemoLightSources(FacetWriter& facet);

} // namespace testkit
