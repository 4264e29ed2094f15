/*
 * Supplies data files for tests, either as a full required set on disk or one at a time, mapped
 * straight into the shared table.
 */
#include "testkit/data_file_set.h"

#include "resources/data_file_table.h"
#include "testkit/diff_list_writer.h"
#include "testkit/file_bytes.h"
#include "testkit/index_writer.h"

#include <memory>

namespace testkit {

std::string DataFileName(int fileId) {
    return DataFileTable[fileId].name;
}

void WriteRequiredDataFiles(const std::filesystem::path& folder) {
    WriteBytes(folder / DataFileName(0), MapBlockBytes(3, 0));
    // Odd rows 1 to 15 are indexes, each with its data file in the next row: eight pairs.
    for (int indexFile = 1; indexFile <= 15; indexFile += 2) {
        IndexWriter writer;
        writer.Add(0, {1, 2, 3, 4});
        writer.Write(folder / DataFileName(indexFile), folder / DataFileName(indexFile + 1));
    }
}

bool OpenDataFile(int fileId, const std::filesystem::path& path) {
    auto file = std::make_unique<MappedFile>(path.string());
    // A failed mapping returns before the table's row is touched.
    if (file->Open(false) == nullptr) {
        return false;
    }
    OpenedFile(fileId) = OpenedDataFile{std::move(file), DataFileSource::HardDisk};
    DataFileTable[fileId].present = 1;
    return true;
}

} // namespace testkit
