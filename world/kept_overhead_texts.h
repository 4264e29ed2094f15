#pragma once

#include "world/overhead_text_requests.h"

#include <cstdint>

class DynamicObject;

// An overhead text of a deleted object, kept a few seconds so that the object, made again, shows
// it again.
struct KeptOverheadText {
    static constexpr uint8_t MaxAge = 4;

    uint32_t serial = 0;
    OverheadTextContent content;
    uint8_t age = 0;
};

// Called before the server's deletion of the object.
void KeepOverheadTexts(DynamicObject* object);
// Called when an object is made: its kept texts are shown again and forgotten.
void RestoreKeptOverheadTexts(DynamicObject* object);
