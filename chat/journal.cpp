#include "chat/journal.h"

#include "chat/journal_log.h"
#include "core/hook_tables.h"

#include <algorithm>

const JournalEntry* Journal::EntryNumbered(uint64_t number) const {
    if (number < FirstNumber() || number >= EndNumber()) {
        return nullptr;
    }
    return &entries[static_cast<size_t>(number - dropped)];
}

Journal& TheJournal() {
    return ContextObject<Journal>();
}

void InitJournal() {
    Journal& journal = TheJournal();
    journal.entries.clear();
    journal.prefixMode = JournalPrefix::None;
    journal.speakerName.clear();
    journal.suspended = false;
}

void FreeJournal() {
    TheJournal().entries.clear();
    TheJournal().entries.shrink_to_fit();
}

namespace {

void MakeRoom(Journal& journal) {
    if (journal.entries.size() >= MaxJournalEntries) {
        journal.entries.pop_front();
        ++journal.dropped;
    }
}

void TellViews() {
    // A view may close itself while being told; work on a copy of the list.
    const std::vector<JournalView*> views = TheJournal().views;
    for (JournalView* view : views) {
        if (std::find(TheJournal().views.begin(), TheJournal().views.end(), view) !=
            TheJournal().views.end()) {
            view->OnJournalLineAdded();
        }
    }
}

std::u16string Widened(std::string_view text) {
    std::u16string wide;
    wide.reserve(text.size());
    for (const char c : text) {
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
    if (TheJournal().suspended) {
        return;
    }
    AddJournalEntry(text, hue, 0);
    WriteJournalLog(text);
    TellViews();
}

void AddJournalTextWide(std::u16string_view text, int32_t hue) {
    if (TheJournal().suspended) {
        return;
    }
    AddJournalEntryWide(text, hue, 0);
    WriteJournalLogWide(text);
    TellViews();
}

void SetJournalSpeaker(std::string_view name, JournalPrefix mode) {
    Journal& journal = TheJournal();
    journal.speakerName = name.substr(0, std::min(name.size(), MaxJournalSpeakerName));
    journal.prefixMode = mode;
}

namespace {

// The prefix asked for, which is then used up.
std::string TakePrefix() {
    Journal& journal = TheJournal();
    std::string prefix;
    if (journal.prefixMode == JournalPrefix::Speaker) {
        prefix = journal.speakerName + ": ";
    } else if (journal.prefixMode == JournalPrefix::YouSee) {
        prefix = "You see: ";
    }
    journal.prefixMode = JournalPrefix::None;
    journal.speakerName.clear();
    return prefix;
}

} // namespace

void JournalBarkText(std::string_view text, int32_t hue) {
    AddJournalText(TakePrefix() + std::string(text), hue);
}

void JournalBarkTextWide(std::u16string_view text, int32_t hue) {
    AddJournalTextWide(Widened(TakePrefix()) + std::u16string(text), hue);
}

void AddJournalView(JournalView* view) {
    TheJournal().views.push_back(view);
}

void RemoveJournalView(JournalView* view) {
    std::erase(TheJournal().views, view);
}
