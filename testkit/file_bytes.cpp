#include "testkit/file_bytes.h"

#include "core/little_endian.h"

#include <fstream>
#include <iterator>

namespace testkit {

void WriteBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    if (path.has_parent_path()) {
        std::filesystem::create_directories(path.parent_path());
    }
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void WriteText(const std::filesystem::path& path, std::string_view text) {
    WriteBytes(path, std::vector<uint8_t>(text.begin(), text.end()));
}

std::vector<uint8_t> ReadBytes(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

void AppendU16(std::vector<uint8_t>& bytes, uint16_t value) {
    bytes.resize(bytes.size() + 2);
    WriteU16Le(bytes.data() + bytes.size() - 2, value);
}

void AppendU32(std::vector<uint8_t>& bytes, uint32_t value) {
    bytes.resize(bytes.size() + 4);
    WriteU32Le(bytes.data() + bytes.size() - 4, value);
}

void AppendI32(std::vector<uint8_t>& bytes, int32_t value) {
    AppendU32(bytes, static_cast<uint32_t>(value));
}

} // namespace testkit
