#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Game-window services the start-up and the key path call.
void RegisterSpells();

// The help index: its page history and the pages it builds for the context help window. A page is
// of kind 0 the index, 1 a topic, 2 a topic's related topics or 3 the results of a search text.
namespace Help {
void Initialize();
// The current page of the history as HTML.
std::u16string RenderCurrentPage();
void PushPage(int32_t kind, int32_t number, std::u16string_view searchText);
// One page back; with no earlier page, the index.
void GoBack();
// The topics viewed so far, each a link "?" and its number.
std::u16string BuildTopicsViewedPage();
} // namespace Help

// Opens a context-help window on the page just rendered.
void CreateContextHelpGump();
