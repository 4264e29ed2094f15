#include "resources/current_facet.h"

#include "core/hook_tables.h"

int32_t CurrentFacet = 0;

namespace {

// Read as a plain global; a fresh process state is on the first facet.
struct FirstFacet {
    void Reset() { CurrentFacet = 0; }
};

[[maybe_unused]] const bool registered = (ContextObject<FirstFacet>(), true);

} // namespace
