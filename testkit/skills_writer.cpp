/*
 * Packs each skill into a record numbered by its place in the list; the name gets no closing zero,
 * so only the record's size bounds it.
 */
#include "testkit/skills_writer.h"

namespace testkit {

IndexWriter SkillsFiles(const std::vector<SkillRow>& skills) {
    IndexWriter writer;
    for (size_t i = 0; i < skills.size(); ++i) {
        std::vector<uint8_t> record{static_cast<uint8_t>(skills[i].hasUseButton ? 1 : 0)};
        record.insert(record.end(), skills[i].name.begin(), skills[i].name.end());
        writer.Add(static_cast<int32_t>(i), std::move(record));
    }
    return writer;
}

} // namespace testkit
