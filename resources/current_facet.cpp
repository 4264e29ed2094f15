#include "resources/current_facet.h"

int32_t CurrentFacet = 0;
