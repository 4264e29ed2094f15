/*
 * Joins each row's numbers with tabs under two header lines and writes the text in one go. Rows
 * may differ in length, and an empty row becomes a blank line.
 */
#include "testkit/house_rule_writer.h"

#include "testkit/file_bytes.h"

namespace testkit {

void WriteHouseRuleFile(const std::filesystem::path& path, const std::vector<std::vector<int32_t>>& rows) {
    std::string text = "# house pieces\n# columns as the designer reads them\n";
    for (const std::vector<int32_t>& row : rows) {
        for (size_t column = 0; column < row.size(); ++column) {
            text += (column == 0 ? "" : "\t") + std::to_string(row[column]);
        }
        text += "\n";
    }
    WriteText(path, text);
}

} // namespace testkit
