#pragma once

#include "windows/help/help_index.h"

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

// A page of the help history: the index, a topic, a topic's related topics or the results of a
// search text.
enum HelpPageKind : int32_t { IndexPage = 0, TopicPage = 1, RelatedTopicsPage = 2, SearchResultsPage = 3 };
struct HelpPage {
    int32_t kind = IndexPage;
    int32_t topic = 0;
    std::u16string text;
};

// The in-game help: the topics of "helpindx.dat", the page history, the recent topics and the
// search, and the HTML-subset text of every kind of page for the help window.
namespace Help {
inline constexpr size_t MaxHistory = 31;
inline constexpr size_t MaxRecentTopics = 16;

// Reads the index and starts the history with the index page.
void Initialize();
// Reads "helpindx.dat" through the data-file search paths; a missing file leaves no topics.
void LoadIndex();
void SetTopics(HelpTopicMap topics);
const HelpTopicMap& Topics();
// Empties the topics, the history, the recent topics and the results.
void Reset();

// Pushes a page on the history (a topic page also onto the recent topics) without building it.
void NavigateTo(int32_t kind, int32_t topic, std::u16string_view text);
// The newest page of the history, or the index page when there is none.
std::u16string RenderCurrentPage();
std::u16string RenderPage(const HelpPage& page);
// Drops the newest page when an older one exists and builds the page before it; else the index.
std::u16string Back();

std::u16string BuildIndexPage();
std::u16string BuildTopicPage(int32_t topic);
std::u16string BuildRelatedTopicsPage(int32_t topic);
std::u16string BuildRecentTopicsPage();
std::u16string BuildSearchResultsPage();
// Finds the topics whose title, keywords or text holds any word of the query, in any letter case;
// the number of topics found.
int32_t Search(std::u16string_view query);

const std::deque<HelpPage>& History();
const std::deque<int32_t>& RecentTopics();
const std::vector<int32_t>& SearchResults();

// The menu bar's help button shows that a topic waits while the help window is closed.
bool IsHelpWaiting();
void ClearHelpWaiting();
} // namespace Help

// Opens a topic from outside the help window: it becomes the current page and shows in the help
// window when that is open or openWindow asks for it; otherwise the menu bar's help button is marked.
void OpenHelpTopic(int32_t topic, bool openWindow);
