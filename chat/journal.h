#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

// The last lines of speech and system text shown in the game, oldest first. Lines enter as texts are
// shown: speech from chat, which knows who said it, other overhead texts and system lines from their
// windows. The journal window and any other view read the same list.

inline constexpr size_t MaxJournalEntries = 100;
inline constexpr size_t MaxJournalSpeakerName = 29;

struct JournalEntry {
    bool unicode = false;
    // Only the one the flag names is filled.
    std::string text;
    std::u16string wideText;
    int32_t hue = 0;
    int32_t font = 0;
};

// Told of every line added, after the oldest has gone when the list was full.
class JournalView {
  public:
    virtual void OnJournalLineAdded() = 0;

  protected:
    ~JournalView() = default;
};

struct Journal {
    std::deque<JournalEntry> entries;
    // Lines dropped from the front since start-up: entry i has the number dropped + i, so a view that
    // keeps the number of its first line finds where it went when the oldest was dropped.
    uint64_t dropped = 0;
    std::vector<JournalView*> views;

    uint64_t FirstNumber() const { return dropped; }
    uint64_t EndNumber() const { return dropped + entries.size(); }
    const JournalEntry* EntryNumbered(uint64_t number) const;
};

Journal& TheJournal();

// The one way in: adds the entry, writes the log line and tells the views.
void AddJournalText(std::string_view text, int32_t hue);
void AddJournalTextWide(std::u16string_view text, int32_t hue);
// Append one entry (the oldest goes first when the list is full).
void AddJournalEntry(std::string_view text, int32_t hue, int32_t font);
void AddJournalEntryWide(std::u16string_view text, int32_t hue, int32_t font);

// What the line of a text someone said starts with: "name: ", the name cut to 29 characters; a label
// starts with what was seen.
std::string SpeakerPrefix(std::string_view name);
inline constexpr std::string_view SeenPrefix = "You see: ";
// The line of a text shown over an object, with what it starts with, 8-bit or UTF-16 as the text is.
// It has what the window shows: the text up to its first NUL, cut as long texts are.
void AddShownJournalText(std::string_view prefix, std::string_view text, int32_t hue);
void AddShownJournalTextWide(std::string_view prefix, std::u16string_view text, int32_t hue);

void AddJournalView(JournalView* view);
void RemoveJournalView(JournalView* view);
