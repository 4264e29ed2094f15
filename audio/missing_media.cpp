/*
 * Keeps a set of the file names already reported, so that a repeated miss of the same name adds no
 * second message.
 */
#include "audio/missing_media.h"

#include "core/hook_tables.h"
#include "core/report.h"

#include <set>
#include <string>

namespace {

struct ReportedMedia {
    std::set<std::string> names;
};

std::set<std::string>& Reported() {
    return ContextObject<ReportedMedia>().names;
}

} // namespace

void ReportMissingMediaOnce(const char* fileName) {
    // insert gives true in second only for a name not yet in the set.
    if (Reported().insert(fileName).second) {
        ReportMessage("The file %s was not found; it is skipped.\n", fileName);
    }
}

void ForgetMissingMedia() {
    Reported().clear();
}
