#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

// The last lines of speech and system text shown in the game, oldest first. Lines enter only through
// the overhead texts and system lines as they are made; the journal window and any other view read
// the same list.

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

// What the next overhead text writes in front of its journal line.
enum class JournalPrefix : uint8_t { None = 1, Speaker = 2, YouSee = 3 };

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
    // Set while the world re-creates an object's kept texts, so they are not journalled twice.
    bool suspended = false;
    JournalPrefix prefixMode = JournalPrefix::None;
    std::string speakerName;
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

// The speaker named in front of the next overhead text's line (kind 2: "name: ", 3: "You see: ").
void SetJournalSpeaker(std::string_view name, JournalPrefix mode);
// An overhead text or system line as it is made: its line goes to the journal with the prefix asked
// for, and the prefix goes back to none.
void JournalBarkText(std::string_view text, int32_t hue);
void JournalBarkTextWide(std::u16string_view text, int32_t hue);

void AddJournalView(JournalView* view);
void RemoveJournalView(JournalView* view);
