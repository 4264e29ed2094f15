#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace testkit {

// The patch overlay "verdata.mul": a count, 20-byte entries {file id, record id, offset, length,
// extra}, then the payloads.
class VerdataWriter {
  public:
    void AddRecord(int32_t fileId, int32_t recordId, std::vector<uint8_t> bytes, int32_t extra = 0);
    void AddDeletion(int32_t fileId, int32_t recordId);
    // An entry pointing wherever it says, relative to the start of the file.
    void AddRawEntry(int32_t fileId, int32_t recordId, int32_t offset, int32_t length, int32_t extra = 0);
    // A count field other than the number of entries (for damaged twins).
    void SetAnnouncedCount(int32_t count) { announcedCount_ = count; }

    std::vector<uint8_t> Bytes() const;
    void Write(const std::filesystem::path& path) const;

  private:
    struct Entry {
        int32_t fileId, recordId;
        std::vector<uint8_t> payload;
        bool raw;
        int32_t offset, length, extra;
    };
    std::vector<Entry> entries_;
    std::optional<int32_t> announcedCount_;
};

} // namespace testkit
