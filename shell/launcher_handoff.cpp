/*
 * Carries out the commands a patch file leaves for this program and then hands control back to the
 * launcher. RunPatchHandOff opens the file, deletes it, waits for the launcher to close, reads the
 * text, runs each command and replaces this process with the launcher. The file is opened before
 * it is deleted, and its text is read through that open file afterwards. PatchFileExists makes the
 * same opening test but changes nothing on disk.
 */
#include "shell/launcher_handoff.h"

#include "core/hook_tables.h"
#include "core/outside_files.h"
#include "core/report.h"
#include "platform/files.h"
#include "platform/outside_file.h"
#include "platform/process.h"
#include "shell/patch_commands.h"
#include "shell/patch_file_moves.h"
#include "shell/version_file.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace {

constexpr const char* PatchFileName = "patpat.def";
constexpr const char* VerinfoFileName = "verinfo";
// The command file must be smaller than this.
constexpr uint64_t PatchFileSizeBound = 0x100000;

// Kept in the context object so that tests can swap the process replacement and the waiting times.
struct HandOffSettings {
    ProgramReplacer replaceProgram = platform::ReplaceProcess;
    StarterWaitTimes waitTimes;
};

HandOffSettings& Settings() {
    return ContextObject<HandOffSettings>();
}

// Only a refused move is reported here; any other result passes without a message, and the
// commands after it still run.
void CarryOut(const MoveAndReplaceFileCommand& command, const std::string& folder) {
    if (MoveAndReplaceFile(folder, command.destination, command.source) == FileMoveResult::Refused) {
        ReportError("Refused to move '%s' to '%s': the name leads out of the game's folder.\n",
                    command.source.c_str(), command.destination.c_str());
    }
}

// The version file is written back only if it could be read and SetPatchNumber returned more than
// 0; otherwise it stays untouched.
void CarryOut(const ChangePatchNumberCommand& command, const std::string&) {
    std::optional<VerinfoContents> contents = ReadVerinfo(VerinfoFileName);
    if (contents && SetPatchNumber(*contents, command.name, command.number) > 0) {
        WriteVerinfo(VerinfoFileName, *contents);
    }
}

void CarryOutCommands(std::string_view text) {
    std::error_code error;
    const std::string folder = std::filesystem::current_path(error).string();
    // Moves are carried out relative to this folder, so without it no command runs at all, not
    // even a change of patch number.
    if (error) {
        return;
    }
    for (const PatchCommand& command : ParsePatchCommands(text)) {
        // The command's type selects the CarryOut overload, so a new kind of command needs an
        // overload of its own. Commands run in the order the parser returns them.
        std::visit([&folder](const auto& each) { CarryOut(each, folder); }, command);
    }
}

void ReturnToStarter() {
    const std::optional<std::string> starterPath = StarterProgramPath();
    if (!starterPath) {
        return;
    }
    const std::string path = platform::NormalizeSeparators(*starterPath);
    // The separators must be normalized first, as only '/' is searched for. "games/start.exe"
    // gives the folder "games/"; keeping the slash makes "/start.exe" give the root and not an
    // empty path.
    const size_t folderEnd = path.rfind('/');
    if (folderEnd != std::string::npos) {
        std::error_code error;
        // A failed change of folder is ignored and the launcher is started all the same.
        std::filesystem::current_path(path.substr(0, folderEnd + 1), error);
    }
    // The report below runs whenever this call returns, so it relies on a successful replacement
    // not coming back.
    Settings().replaceProgram(path, {path});
    ReportError("Could not start the launcher '%s'.\n", path.c_str());
}

platform::OutsideFile OpenPatchFile() {
    // The limit passed is the largest size accepted, one byte below the bound.
    return platform::OutsideFile::Open(PatchFileName,
                                       {PatchFileSizeBound - 1, platform::FileAccess::Read, true});
}

} // namespace

// A file too large to be a command file still counts: the hand-off deletes it.
bool PatchFileExists() {
    const platform::FileRefusal refusal = OpenPatchFile().Refusal();
    ReportRefusedFile(PatchFileName,
                      refusal == platform::FileRefusal::TooLarge ? platform::FileRefusal::None : refusal);
    return refusal == platform::FileRefusal::None || refusal == platform::FileRefusal::TooLarge;
}

bool RunPatchHandOff() {
    platform::OutsideFile file = OpenPatchFile();
    const platform::FileRefusal refusal = file.Refusal();
    // In these cases nothing has been deleted and the launcher hasn't been asked to close, so the
    // caller can go on with a normal start.
    if (refusal == platform::FileRefusal::Missing || refusal == platform::FileRefusal::NotRegularFile ||
        refusal == platform::FileRefusal::Unreadable) {
        ReportRefusedFile(PatchFileName, refusal);
        return false;
    }
    // The commands are carried out once only, whatever happens from here on; a file too large to be
    // one is deleted as well.
    platform::RemoveFile(PatchFileName);
    if (!CloseStarter(Settings().waitTimes)) {
        // A known launcher path means the launcher didn't end; without one there was no launcher
        // to close. Each case has its own message.
        if (StarterProgramPath()) {
            ReportFatal("'%s' asks for the launcher to end first, and it would not end.\n", PatchFileName);
        }
        ReportFatal("'%s' asks for the launcher to end first, and no launcher is named (setting "
                    "StartExePath, at most %zu characters).\n",
                    PatchFileName, LongestStarterPath);
    }
    std::string text;
    // An oversized file is caught first, so it is never read into memory.
    if (refusal == platform::FileRefusal::TooLarge || file.ReadAll(text) != platform::FileRefusal::None ||
        text.empty()) {
        ReportRefusedFile(PatchFileName, refusal);
        return false;
    }
    CarryOutCommands(text);
    // Runs whatever became of the single commands; the true below means the text was processed,
    // not that each command succeeded.
    ReturnToStarter();
    return true;
}

void SetProgramReplacerForTest(ProgramReplacer replacer) {
    // Null puts the platform's own replacement back.
    Settings().replaceProgram = replacer != nullptr ? replacer : platform::ReplaceProcess;
}

void SetStarterWaitTimesForTest(const StarterWaitTimes& times) {
    Settings().waitTimes = times;
}
