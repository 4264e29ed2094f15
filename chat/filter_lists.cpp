/*
 * Keeps the two speech filter lists in memory and converts them to and from their files.
 * LoadFilterLists replaces both lists with what the parsers make of the file bytes, and
 * SaveFilterList encodes one whole list and writes it out. The accessors return the vectors by
 * reference, so a change made through them reaches the disk only with SaveFilterList.
 */
#include "chat/filter_lists.h"

#include "chat/chat_services.h"
#include "chat/incoming_speech.h"
#include "core/atomic_file.h"
#include "core/hook_tables.h"
#include "platform/files.h"

#include <algorithm>

namespace {

// A few kilobytes at the most: 80 words of 29 characters, 20 records of 34 bytes.
constexpr FileKind FilterListFile{Megabytes(1), true, false};

// A missing folder or a failed read gives an empty string, which the parsers turn into an empty
// list.
std::string ReadList(FilterListKind which) {
    const std::string path = FilterListPath(which);
    if (path.empty()) {
        return {};
    }
    return ReadWholeFile(path, FilterListFile).value_or(std::string());
}

} // namespace

namespace {

struct FilterLists {
    std::vector<std::u16string> obscenityWords;
    std::vector<IgnoreEntry> ignoreList;
};

} // namespace

std::vector<std::u16string>& ObscenityWords() {
    return ContextObject<FilterLists>().obscenityWords;
}

std::vector<IgnoreEntry>& IgnoreList() {
    return ContextObject<FilterLists>().ignoreList;
}

std::string FilterListPath(FilterListKind which) {
    const std::string folder = platform::PrivateDataFolder();
    if (folder.empty()) {
        return {};
    }
    return folder + (which == FilterListKind::Obscenity ? "/qxbscene.lst" : "/ignore.lst");
}

std::vector<std::u16string> ParseObscenityFile(std::string_view bytes) {
    std::vector<std::u16string> words;
    std::u16string line;
    // Empty lines are dropped, so a carriage return followed by a line feed ends one word rather
    // than adding a blank one.
    const auto finishLine = [&] {
        if (!line.empty() && words.size() < MaxObscenityWords) {
            words.push_back(line.substr(0, MaxFilterWordLength));
        }
        line.clear();
    };
    // Units are stored low byte first: bytes 78 2B make 0x2B78, and less the offset 0x2B17 that is
    // 0x61, the letter a. An odd last byte is ignored.
    for (size_t i = 0; i + 1 < bytes.size() && words.size() < MaxObscenityWords; i += 2) {
        const auto stored = static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                                  static_cast<unsigned char>(bytes[i + 1]) << 8);
        const auto unit = static_cast<char16_t>(stored - ObscenityFileOffset);
        if (unit == u'\n' || unit == u'\r') {
            finishLine();
        } else {
            line.push_back(unit);
        }
    }
    // The last word may have no line end after it.
    finishLine();
    return words;
}

std::string EncodeObscenityFile(const std::vector<std::u16string>& words) {
    std::string bytes;
    const auto put = [&bytes](char16_t unit) {
        // The sum may wrap at 16 bits; the subtraction in ParseObscenityFile wraps back, so high
        // units return unchanged.
        const auto stored = static_cast<char16_t>(unit + ObscenityFileOffset);
        bytes.push_back(static_cast<char>(stored & 0xFF));
        bytes.push_back(static_cast<char>(stored >> 8));
    };
    for (const std::u16string& word : words) {
        for (const char16_t unit : word) {
            put(unit);
        }
        put(u'\n');
    }
    return bytes;
}

std::vector<IgnoreEntry> ParseIgnoreFile(std::string_view bytes) {
    std::vector<IgnoreEntry> entries;
    // An incomplete record at the end is left out.
    for (size_t at = 0; at + IgnoreRecordSize <= bytes.size() && entries.size() < MaxIgnoreEntries;
         at += IgnoreRecordSize) {
        IgnoreEntry entry;
        const std::string_view name = bytes.substr(at, 30);
        entry.name = name.substr(0, std::min(name.find('\0'), MaxFilterWordLength));
        // Starts from the highest byte, which is stored last: 78 56 34 12 gives 0x12345678.
        for (int i = 3; i >= 0; --i) {
            entry.serial = entry.serial << 8 | static_cast<unsigned char>(bytes[at + 30 + i]);
        }
        entries.push_back(std::move(entry));
    }
    return entries;
}

std::string EncodeIgnoreFile(const std::vector<IgnoreEntry>& entries) {
    std::string bytes;
    for (const IgnoreEntry& entry : entries) {
        std::string name = entry.name.substr(0, MaxFilterWordLength);
        // A name of at most 29 bytes padded to 30 always ends in a zero and keeps the record at 34
        // bytes.
        name.resize(30, '\0');
        bytes += name;
        for (int i = 0; i < 4; ++i) {
            bytes.push_back(static_cast<char>(entry.serial >> (8 * i)));
        }
    }
    return bytes;
}

void LoadFilterLists() {
    ObscenityWords() = ParseObscenityFile(ReadList(FilterListKind::Obscenity));
    IgnoreList() = ParseIgnoreFile(ReadList(FilterListKind::Ignore));
}

bool SaveFilterList(FilterListKind which) {
    const std::string path = FilterListPath(which);
    if (path.empty()) {
        return false;
    }
    const std::string contents = which == FilterListKind::Obscenity ? EncodeObscenityFile(ObscenityWords())
                                                                    : EncodeIgnoreFile(IgnoreList());
    return WriteFileAtomically(path, contents, FilterListFile);
}

// The serial alone decides; the stored name plays no part.
bool IsIgnored(uint32_t serial) {
    return std::any_of(IgnoreList().begin(), IgnoreList().end(),
                       [serial](const IgnoreEntry& entry) { return entry.serial == serial; });
}
