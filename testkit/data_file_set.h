#pragma once

#include <filesystem>
#include <string>

namespace testkit {

// The seventeen files the data-file table requires, each small but well formed: one map block,
// index/data pairs holding record 0, so that the table opens. Tests overwrite the pairs they need.
void WriteRequiredDataFiles(const std::filesystem::path& folder);

// The names of the table's files in their rows.
std::string DataFileName(int fileId);

// Maps one written file into its row of the table as start-up would from the hard disk, for tests
// that read records without opening the whole table; false when it cannot be mapped.
// CloseAllDataFiles closes it again.
bool OpenDataFile(int fileId, const std::filesystem::path& path);

} // namespace testkit
