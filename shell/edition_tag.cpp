#include "shell/hardware_summary.h"

#include "core/outside_files.h"
#include "core/text_line.h"
#include "resources/data_file.h"

#include <cstring>

namespace {

struct EditionTag {
    const char* tag;
    uint8_t code;
};

// Tested in this order, each over its own length, so a longer tag comes before its prefix.
constexpr EditionTag EditionTags[] = {
    {"Win32_RVK3D", 9}, {"Win32_RVK2D", 8},          {"Win32_PZV3D_FanEvent", 6},
    {"Win32_PZV3D", 7}, {"Win32_PZV2D_FanEvent", 4}, {"Win32_PZV2D", 5},
    {"Win32_QXGT", 3},  {"Win32_QX_Gold", 2},        {"Win32_client_555", 1},
};

uint8_t EditionOfLine(const char* line) {
    for (const EditionTag& edition : EditionTags) {
        if (std::strncmp(line, edition.tag, std::strlen(edition.tag)) == 0) {
            return edition.code;
        }
    }
    return 0;
}

} // namespace

uint8_t ReadEditionTag() {
    std::FILE* file = DataFile::Open("verinfo", "rb", ProgramFile.sizeLimit);
    if (file == nullptr) {
        return 0;
    }
    uint8_t code = 0;
    // A read error ends the search as the end of the file does.
    while (code == 0) {
        code = EditionOfLine(ReadTextLine(file));
        if (std::feof(file) || std::ferror(file)) {
            break;
        }
    }
    DataFile::Close(file);
    return code;
}
