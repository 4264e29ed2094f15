#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <vector>

namespace testkit {

// An index file and its data file: 12-byte entries {offset, length, extra}, ids without a record
// written as {-1, 0, 0}.
class IndexWriter {
  public:
    void Add(int32_t id, std::vector<uint8_t> bytes, int32_t extra = 0);
    // An entry written as given, pointing wherever it says (for damaged twins).
    void AddRawEntry(int32_t id, int32_t offset, int32_t length, int32_t extra = 0);
    // Entries up to this id are written even when they hold no record.
    void ExtendTo(int32_t id);
    bool Has(int32_t id) const { return entries_.contains(id); }

    std::vector<uint8_t> IndexBytes() const;
    std::vector<uint8_t> DataBytes() const;
    void Write(const std::filesystem::path& indexPath, const std::filesystem::path& dataPath) const;

  private:
    struct Entry {
        int32_t offset, length, extra;
    };
    std::map<int32_t, Entry> entries_;
    std::vector<uint8_t> data_;
    int32_t lastId_ = -1;
};

} // namespace testkit
