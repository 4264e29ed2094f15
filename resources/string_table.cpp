/*
 * Finds, parses and keeps string tables in the user's language. GetStringTable takes each
 * candidate language in turn, looks in the context's list of loaded tables, and otherwise has
 * StringTable::Load read a file, which LoadFromBytes parses. New tables go into the list as shared
 * pointers, so a table outlives its removal from the list for as long as someone holds it. Damage
 * inside a file is noted and read past where possible, so a loaded table may still be incomplete.
 */
#include "resources/string_table.h"

#include "core/ascii_case.h"
#include "core/hook_tables.h"
#include "core/report.h"
#include "resources/data_file.h"
#include "resources/iff_reader.h"
#include "resources/language.h"
#include "resources/named_string_tables.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <list>

namespace {

constexpr size_t MaxInfoText = 512;
// A key list that claims more keys than this is treated as damage.
constexpr int32_t MaxKeys = 1000;

struct LoadedStringTables {
    std::list<std::shared_ptr<const StringTable>> tables;
};

std::list<std::shared_ptr<const StringTable>>& LoadedTables() {
    return ContextObject<LoadedStringTables>().tables;
}

// Takes at most three characters, so "english" gives "eng". Null gives an empty string, which
// IsSafeCode later rejects.
std::string CodeOf(const char* code) {
    return code == nullptr ? std::string() : std::string(code, strnlen(code, 3));
}

// Only three letters or digits may become part of a file name.
bool IsSafeCode(const std::string& code) {
    // The cast matters: std::isalnum is undefined for negative values, which a plain char can
    // hold.
    return code.size() == 3 && std::all_of(code.begin(), code.end(), [](char c) {
               return std::isalnum(static_cast<unsigned char>(c)) != 0;
           });
}

// The codes tried in order: the asked one, then unless exact the user's and the default's.
std::vector<std::string> CandidateCodes(const char* code, bool exact) {
    // The same code may appear more than once, for instance when the asked language is the user's
    // own. That only repeats a lookup.
    std::vector<std::string> codes{CodeOf(code)};
    if (!exact) {
        codes.push_back(CodeOf(GetLanguageCode()));
        codes.push_back(CodeOf(DefaultLanguage().code));
    }
    return codes;
}

// The candidates form the outer loop, so a better language wins over a table nearer the front of
// the list. The language compared is the one the table states in its INFO chunk, not the ending of
// its file name.
std::shared_ptr<const StringTable> FindLoaded(const std::string& name, const std::string& internalName,
                                              const char* code, bool exact) {
    for (const std::string& candidate : CandidateCodes(code, exact)) {
        for (const auto& table : LoadedTables()) {
            if (EqualsNoCase(table->FileName(), name) &&
                EqualsNoCase(CodeOf(table->LanguageCode().c_str()), candidate) &&
                EqualsNoCase(table->InternalName(), internalName)) {
                return table;
            }
        }
    }
    return nullptr;
}

WideString ReadEntryText(IffReader& reader, int32_t characterSize) {
    // Two-byte text ends at a zero unit or when fewer than two bytes remain. A single odd byte
    // stays unread; the TEXT loop still ends, because it is bounded by the count, and then marks
    // the table as damaged.
    if (characterSize == 2) {
        std::u16string text;
        while (reader.BytesLeft() >= 2) {
            const char16_t unit = reader.ReadUnit16();
            if (unit == 0) {
                break;
            }
            text.push_back(unit);
        }
        return WideString(text.c_str());
    }
    // Room for this string only, not for the rest of the chunk: a chunk of many strings stays linear.
    const size_t length = strnlen(reinterpret_cast<const char*>(reader.CurrentData()), reader.BytesLeft());
    // The extra byte is for the terminator. The length was bounded by the bytes left, as the last
    // string may lack its own terminator.
    std::string text(length + 1, '\0');
    reader.ReadString(text.data(), text.size());
    return WideString(text.c_str());
}

} // namespace

// Starts from an empty table and returns false only while the outer structure is missing. After
// INFO it always returns true, and problems show in damaged_ instead.
bool StringTable::LoadFromBytes(std::span<const uint8_t> bytes) {
    Clear();
    IffReader reader(bytes);
    if (!reader.EnterForm(IffTag("DATA")) || !reader.EnterForm(IffTag("LANG")) ||
        !reader.EnterChunk(IffTag("INFO"))) {
        return false;
    }
    char text[MaxInfoText];
    reader.ReadString(text, sizeof text);
    languageCode_ = text;
    characterSize_ = reader.ReadInt32(false);
    // This number is not used, but has to be read to reach the internal name behind it; the same
    // goes for the one after the name.
    reader.ReadInt32(false);
    reader.ReadString(text, sizeof text);
    internalName_ = text;
    reader.ReadInt32(false);
    const int32_t declared = reader.ReadInt32(false);
    damaged_ = declared < 1 || (characterSize_ != 1 && characterSize_ != 2) || !reader.AtEnd();
    reader.ExitChunk(IffTag("INFO"), false);
    // Every string takes at least one byte, so a count beyond the file's size is damage.
    count_ = std::clamp<int64_t>(declared, 0, static_cast<int64_t>(bytes.size()));
    // A declared count of 5000 in a file of 300 bytes has become 300, and a negative one 0. Either
    // difference marks the table as damaged.
    damaged_ = damaged_ || count_ != declared;
    const auto count = static_cast<size_t>(count_);
    // All strings exist from here on, empty until TEXT fills them. strings_ therefore has exactly
    // count_ elements, and GetEntry can rely on count_ alone.
    strings_.assign(count, WideString(u""));

    while (!reader.AtEnd()) {
        const uint32_t tag = reader.PeekTag();
        if (reader.IsForm(0)) {
            // A nested form is passed over by entering and leaving it at once.
            reader.EnterForm(0);
            reader.ExitForm(0);
            continue;
        }
        if (!reader.EnterChunk(tag)) {
            damaged_ = true;
            break;
        }
        // Says whether bytes left unread in the chunk count as damage. TEXT makes that test
        // itself, and chunks of an unknown kind are skipped without complaint.
        bool check = true;
        if (tag == IffTag("TEXT")) {
            check = false;
            size_t read = 0;
            for (; read < count && !reader.AtEnd(); ++read) {
                strings_[read] = ReadEntryText(reader, characterSize_);
            }
            damaged_ = damaged_ || read < count || !reader.AtEnd();
        } else if (tag == IffTag("COLR")) {
            // Each pass needs all 12 bytes of a colour, so a short chunk leaves colours_ shorter
            // than strings_. The lists of the other optional chunks can fall short in the same
            // way, so users must check each list's own size.
            for (size_t i = 0; i < count && reader.BytesLeft() >= 12; ++i) {
                const auto r = static_cast<uint32_t>(reader.ReadInt32(false));
                const auto g = static_cast<uint32_t>(reader.ReadInt32(false));
                const auto b = static_cast<uint32_t>(reader.ReadInt32(false));
                // Packs the three numbers into one: 255, 128, 0 becomes 0xFF8000.
                colours_.push_back(r * 65536 + g * 256 + b);
            }
        } else if (tag == IffTag("FONT")) {
            for (size_t i = 0; i < count && reader.BytesLeft() >= 4; ++i) {
                fonts_.push_back(reader.ReadInt32(false));
            }
        } else if (tag == IffTag("POSN")) {
            for (size_t i = 0; i < count && reader.BytesLeft() >= 8; ++i) {
                const int32_t x = reader.ReadInt32(false);
                positions_.push_back({x, reader.ReadInt32(false)});
            }
        } else if (tag == IffTag("TIME")) {
            for (size_t i = 0; i < count && reader.BytesLeft() >= 8; ++i) {
                const int32_t start = reader.ReadInt32(false);
                times_.push_back({start, reader.ReadInt32(false)});
            }
        } else if (tag == IffTag("TKEY")) {
            for (size_t i = 0; i < count && reader.BytesLeft() >= 8; ++i) {
                KeyList list;
                list.index = reader.ReadInt32(false);
                const int32_t keys = reader.ReadInt32(false);
                // The count is checked before any key is read: with 40 bytes left, at most 10 keys
                // are accepted. The negative test has to precede the cast. Lists read before the
                // bad one are kept.
                if (keys < 0 || keys > MaxKeys || reader.BytesLeft() / 4 < static_cast<size_t>(keys)) {
                    damaged_ = true;
                    break;
                }
                for (int32_t k = 0; k < keys; ++k) {
                    list.keys.push_back(reader.ReadInt32(false));
                }
                keyLists_.push_back(std::move(list));
            }
        } else {
            check = false;
        }
        damaged_ = damaged_ || (check && !reader.AtEnd());
        reader.ExitChunk(tag, check);
    }
    reader.ExitForm(IffTag("LANG"));
    reader.ExitForm(IffTag("DATA"));
    damaged_ = damaged_ || reader.HadErrors();
    // Set for damaged tables too; HadDamage tells them apart.
    loaded_ = true;
    return true;
}

bool StringTable::Load(const char* name, const char* languageCode, bool exact) {
    if (name == nullptr) {
        return false;
    }
    std::vector<uint8_t> bytes;
    for (const std::string& code : CandidateCodes(languageCode, exact)) {
        if (!IsSafeCode(code)) {
            continue;
        }
        for (const std::string& path :
             {std::string(name) + "." + code, "language/" + std::string(name) + "." + code}) {
            // An empty or unreadable file is passed over. The first one with content decides the
            // result, even if its parsing then fails.
            if (DataFile::ReadWhole(path.c_str(), bytes, DataFileLimits::Strings) > 0) {
                const bool read = LoadFromBytes(bytes);
                // Set after the parse, because LoadFromBytes clears the whole object, name
                // included.
                fileName_ = name;
                return read;
            }
        }
    }
    return false;
}

void StringTable::Clear() {
    *this = StringTable{};
}

// If the first list holding {100, 101} has index 4, both values give string 4, while the value 4
// itself gives null unless a list contains it. The first list with the key decides, even if its
// index is out of range. The pointer goes into this table and is lost when the table is cleared or
// loaded again.
const WideString* StringTable::GetEntry(int32_t value) const {
    if (!keyLists_.empty()) {
        for (const KeyList& list : keyLists_) {
            if (std::find(list.keys.begin(), list.keys.end(), value) != list.keys.end()) {
                return list.index >= 0 && list.index < count_ ? &strings_[static_cast<size_t>(list.index)]
                                                              : nullptr;
            }
        }
        return nullptr;
    }
    return value >= 0 && value < count_ ? &strings_[static_cast<size_t>(value)] : nullptr;
}

const WideString* StringTable::FindEntryByTime(int32_t time, int32_t* index) const {
    // The TIME chunk may hold fewer ranges than there are strings.
    const size_t count = std::min(times_.size(), strings_.size());
    for (size_t i = 0; i < count; ++i) {
        // Both ends belong to the range, so for 0 to 10 and 10 to 20 the time 10 gives the first.
        if (times_[i].start <= time && time <= times_[i].end) {
            if (index != nullptr) {
                *index = static_cast<int32_t>(i);
            }
            return &strings_[i];
        }
    }
    if (index != nullptr) {
        *index = -1;
    }
    return nullptr;
}

std::shared_ptr<const StringTable> GetStringTable(const char* name, const char* languageCode,
                                                  const char* internalName, bool reload, bool fatal,
                                                  bool exact) {
    if (name == nullptr) {
        return nullptr;
    }
    const std::string fileName = name;
    const std::string internal = internalName != nullptr ? internalName : name;
    auto& tables = LoadedTables();
    if (reload) {
        // Searched with the fallback languages, so the table removed may be the user's or the
        // default's when none in the asked language is loaded.
        if (auto old = FindLoaded(fileName, internal, languageCode, false)) {
            tables.remove(old);
        }
    }
    // Each code in turn, in the list and then on disk, so that an asked language that has a file is
    // never answered with another language's table loaded earlier.
    for (const std::string& code : CandidateCodes(languageCode, exact)) {
        if (auto found = FindLoaded(fileName, internal, code.c_str(), true)) {
            return found;
        }
        auto table = std::make_shared<StringTable>();
        // Exact, because this loop already walks the candidates. A file that cannot be parsed
        // leads on to the next code here.
        if (table->Load(name, code.c_str(), true)) {
            tables.push_front(table);
            return table;
        }
    }
    if (fatal) {
        ReportFatal("Cannot load the string table '%s'.\n", name);
    }
    return nullptr;
}

void DestroyStringTables() {
    // Vectors handed out by the one-argument GetStringTable go with their table, unless someone
    // else holds it.
    LoadedTables().clear();
}

const std::vector<WideString>* GetStringTable(const char* name) {
    // The name serves as both file name and internal name, and fallback languages are allowed.
    const std::shared_ptr<const StringTable> table =
        GetStringTable(name, GetLanguageCode(), name, false, false, false);
    // The list keeps the table; the caller reads it at once.
    return table != nullptr ? &table->Strings() : nullptr;
}
