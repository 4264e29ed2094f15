#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace testkit {

// Builds the IFF dialect: FORM "FORM", u32 size, type, contents; CHUNK tag, u32 size, data, pad
// byte after an odd size. Tags and sizes big-endian; integers inside chunks little-endian.
class IffWriter {
  public:
    void BeginForm(const char* type);
    void EndForm();
    void Chunk(const char* tag, const std::vector<uint8_t>& data);
    // A header written as given, for damaged files: tag and size, no data.
    void RawHeader(const char* tag, uint32_t size);
    std::vector<uint8_t> Bytes() const { return bytes_; }

  private:
    std::vector<uint8_t> bytes_;
    std::vector<size_t> openForms_;
};

// Little-endian chunk data helpers.
void AppendText(std::vector<uint8_t>& bytes, const std::string& text);
void AppendUnitsText(std::vector<uint8_t>& bytes, const std::u16string& text);

} // namespace testkit
