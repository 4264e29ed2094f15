#pragma once

#include <cstdint>
#include <map>
#include <span>
#include <string>

class WideString;

// The localised strings: "cliloc.<code>" files of {i32 id, u8 flag, u16 length, UTF-8 text} records
// after a 6-byte header, kept as id -> UTF-8 text. A later file's records replace earlier ones.
class MegaCliloc {
  public:
    static constexpr size_t MaxTextBytes = 4080;

    // Reads the file through the search paths; a missing file is reported and changes nothing.
    static bool Load(const char* name);
    // Adds the records of one file's bytes; a record cut off by the end is dropped.
    static void AddRecords(std::span<const uint8_t> bytes);
    // A shown lookup of an id the table does not hold is a missing localised string; quiet lookups,
    // which expect gaps, are not reported.
    static void Lookup(WideString& out, int32_t id, int32_t quiet);
    static void Clear();
    static const std::map<int32_t, std::string>& Strings();
};

// The localised text of a string id; quiet holds only when the flag is exactly 1.
void GetCliloc(WideString& out, int32_t id, int32_t quiet);

// Fills the "~" tokens of text (which GetCliloc gave for id) with the TAB-separated arguments; at
// most MaxClilocArguments are used, the rest dropped. literal keeps "#" arguments as they stand.
inline constexpr int32_t MaxClilocArguments = 32;
void FormatCliloc(WideString& text, const char16_t* arguments, int32_t id, bool literal);
