#pragma once

#include <cstdint>
#include <string>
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
// Rewrites the list's file from memory.
void SaveFilterList(FilterListKind which);
