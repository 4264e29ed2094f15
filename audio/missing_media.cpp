#include "audio/missing_media.h"

#include "core/report.h"

#include <set>
#include <string>

namespace {

std::set<std::string>& Reported() {
    static std::set<std::string> names;
    return names;
}

} // namespace

void ReportMissingMediaOnce(const char* fileName) {
    if (Reported().insert(fileName).second) {
        ReportMessage("The file %s was not found; it is skipped.\n", fileName);
    }
}

void ForgetMissingMedia() {
    Reported().clear();
}
