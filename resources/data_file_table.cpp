/*
 * Keeps the fixed description of each data file and, beside it, the mapped file that was opened
 * for it. The file id is the index into both arrays, so a row's position must equal its fileId. A
 * file counts as present only when its table flag is set and its mapping has a view, and
 * CloseAllDataFiles resets the two together.
 */
#include "resources/data_file_table.h"

#include <array>

namespace {

// With 12-byte index entries, one such block is 4096 * 12 = 49152 bytes.
constexpr int32_t IndexBlock = 4096;
// Marks records without a fixed size; it must not enter a size calculation.
constexpr int32_t Variable = -1;

} // namespace

// Each variable-length file stands directly after its index file, as ids 1 and 2 do. Ids 0 to 16
// are required and the rest optional; present starts at 0 in every row.
DataFileInfo DataFileTable[DataFileCount] = {
    {0, 1, MapBlockSize, "map0.mul", 1, 0},
    {1, IndexBlock, IndexEntrySize, "staidx0.mul", 1, 0},
    {2, 1, Variable, "statics0.mul", 1, 0},
    {3, IndexBlock, IndexEntrySize, "artidx.mul", 1, 0},
    {4, 1, Variable, "art.mul", 1, 0},
    {5, IndexBlock, IndexEntrySize, "anim.idx", 1, 0},
    {6, 1, Variable, "anim.mul", 1, 0},
    {7, IndexBlock, IndexEntrySize, "soundidx.mul", 1, 0},
    {8, 1, Variable, "sound.mul", 1, 0},
    {9, IndexBlock, IndexEntrySize, "texidx.mul", 1, 0},
    {10, 1, Variable, "texmaps.mul", 1, 0},
    {11, IndexBlock, IndexEntrySize, "gumpidx.mul", 1, 0},
    {12, 1, Variable, "gumpart.mul", 1, 0},
    {13, IndexBlock, IndexEntrySize, "multi.idx", 1, 0},
    {14, 1, Variable, "multi.mul", 1, 0},
    {15, 256, IndexEntrySize, "skills.idx", 1, 0},
    {16, 1, Variable, "skills.mul", 1, 0},
    {17, IndexBlock, IndexEntrySize, "stadifi0.mul", 0, 0},
    {18, 1, Variable, "stadif0.mul", 0, 0},
    {19, IndexBlock, IndexEntrySize, "stadifi1.mul", 0, 0},
    {20, 1, Variable, "stadif1.mul", 0, 0},
    {21, IndexBlock, IndexEntrySize, "stadifi2.mul", 0, 0},
    {22, 1, Variable, "stadif2.mul", 0, 0},
    {23, IndexBlock, IndexEntrySize, "stadifi3.mul", 0, 0},
    {24, 1, Variable, "stadif3.mul", 0, 0},
    {25, IndexBlock, IndexEntrySize, "stadifi4.mul", 0, 0},
    {26, 1, Variable, "stadif4.mul", 0, 0},
    {27, 1, MapBlockSize, "mapdif0.mul", 0, 0},
    {28, 1, MapBlockSize, "mapdif1.mul", 0, 0},
    {29, 1, MapBlockSize, "mapdif2.mul", 0, 0},
    {30, 1, MapBlockSize, "mapdif3.mul", 0, 0},
    {31, 1, MapBlockSize, "mapdif4.mul", 0, 0},
    {32, 1, MapBlockSize, "map2.mul", 0, 0},
    {33, IndexBlock, IndexEntrySize, "staidx2.mul", 0, 0},
    {34, 1, Variable, "statics2.mul", 0, 0},
    {35, IndexBlock, IndexEntrySize, "anim2.idx", 0, 0},
    {36, 1, Variable, "anim2.mul", 0, 0},
    {37, IndexBlock, IndexEntrySize, "anim3.idx", 0, 0},
    {38, 1, Variable, "anim3.mul", 0, 0},
    {39, 1, MapBlockSize, "map3.mul", 0, 0},
    {40, IndexBlock, IndexEntrySize, "staidx3.mul", 0, 0},
    {41, 1, Variable, "statics3.mul", 0, 0},
    {42, IndexBlock, IndexEntrySize, "anim4.idx", 0, 0},
    {43, 1, Variable, "anim4.mul", 0, 0},
    {44, 1, MapBlockSize, "map4.mul", 0, 0},
    {45, IndexBlock, IndexEntrySize, "staidx4.mul", 0, 0},
    {46, 1, Variable, "statics4.mul", 0, 0},
};

namespace {

std::array<OpenedDataFile, DataFileCount>& OpenedFiles() {
    static std::array<OpenedDataFile, DataFileCount> files;
    return files;
}

} // namespace

// The id is not checked here, and one out of range is undefined behaviour; test an unproven id
// with IsValidFileId first.
OpenedDataFile& OpenedFile(int fileId) {
    return OpenedFiles()[static_cast<size_t>(fileId)];
}

bool IsValidFileId(int fileId) {
    return fileId >= 0 && fileId < DataFileCount;
}

bool IsFilePresent(int fileId) {
    // The range test must come first, as it guards both array accesses after it.
    return IsValidFileId(fileId) && DataFileTable[fileId].present != 0 &&
           OpenedFile(fileId).View() != nullptr;
}

bool IsFromHardDisk(int fileId) {
    return IsFilePresent(fileId) && OpenedFile(fileId).source == DataFileSource::HardDisk;
}

// Replacing an entry destroys its MappedFile, so pointers taken from View end here. The other
// table columns stay, ready for files to be opened again.
void CloseAllDataFiles() {
    for (int fileId = 0; fileId < DataFileCount; ++fileId) {
        OpenedFile(fileId) = OpenedDataFile{};
        DataFileTable[fileId].present = 0;
    }
}
