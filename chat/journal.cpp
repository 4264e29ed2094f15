/*
 * Holds the newest journal lines in one shared list and passes each new one on. A text shown in
 * the game is cut as its window cuts it, gets its prefix, and then goes through AddJournalText or
 * its wide twin: entry first, then the log, then the views. Each line has a running number that
 * stays the same while its place in the deque moves.
 */
#include "chat/journal.h"

#include "chat/journal_log.h"
#include "core/hook_tables.h"
#include "world/overhead_text_journal.h"

#include <algorithm>

const JournalEntry* Journal::EntryNumbered(uint64_t number) const {
    // With 5 lines dropped and 100 held, 5 to 104 are valid and 104 is entries[99]. The test also
    // keeps the unsigned subtraction below from wrapping.
    if (number < FirstNumber() || number >= EndNumber()) {
        return nullptr;
    }
    return &entries[static_cast<size_t>(number - dropped)];
}

Journal& TheJournal() {
    return ContextObject<Journal>();
}

// Only the entries go; registered views stay registered.
void InitJournal() {
    TheJournal().entries.clear();
}

void FreeJournal() {
    TheJournal().entries.clear();
    TheJournal().entries.shrink_to_fit();
}

namespace {

void MakeRoom(Journal& journal) {
    // Runs before the append, so the list does not pass its limit. The pop and the count belong
    // together: without the count every number would point one line too far.
    if (journal.entries.size() >= MaxJournalEntries) {
        journal.entries.pop_front();
        ++journal.dropped;
    }
}

void TellViews() {
    // A view may close itself while being told; work on a copy of the list.
    const std::vector<JournalView*> views = TheJournal().views;
    for (JournalView* view : views) {
        // A view told earlier may have removed this one, whose pointer in the copy could then be
        // dangling, so the live list is asked again before each call.
        if (std::find(TheJournal().views.begin(), TheJournal().views.end(), view) !=
            TheJournal().views.end()) {
            view->OnJournalLineAdded();
        }
    }
}

template <typename Char> std::basic_string_view<Char> AsShown(std::basic_string_view<Char> text) {
    // Without a NUL, find gives npos, so the length limit wins, and substr stops at the end of a
    // shorter text.
    return text.substr(0, std::min(text.find(Char{0}), MaxOverheadTextLength));
}

std::u16string Widened(std::string_view text) {
    std::u16string wide;
    wide.reserve(text.size());
    for (const char c : text) {
        // Going through unsigned char keeps 0xE9 as 0x00E9; a signed char would widen to 0xFFE9.
        wide.push_back(static_cast<char16_t>(static_cast<unsigned char>(c)));
    }
    return wide;
}

} // namespace

void AddJournalEntry(std::string_view text, int32_t hue, int32_t font) {
    Journal& journal = TheJournal();
    MakeRoom(journal);
    JournalEntry& entry = journal.entries.emplace_back();
    entry.text = text;
    entry.hue = hue;
    entry.font = font;
}

void AddJournalEntryWide(std::u16string_view text, int32_t hue, int32_t font) {
    Journal& journal = TheJournal();
    MakeRoom(journal);
    JournalEntry& entry = journal.entries.emplace_back();
    entry.unicode = true;
    entry.wideText = text;
    entry.hue = hue;
    entry.font = font;
}

void AddJournalText(std::string_view text, int32_t hue) {
    AddJournalEntry(text, hue, 0);
    WriteJournalLog(text);
    // Views come last, so the new entry is already in the list when they read it.
    TellViews();
}

void AddJournalTextWide(std::u16string_view text, int32_t hue) {
    AddJournalEntryWide(text, hue, 0);
    WriteJournalLogWide(text);
    TellViews();
}

std::string SpeakerPrefix(std::string_view name) {
    return std::string(name.substr(0, MaxJournalSpeakerName)) + ": ";
}

void AddShownJournalText(std::string_view prefix, std::string_view text, int32_t hue) {
    AddJournalText(std::string(prefix) + std::string(AsShown(text)), hue);
}

void AddShownJournalTextWide(std::string_view prefix, std::u16string_view text, int32_t hue) {
    AddJournalTextWide(Widened(prefix) + std::u16string(AsShown(text)), hue);
}

void AddJournalView(JournalView* view) {
    TheJournal().views.push_back(view);
}

void RemoveJournalView(JournalView* view) {
    std::erase(TheJournal().views, view);
}
