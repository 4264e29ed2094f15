#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace testkit {

// A named string table file: FORM "DATA" > FORM "LANG" > INFO, TEXT and the optional chunks.
struct StringTableSpec {
    std::string languageCode = "enu";
    std::string internalName;
    // 1: 8-bit strings; 2: UTF-16.
    int32_t characterSize = 2;
    std::vector<std::u16string> strings;
    std::vector<uint32_t> colours;
    std::vector<int32_t> fonts;
    std::vector<std::pair<int32_t, int32_t>> positions;
    std::vector<std::pair<int32_t, int32_t>> times;
    // {string index, keys}.
    std::vector<std::pair<int32_t, std::vector<int32_t>>> keyLists;
    // The count INFO declares; the number of strings when negative.
    int32_t declaredCount = -1;
};
std::vector<uint8_t> EncodeStringTable(const StringTableSpec& table);

// "langcode.iff": FORM "DATA" > "LANG" > "WIN3" with one CODE chunk per language.
struct LanguageCodeSpec {
    std::string code;
    int32_t id = 0;
    std::string name;
    std::string country;
};
std::vector<uint8_t> EncodeLanguageCodes(const std::vector<LanguageCodeSpec>& languages);

} // namespace testkit
