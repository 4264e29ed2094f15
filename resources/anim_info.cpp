/*
 * Fills a table of value pairs, one per body id, from a file and puts the default pair wherever
 * the file gives nothing usable. LoadAnimInfo does the reading and the message; ApplyAnimInfo
 * works on bytes alone, and its result decides whether the message appears.
 */
#include "resources/anim_info.h"

#include "core/hook_tables.h"
#include "core/message_box.h"
#include "resources/data_file.h"

#include <vector>

namespace {

constexpr AnimInfoPair DefaultPair{4, 2};

struct AnimInfoTable {
    std::array<AnimInfoPair, AnimInfoBodyCount> pairs{};
};

} // namespace

std::array<AnimInfoPair, AnimInfoBodyCount>& AnimInfo() {
    return ContextObject<AnimInfoTable>().pairs;
}

bool ApplyAnimInfo(std::span<const uint8_t> bytes) {
    bool repaired = false;
    for (size_t body = 0; body < AnimInfoBodyCount; ++body) {
        const size_t at = body * 2;
        AnimInfoPair pair{0, 0};
        // A pair counts only when both its bytes are there: with 3 bytes, body 0 is read and body
        // 1 gets the default.
        if (at + 2 <= bytes.size()) {
            pair = {static_cast<int8_t>(bytes[at]), static_cast<int8_t>(bytes[at + 1])};
        }
        if (pair.first == 0 || pair.second == 0) {
            pair = DefaultPair;
            repaired = true;
        }
        AnimInfo()[body] = pair;
    }
    return repaired;
}

void LoadAnimInfo() {
    std::vector<uint8_t> bytes;
    std::FILE* file = DataFile::Open("animinfo.mul", "rb");
    if (file == nullptr) {
        // A file that cannot be opened gives the defaults without a message.
        AnimInfo().fill(DefaultPair);
        return;
    }
    bytes.resize(AnimInfoBodyCount * 2);
    bytes.resize(DataFile::Read(bytes.data(), 1, bytes.size(), file));
    DataFile::Close(file);
    if (ApplyAnimInfo(bytes)) {
        ShowMessageBox(
            "Your \"animinfo.mul\" file is corrupted!\nYou will need to recopy it from the original "
            "CD.\n\nDefaulting settings temporarily...",
            "File Error", false);
    }
}
