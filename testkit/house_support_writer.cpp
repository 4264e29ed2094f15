/*
 * Builds the whole support text in memory, then writes it once. Fields are parted by single
 * spaces, so a name containing a space would shift the columns after it.
 */
#include "testkit/house_support_writer.h"

#include "testkit/file_bytes.h"

namespace testkit {

void WriteHouseSupportFile(const std::filesystem::path& path, const std::vector<HouseSupportRow>& rows) {
    std::string text = "# what each piece leans on\n# name id flags\n";
    for (const HouseSupportRow& row : rows) {
        text += row.name + " " + std::to_string(row.tileId);
        for (const int32_t flag : row.flags) {
            text += " " + std::to_string(flag);
        }
        text += "\n";
    }
    WriteText(path, text);
}

} // namespace testkit
