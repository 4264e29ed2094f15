/*
 * Keeps the help topics, page history, recent topics and last search results in one HelpState and
 * builds the link text for each kind of page. Navigating only records a kind, a topic id and a
 * query; the text is made when a page is rendered, from the topics and strings held at that
 * moment. Links lead to "?" and an id for a topic, or "?RelatedTopics" and an id for its related
 * list. OpenHelpTopic ties these steps together: it records the page, renders it, then hands the
 * text to the window or marks the menu bar button.
 */
#include "windows/help/help_pages.h"

#include "core/hook_tables.h"
#include "core/missing_resources.h"
#include "core/wide_string.h"
#include "core/wide_text.h"
#include "resources/cliloc.h"
#include "resources/data_file.h"
#include "ui/button.h"
#include "windows/desktop/menu_bar_gump.h"
#include "windows/help/context_help_gump.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr int32_t RelatedTopicsCliloc = 3010007;
constexpr int32_t NoResultsCliloc = 3010011;
constexpr uint64_t MaxIndexFileBytes = 4 * 1024 * 1024;

// A topic's texts folded for the case-blind search, made once per set of topics.
struct SearchEntry {
    // The id leads back to the topic map; the entry itself holds only folded copies and cannot be
    // shown to the player.
    int32_t id;
    std::u16string title, keywords, body;
};

// The front of history is the current page and the front of recent the newest topic. searchTexts
// derives from topics and counts only while searchTextsMade is set, so whatever replaces topics
// must clear that flag.
struct HelpState {
    HelpTopicMap topics;
    std::deque<HelpPage> history;
    std::deque<int32_t> recent;
    std::vector<int32_t> results;
    std::vector<SearchEntry> searchTexts;
    bool searchTextsMade = false;
    bool waiting = false;
};

HelpState& State() {
    return ContextObject<HelpState>();
}

// The text of a topic's string; one the installation lacks shows as nothing and is reported.
std::u16string StringText(uint32_t id) {
    WideString text;
    GetCliloc(text, static_cast<int32_t>(id), 1);
    // Id 0 is the default of an unset HelpTopic field, so it is not reported as a missing string.
    if (id != 0 && !MegaCliloc::Strings().contains(static_cast<int32_t>(id))) {
        NoteMissingResource(ResourceKind::LocalisedString, static_cast<int32_t>(id));
    }
    // A string cannot be built from a null pointer, so a text without characters becomes an empty
    // string here.
    return text.c_str() != nullptr ? std::u16string(text.c_str()) : std::u16string();
}

// The pointer leads into the topic map and holds only until SetTopics or Reset replaces the map.
const HelpTopic* FindTopic(int32_t id) {
    const auto found = State().topics.find(id);
    return found != State().topics.end() ? &found->second : nullptr;
}

// The topic a page shows; one the help index lacks is reported.
const HelpTopic* ShownTopic(int32_t id) {
    const HelpTopic* topic = FindTopic(id);
    if (topic == nullptr) {
        NoteMissingResource(ResourceKind::HelpTopic, id);
    }
    return topic;
}

// Unlike ShownTopic, this reports nothing for an unknown id and gives an empty title.
std::u16string TitleOf(int32_t id) {
    const HelpTopic* topic = FindTopic(id);
    return topic != nullptr ? StringText(topic->title) : std::u16string();
}

std::u16string Number(int32_t value) {
    return WidenedText(std::to_string(value));
}

std::u16string Upper(std::u16string text) {
    std::transform(text.begin(), text.end(), text.begin(), ToUpperAsciiWide);
    return text;
}

// Topic texts and query words both pass through this, so a plain find on the results ignores case.
std::u16string Folded(std::u16string text) {
    std::transform(text.begin(), text.end(), text.begin(), FoldWideChar);
    return text;
}

// For id 12 the link target is "?12".
std::u16string TopicLink(int32_t id, std::u16string_view title) {
    return u"<A HREF=\"?" + Number(id) + u"\">" + std::u16string(title) + u"</A>";
}

// A topic as the index lists it: a "[+]" link to its related topics before it when it has any,
// else an indent.
std::u16string IndexEntry(int32_t id) {
    const HelpTopic* topic = FindTopic(id);
    const bool hasRelated = topic != nullptr && !topic->related.empty();
    // For id 12 the lead links to "?RelatedTopics12"; a topic without related ones, or an unknown
    // id, gets three spaces instead.
    const std::u16string lead =
        hasRelated ? u"<A HREF=\"?RelatedTopics" + Number(id) + u"\">[+]</A> " : std::u16string(u"   ");
    return lead + TopicLink(id, TitleOf(id)) + u"<BR>";
}

// Fetching and folding every string is done on the first search after the topics change. A flag
// records this, not an empty list, because a set without topics also gives an empty list. Entries
// follow the map, so their ids ascend.
const std::vector<SearchEntry>& SearchTexts() {
    HelpState& state = State();
    if (!state.searchTextsMade) {
        state.searchTexts.clear();
        for (const auto& [id, topic] : state.topics) {
            state.searchTexts.push_back({id, Folded(StringText(topic.title)),
                                         Folded(StringText(topic.keywords)), Folded(StringText(topic.body))});
        }
        state.searchTextsMade = true;
    }
    return state.searchTexts;
}

// Splits at spaces and tabs. For "Red  potion" with two blanks, the first word ends at 3, position
// 4 gives an empty stretch that is skipped, and the second word runs from 5 to 11.
std::vector<std::u16string> QueryWords(std::u16string_view query) {
    std::vector<std::u16string> words;
    size_t at = 0;
    while (at < query.size()) {
        // With no blank left, find_first_of gives npos; the minimum turns that into the end of the
        // query, so the last word is kept and the loop then ends.
        const size_t end = std::min(query.find_first_of(u" \t", at), query.size());
        // Doubled blanks give no empty word, which would match every topic.
        if (end > at) {
            words.push_back(Folded(std::u16string(query.substr(at, end - at))));
        }
        at = end + 1;
    }
    return words;
}

void PushTopic(int32_t topic) {
    std::deque<int32_t>& recent = State().recent;
    // Removing an earlier mention first moves a topic to the front instead of listing it twice. It
    // also frees a place: with 16 topics held, reopening one of them leaves 15, so no other topic
    // is pushed out.
    recent.erase(std::remove(recent.begin(), recent.end(), topic), recent.end());
    if (recent.size() >= Help::MaxRecentTopics) {
        recent.pop_back();
    }
    recent.push_front(topic);
}

// The flag is stored even when no help button exists, so IsHelpWaiting does not depend on the menu
// bar being open.
void MarkHelpWaiting(bool waiting) {
    State().waiting = waiting;
    if (TextButton* button = MenuBarGump::HelpButton()) {
        button->SetFlashing(waiting);
    }
}

} // namespace

void Help::Initialize() {
    LoadIndex();
    // The history is not cleared first, so a further call puts another index page in front of the
    // pages already there.
    NavigateTo(IndexPage, 0, {});
}

void Help::LoadIndex() {
    std::vector<uint8_t> bytes;
    DataFile::ReadWhole("helpindx.dat", bytes, MaxIndexFileBytes);
    // The view only borrows the bytes, which live until the parse is done; the topics keep numbers
    // and no piece of the text.
    SetTopics(ParseHelpIndex({reinterpret_cast<const char*>(bytes.data()), bytes.size()}));
}

// History, recent topics and results keep their ids when the set changes, so a later lookup of
// such an id can find nothing.
void Help::SetTopics(HelpTopicMap topics) {
    State().topics = std::move(topics);
    State().searchTextsMade = false;
}

const HelpTopicMap& Help::Topics() {
    return State().topics;
}

void Help::Reset() {
    State() = HelpState{};
}

// The id is not checked here, so an unknown topic is recorded too and shows up only when the page
// is built. The text is copied into the page, so the caller's view need not outlive the call.
void Help::NavigateTo(int32_t kind, int32_t topic, std::u16string_view text) {
    if (kind == TopicPage) {
        PushTopic(topic);
    }
    std::deque<HelpPage>& history = State().history;
    // The oldest page gives way before the new one is added, so the history does not grow past 31
    // pages.
    if (history.size() >= MaxHistory) {
        history.pop_back();
    }
    history.push_front(HelpPage{kind, topic, std::u16string(text)});
}

std::u16string Help::RenderCurrentPage() {
    const std::deque<HelpPage>& history = State().history;
    return history.empty() ? BuildIndexPage() : RenderPage(history.front());
}

// An unknown kind, a search page without a query and a topic page whose id is unknown all give
// empty text.
std::u16string Help::RenderPage(const HelpPage& page) {
    switch (page.kind) {
    case IndexPage:
        return BuildIndexPage();
    case TopicPage:
        return BuildTopicPage(page.topic);
    case RelatedTopicsPage:
        return BuildRelatedTopicsPage(page.topic);
    case SearchResultsPage:
        if (page.text.empty()) {
            return {};
        }
        // A page keeps its query, not its results. Rendering it searches again, so returning to an
        // older search also replaces the results of a later one.
        Search(page.text);
        return BuildSearchResultsPage();
    default:
        return {};
    }
}

// The recent topics stay as they are, since going back is not a new visit. A history of a single
// page keeps that page.
std::u16string Help::Back() {
    std::deque<HelpPage>& history = State().history;
    if (history.size() < 2) {
        return BuildIndexPage();
    }
    history.pop_front();
    return RenderPage(history.front());
}

// The map orders the entries by ascending id; topics marked as unlisted are left out here but can
// still be reached through links and searches.
std::u16string Help::BuildIndexPage() {
    std::u16string page;
    for (const auto& [id, topic] : State().topics) {
        if (topic.listed) {
            page += IndexEntry(id);
        }
    }
    return page;
}

std::u16string Help::BuildTopicPage(int32_t id) {
    const HelpTopic* topic = ShownTopic(id);
    if (topic == nullptr) {
        return {};
    }
    std::u16string page = u"<U>" + Upper(StringText(topic->title)) + u"</U>";
    if (!topic->related.empty()) {
        page +=
            u" <A HREF=\"?RelatedTopics" + Number(id) + u"\">" + StringText(RelatedTopicsCliloc) + u"</A>";
    }
    return page + u"<BR>" + StringText(topic->body);
}

// The heading links to the topic itself. The related entries keep their file order and are shown
// even when the index page does not list them.
std::u16string Help::BuildRelatedTopicsPage(int32_t id) {
    const HelpTopic* topic = ShownTopic(id);
    if (topic == nullptr) {
        return {};
    }
    std::u16string page = TopicLink(id, Upper(StringText(topic->title))) + u"<BR>";
    for (const int32_t related : topic->related) {
        page += IndexEntry(related);
    }
    return page;
}

std::u16string Help::BuildRecentTopicsPage() {
    std::u16string page;
    for (const int32_t id : State().recent) {
        // The recent list can hold ids that the current topics lack, because NavigateTo does not
        // check them; they are passed over without a report.
        if (FindTopic(id) != nullptr) {
            page += TopicLink(id, TitleOf(id)) + u"<BR>";
        }
    }
    return page;
}

// Shows what the last Search left behind, so a search must come first for the page to match a
// query.
std::u16string Help::BuildSearchResultsPage() {
    const std::vector<int32_t>& results = State().results;
    if (results.empty()) {
        return StringText(NoResultsCliloc);
    }
    std::u16string page;
    for (const int32_t id : results) {
        page += TopicLink(id, TitleOf(id)) + u"<BR>";
    }
    return page;
}

// Words form the outer loop, so topics matching an earlier word come first and ids ascend within
// each word. For "fire ice", topic 7 holding "fire" comes before topic 3 holding "ice". A query of
// blanks clears the old results and finds nothing.
int32_t Help::Search(std::u16string_view query) {
    std::vector<int32_t>& results = State().results;
    results.clear();
    const std::vector<SearchEntry>& texts = SearchTexts();
    // Each topic is one entry; one found by an earlier word is neither searched again nor listed twice.
    std::vector<bool> listed(texts.size(), false);
    int32_t found = 0;
    for (const std::u16string& word : QueryWords(query)) {
        for (size_t i = 0; i < texts.size(); ++i) {
            const SearchEntry& entry = texts[i];
            if (listed[i]) {
                continue;
            }
            const bool matches = entry.title.find(word) != std::u16string::npos ||
                                 entry.keywords.find(word) != std::u16string::npos ||
                                 entry.body.find(word) != std::u16string::npos;
            if (matches) {
                listed[i] = true;
                results.push_back(entry.id);
                ++found;
            }
        }
    }
    return found;
}

const std::deque<HelpPage>& Help::History() {
    return State().history;
}

const std::deque<int32_t>& Help::RecentTopics() {
    return State().recent;
}

const std::vector<int32_t>& Help::SearchResults() {
    return State().results;
}

bool Help::IsHelpWaiting() {
    return State().waiting;
}

void Help::ClearHelpWaiting() {
    MarkHelpWaiting(false);
}

void OpenHelpTopic(int32_t topic, bool openWindow) {
    // Topic 0 stands for no topic: neither the history nor the help button changes.
    if (topic == 0) {
        return;
    }
    Help::NavigateTo(TopicPage, topic, {});
    const std::u16string text = Help::RenderCurrentPage();
    ContextHelpGump* window = ContextHelpGump::Current();
    if (window == nullptr && openWindow) {
        window = new ContextHelpGump();
    }
    // The topic is already the front of the history, so it stays the current page while the button
    // marks it as waiting.
    if (window == nullptr) {
        MarkHelpWaiting(true);
        return;
    }
    // An unknown topic renders as empty text; the window then keeps the page it has but is still
    // brought to the front.
    if (!text.empty()) {
        window->SetPage(text);
    }
    window->ClampToScreen();
    window->BringToFront(false);
}
