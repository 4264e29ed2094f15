#pragma once

// Game-window services the start-up and the key path call.
void RegisterSpells();

namespace Help {
void Initialize();
void RenderCurrentPage();
} // namespace Help

// Opens a context-help window on the page just rendered.
void CreateContextHelpGump();
