/*
 * Builds a support file's tab-separated text, which can be used as it is or written to a path.
 */
#include "testkit/support_file_writer.h"

#include "testkit/file_bytes.h"

namespace testkit {

std::string SupportFileText(const std::vector<SupportFileLine>& lines) {
    std::string text = "name\tid\tkept\tstand\tn1\tn2\te1\te2\ts1\ts2\tw1\tw2\tabove\twest\tnorth\tcorner\n"
                       "# what each house piece leans on\n";
    for (const SupportFileLine& line : lines) {
        text += line.name + "\t" + std::to_string(line.tile);
        // The name, the tile and these 14 values make up the 16 columns named in the header, so
        // their order must match it.
        for (const int32_t column : line.columns) {
            text += "\t" + std::to_string(column);
        }
        text += "\n";
    }
    return text;
}

void WriteSupportFile(const std::filesystem::path& path, const std::vector<SupportFileLine>& lines) {
    WriteText(path, SupportFileText(lines));
}

} // namespace testkit
