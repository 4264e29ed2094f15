/*
 * Turns a file kind into the platform's read rules, reads the file whole under them and reports
 * refusals.
 */
#include "core/outside_files.h"

#include "core/report.h"

platform::FileRules ReadRulesFor(const FileKind& kind) {
    return {kind.sizeLimit, platform::FileAccess::Read, !kind.writtenByProgram};
}

void ReportRefusedFile(const std::string& path, platform::FileRefusal refusal) {
    // A missing file is an ordinary outcome, so it stays silent like a successful read.
    if (refusal != platform::FileRefusal::None && refusal != platform::FileRefusal::Missing) {
        ReportError("'%s' %s; it is taken as missing.\n", path.c_str(), platform::DescribeRefusal(refusal));
    }
}

std::optional<std::string> ReadWholeFile(const std::string& path, const FileKind& kind,
                                         platform::FileRefusal* refusal) {
    std::string contents;
    const platform::FileRefusal result = platform::ReadOutsideFile(path, ReadRulesFor(kind), contents);
    // Stored before the early return, so the caller also learns the reason when it gets nothing.
    if (refusal != nullptr) {
        *refusal = result;
    }
    if (result != platform::FileRefusal::None) {
        ReportRefusedFile(path, result);
        return std::nullopt;
    }
    return contents;
}
