#include "shell/launcher_handoff.h"

#include "platform/files.h"
#include "platform/process.h"
#include "shell/patch_commands.h"
#include "shell/patch_file_moves.h"
#include "core/report.h"
#include "shell/version_file.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace {

constexpr const char* PatchFileName = "patpat.def";
constexpr const char* VerinfoFileName = "verinfo";
constexpr long LargestPatchFile = 0x100000;

struct HandOffSettings {
    ProgramReplacer replaceProgram = platform::ReplaceProcess;
    StarterWaitTimes waitTimes;
};

HandOffSettings& Settings() {
    static HandOffSettings settings;
    return settings;
}

// The whole command file, which is deleted once opened whatever becomes of it; nothing when it is
// empty, too large or cannot be read.
std::optional<std::string> ReadPatchFile(std::FILE* file) {
    if (std::fseek(file, 0, SEEK_END) != 0) {
        return std::nullopt;
    }
    const long size = std::ftell(file);
    if (size <= 0 || size >= LargestPatchFile || std::fseek(file, 0, SEEK_SET) != 0) {
        return std::nullopt;
    }
    std::string text(static_cast<size_t>(size), '\0');
    if (std::fread(text.data(), 1, text.size(), file) != text.size()) {
        return std::nullopt;
    }
    return text;
}

void CarryOut(const MoveAndReplaceFileCommand& command, const std::string& folder) {
    if (MoveAndReplaceFile(folder, command.destination, command.source) == FileMoveResult::Refused) {
        ReportError("Refused to move '%s' to '%s': the name leads out of the game's folder.\n",
                    command.source.c_str(), command.destination.c_str());
    }
}

void CarryOut(const ChangePatchNumberCommand& command, const std::string&) {
    std::optional<VerinfoContents> contents = ReadVerinfo(VerinfoFileName);
    if (contents && SetPatchNumber(*contents, command.name, command.number) > 0) {
        WriteVerinfo(VerinfoFileName, *contents);
    }
}

void CarryOutCommands(std::string_view text) {
    std::error_code error;
    const std::string folder = std::filesystem::current_path(error).string();
    if (error) {
        return;
    }
    for (const PatchCommand& command : ParsePatchCommands(text)) {
        std::visit([&folder](const auto& each) { CarryOut(each, folder); }, command);
    }
}

void ReturnToStarter() {
    const std::optional<std::string> starterPath = StarterProgramPath();
    if (!starterPath) {
        return;
    }
    const std::string path = platform::NormalizeSeparators(*starterPath);
    const size_t folderEnd = path.rfind('/');
    if (folderEnd != std::string::npos) {
        std::error_code error;
        std::filesystem::current_path(path.substr(0, folderEnd + 1), error);
    }
    Settings().replaceProgram(path, {path});
    ReportError("Could not start the launcher '%s'.\n", path.c_str());
}

} // namespace

bool PatchFileExists() {
    std::FILE* file = std::fopen(PatchFileName, "rb");
    if (file == nullptr) {
        return false;
    }
    std::fclose(file);
    return platform::IsRegularFile(PatchFileName);
}

bool RunPatchHandOff() {
    if (!platform::IsRegularFile(PatchFileName)) {
        return false;
    }
    std::FILE* file = std::fopen(PatchFileName, "rb");
    if (file == nullptr) {
        return false;
    }
    // The commands are carried out once only, whatever happens from here on.
    platform::RemoveFile(PatchFileName);
    if (!CloseStarter(Settings().waitTimes)) {
        std::fclose(file);
        ReportFatal("%s", "");
    }
    const std::optional<std::string> text = ReadPatchFile(file);
    std::fclose(file);
    if (!text) {
        return false;
    }
    CarryOutCommands(*text);
    ReturnToStarter();
    return true;
}

void SetProgramReplacerForTest(ProgramReplacer replacer) {
    Settings().replaceProgram = replacer != nullptr ? replacer : platform::ReplaceProcess;
}

void SetStarterWaitTimesForTest(const StarterWaitTimes& times) {
    Settings().waitTimes = times;
}
