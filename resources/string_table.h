#pragma once

#include "core/wide_string.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

// A named string table: one file per table and language ("<name>.<code>", or under "language/"),
// an IFF FORM "DATA" > FORM "LANG" with an INFO chunk, the strings and optional per-string colours,
// fonts, positions, time ranges and key lists.
class StringTable {
  public:
    struct Position {
        int32_t x = 0, y = 0;
    };
    struct TimeRange {
        int32_t start = 0, end = 0;
    };
    struct KeyList {
        int32_t index = 0;
        std::vector<int32_t> keys;
    };

    // Reads the first candidate file found: the code's, then (unless exact) the user language's and
    // the default language's. False when none exists.
    bool Load(const char* name, const char* languageCode, bool exact);
    // Reads one table file's bytes; as much as the bytes hold is kept. False without DATA > LANG > INFO.
    bool LoadFromBytes(std::span<const uint8_t> bytes);
    void Clear();

    int32_t GetCount() const { return count_; }
    // Without key lists string number value, else the string of the first key list holding value;
    // null when there is none.
    const WideString* GetEntry(int32_t value) const;
    // The first string whose time range holds time, with its index; -1 and null when none.
    const WideString* FindEntryByTime(int32_t time, int32_t* index) const;
    const std::vector<WideString>& Strings() const { return strings_; }

    bool IsLoaded() const { return loaded_; }
    const std::string& FileName() const { return fileName_; }
    const std::string& LanguageCode() const { return languageCode_; }
    const std::string& InternalName() const { return internalName_; }
    int32_t CharacterSize() const { return characterSize_; }
    const std::vector<uint32_t>& Colours() const { return colours_; }
    const std::vector<int32_t>& Fonts() const { return fonts_; }
    const std::vector<Position>& Positions() const { return positions_; }
    const std::vector<TimeRange>& Times() const { return times_; }
    // Whether the last load met damage it read past (counts that do not match, unread data).
    bool HadDamage() const { return damaged_; }

  private:
    bool loaded_ = false;
    bool damaged_ = false;
    std::string fileName_;
    std::string languageCode_;
    std::string internalName_;
    int32_t characterSize_ = 0;
    int32_t count_ = 0;
    std::vector<WideString> strings_;
    std::vector<uint32_t> colours_;
    std::vector<int32_t> fonts_;
    std::vector<Position> positions_;
    std::vector<TimeRange> times_;
    std::vector<KeyList> keyLists_;
};

// A loaded table, or null. Holders keep their table alive: a reload replaces the table in the list
// but never frees one still held. With fatal set a table that cannot be loaded ends the program.
std::shared_ptr<const StringTable> GetStringTable(const char* name, const char* languageCode,
                                                  const char* internalName, bool reload, bool fatal,
                                                  bool exact);
// Empties the list of loaded tables.
void DestroyStringTables();
