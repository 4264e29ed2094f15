#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The speech filters' lists as the chat subsystem keeps them in memory.
inline constexpr size_t MaxObscenityWords = 80;
inline constexpr size_t MaxFilterWordLength = 29;
inline constexpr size_t MaxIgnoreEntries = 20;

struct IgnoreEntry {
    // At most 29 bytes.
    std::string name;
    uint32_t serial = 0;
};

std::vector<std::u16string>& ObscenityWords();
std::vector<IgnoreEntry>& IgnoreList();

enum class FilterListKind : int32_t { Obscenity = 0, Ignore = 1 };
// Rewrites the list's file in the player's data folder from memory, atomically; false when it could
// not be written (which is reported).
bool SaveFilterList(FilterListKind which);
// Both lists read again from their files; a missing file leaves its list empty. LoadFilterLists
// (chat/chat_services.h) is the start-up call.

// The files: "qxbscene.lst", UTF-16 little-endian units each shifted by a fixed offset, one word a
// line; "ignore.lst", 34-byte records of a zero-padded 30-byte name and a little-endian serial.
inline constexpr char16_t ObscenityFileOffset = 0x2B17;
inline constexpr size_t IgnoreRecordSize = 34;
std::string FilterListPath(FilterListKind which);
// What the files hold, parsed and written apart from the files themselves.
std::vector<std::u16string> ParseObscenityFile(std::string_view bytes);
std::string EncodeObscenityFile(const std::vector<std::u16string>& words);
std::vector<IgnoreEntry> ParseIgnoreFile(std::string_view bytes);
std::string EncodeIgnoreFile(const std::vector<IgnoreEntry>& entries);
