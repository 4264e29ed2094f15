/*
 * Loads numbered UTF-8 strings from a binary file into a map and returns them widened by id. Load
 * reads the whole file and passes its bytes to AddRecords; neither clears the table, so a further
 * file adds to it and replaces ids already present. Lookup converts through one shared buffer,
 * which the next successful lookup overwrites.
 */
#include "resources/cliloc.h"

#include "core/hook_tables.h"
#include "core/little_endian.h"
#include "core/missing_resources.h"
#include "core/report.h"
#include "core/utf8_text.h"
#include "core/wide_string.h"
#include "resources/data_file.h"

#include <array>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr size_t HeaderSize = 6;
// A 4-byte id, one byte that is not read, and a 2-byte text length.
constexpr size_t RecordHeaderSize = 7;
constexpr int ConvertedUnits = 8192;

struct ClilocState {
    std::map<int32_t, std::string> table;
    // The last string looked up, widened.
    std::array<char16_t, ConvertedUnits> converted{};
};

std::map<int32_t, std::string>& Table() {
    return ContextObject<ClilocState>().table;
}

void AppendNumber(std::string& text, int32_t id) {
    text += std::to_string(id);
}

} // namespace

bool MegaCliloc::Load(const char* name) {
    std::vector<uint8_t> bytes;
    std::FILE* file = name != nullptr ? DataFile::Open(name, "rb", DataFileLimits::Strings) : nullptr;
    if (file == nullptr) {
        ReportError("Couldn't open file (%s)!", name != nullptr ? name : "");
        return false;
    }
    const int64_t size = DataFile::GetSize(file);
    if (size > 0) {
        bytes.resize(static_cast<size_t>(size));
        // Shrinks to the bytes really read, so a short read leaves no zero padding to be parsed as
        // records.
        bytes.resize(DataFile::Read(bytes.data(), 1, bytes.size(), file));
    }
    DataFile::Close(file);
    AddRecords(bytes);
    return true;
}

void MegaCliloc::AddRecords(std::span<const uint8_t> bytes) {
    auto& table = Table();
    size_t position = HeaderSize;
    // The first test keeps the subtraction from wrapping when the input is shorter than the file
    // header.
    while (position < bytes.size() && bytes.size() - position >= RecordHeaderSize) {
        const uint8_t* record = bytes.data() + position;
        const int32_t id = ReadI32Le(record);
        const size_t length = ReadU16Le(record + 5);
        position += RecordHeaderSize;
        if (bytes.size() - position < length) {
            // A record cut off by the end of the input is dropped; those before it stay.
            return;
        }
        // Long texts keep their first bytes; the whole record is still passed over.
        table[id].assign(reinterpret_cast<const char*>(bytes.data() + position),
                         std::min(length, MaxTextBytes));
        position += length;
    }
}

void MegaCliloc::Lookup(WideString& out, int32_t id, int32_t quiet) {
    const auto& table = Table();
    const auto found = table.find(id);
    if (found == table.end()) {
        // Only the value 1 gives an empty string; any other notes the missing id and returns a
        // visible error text containing it.
        if (quiet == 1) {
            out = u"";
            return;
        }
        NoteMissingResource(ResourceKind::LocalisedString, id);
        std::string text = "Error (MegaCliloc) : StringId Not Found : ";
        AppendNumber(text, id);
        out = WideString(text.c_str());
        return;
    }
    std::array<char16_t, ConvertedUnits>& converted = ContextObject<ClilocState>().converted;
    Utf8ToWide(converted.data(), found->second.c_str(), ConvertedUnits);
    out = converted.data();
}

void MegaCliloc::Clear() {
    Table().clear();
}

const std::map<int32_t, std::string>& MegaCliloc::Strings() {
    return Table();
}

void GetCliloc(WideString& out, int32_t id, int32_t quiet) {
    MegaCliloc::Lookup(out, id, quiet);
}
