/*
 * Turns the outcome of a platform file replacement into a yes or no and, when the caller wants it,
 * one error line with the reason. The file's kind picks the access passed down, and the test hook
 * goes along with each write. That hook lives in a context object, so ResetProcessState clears it
 * too.
 */
#include "core/atomic_file.h"

#include "core/hook_tables.h"
#include "core/report.h"
#include "platform/file_replace.h"

namespace {

// ContextObject keeps one object per type, so the bare function pointer is wrapped in a type of
// its own.
struct RenameHookSlot {
    BeforeRenameHook hook = nullptr;
};

BeforeRenameHook& RenameHook() {
    return ContextObject<RenameHookSlot>().hook;
}

const char* WhyNotReplaced(platform::ReplaceResult result) {
    switch (result) {
    case platform::ReplaceResult::NotRegularFile:
        return "it is not a regular file";
    case platform::ReplaceResult::CannotCreate:
        return "no new file can be made beside it";
    case platform::ReplaceResult::CannotWrite:
        return "the new contents could not be written";
    case platform::ReplaceResult::CannotRename:
        return "the new file could not take its place";
    case platform::ReplaceResult::Replaced:
    case platform::ReplaceResult::Stopped:
        break;
    }
    return "";
}

} // namespace

bool WriteFileAtomically(const std::string& path, std::string_view contents, const FileKind& kind,
                         bool reportFailure) {
    const auto access =
        kind.holdsAccountData ? platform::NewFileAccess::OwnerOnly : platform::NewFileAccess::Shared;
    const platform::ReplaceResult result =
        platform::ReplaceFileContents(path, contents, access, RenameHook());
    if (result == platform::ReplaceResult::Replaced) {
        return true;
    }
    // A stopped write still returns false but prints nothing; WhyNotReplaced has no words for it.
    if (reportFailure && result != platform::ReplaceResult::Stopped) {
        ReportError("Could not write '%s': %s.\n", path.c_str(), WhyNotReplaced(result));
    }
    return false;
}

void SetBeforeRenameHookForTest(BeforeRenameHook hook) {
    RenameHook() = hook;
}
