#pragma once

#include "windows/help/help_pages.h"

// Game-window services the start-up and the key path call.
void RegisterSpells();

// Opens a context-help window on the page just rendered.
void CreateContextHelpGump();
