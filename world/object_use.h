#pragma once

#include <cstdint>

class DynamicObject;

// Uses (double-clicks) an object and remembers it as the last object used.
void UseObject(DynamicObject* object);
