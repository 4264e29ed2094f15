#include "resources/data_file.h"

#include "platform/files.h"
#include "platform/settings_store.h"
#include "resources/data_file_paths.h"
#include "core/report.h"

#include <algorithm>
#include <strings.h>

namespace {

constexpr const char* NotInstalledText =
    "Tolvar Online does not appear to be installed correctly on your system. Please re-install QX by "
    "running the setup.exe program located on your QX CD-ROM\n";
constexpr const char* NoExePathText =
    "Tolvar Online does not appear to be installed correctly on your system. Please re-install QX by "
    "running the setup.exe program located on your QX CD-ROM.\n";
constexpr size_t MaxCdValueLength = 1023;
constexpr size_t MaxJoinedPathLength = 4095;

struct OpenFileEntry {
    std::string name;
    std::string fullPath;
    std::vector<std::FILE*> handles;
    int64_t size = 0;
};

struct DataFileState {
    bool initialised = false;
    std::string basePath;
    std::string cdPath;
    std::vector<std::string> searchPaths;
    std::vector<OpenFileEntry> registry;
    // The shared text that PathIfExists hands out.
    std::string joinedPath;
};

DataFileState& State() {
    static DataFileState state;
    return state;
}

void EnsureInit() {
    if (!State().initialised) {
        DataFile::Init();
    }
}

std::string WithTrailingSlash(std::string folder) {
    if (!folder.empty() && folder.back() != '/' && folder.back() != '\\') {
        folder += '/';
    }
    return folder;
}

// The folder part of the installed program's path, up to and including its last separator.
std::string FolderOfProgramPath(const std::string& programPath) {
    const size_t last = programPath.find_last_of("/\\");
    return last == std::string::npos ? std::string() : programPath.substr(0, last + 1);
}

std::string InstallFolderFromSettings() {
    platform::SettingsStore& store = platform::TheSettingsStore();
    if (!store.KeyExists(InstallSettingsKey)) {
        ReportFatal("%s", NotInstalledText);
    }
    const std::optional<std::string> programPath = store.Read(InstallSettingsKey, "ExePath");
    if (!programPath) {
        ReportFatal("%s", NoExePathText);
    }
    return FolderOfProgramPath(*programPath);
}

std::string CdFolderFromSettings() {
    const std::optional<std::string> value =
        platform::TheSettingsStore().Read(InstallSettingsKey, "InstCDPath");
    if (!value) {
        return {};
    }
    if (value->size() > MaxCdValueLength) {
        ReportFatal("%s", "");
    }
    return WithTrailingSlash(*value) + "client/";
}

int64_t SizeOfOpenFile(std::FILE* file) {
    const long position = std::ftell(file);
    if (position < 0 || std::fseek(file, 0, SEEK_END) != 0) {
        return 0;
    }
    const long size = std::ftell(file);
    std::fseek(file, position, SEEK_SET);
    return size < 0 ? 0 : size;
}

OpenFileEntry* FindByName(const char* name) {
    for (OpenFileEntry& entry : State().registry) {
        if (strcasecmp(entry.name.c_str(), name) == 0) {
            return &entry;
        }
    }
    return nullptr;
}

OpenFileEntry* FindByHandle(std::FILE* file) {
    if (file == nullptr) {
        return nullptr;
    }
    for (OpenFileEntry& entry : State().registry) {
        if (std::find(entry.handles.begin(), entry.handles.end(), file) != entry.handles.end()) {
            return &entry;
        }
    }
    return nullptr;
}

std::FILE* Register(const char* name, const std::string& fullPath, std::FILE* file) {
    if (std::string_view(name).size() > DataFile::MaxRegisteredNameLength ||
        fullPath.size() > DataFile::MaxRegisteredNameLength ||
        State().registry.size() >= static_cast<size_t>(DataFile::MaxOpenFileEntries)) {
        ReportFatal("%s", "");
    }
    State().registry.push_back({name, fullPath, {file}, SizeOfOpenFile(file)});
    return file;
}

// A registered file is always reopened from where it was first found. One that has gone since
// is reported and treated as missing.
std::FILE* Reopen(OpenFileEntry& entry, const char* mode) {
    std::FILE* file = std::fopen(entry.fullPath.c_str(), mode);
    if (file == nullptr) {
        ReportError("Cannot open '%s' again.\n", entry.fullPath.c_str());
        return nullptr;
    }
    entry.handles.push_back(file);
    entry.size = SizeOfOpenFile(file);
    return file;
}

} // namespace

void DataFile::Init() {
    DataFileState& state = State();
    if (state.initialised) {
        return;
    }
    state.initialised = true;
    std::string installFolder = InstallFolderFromArguments();
    if (installFolder.empty()) {
        installFolder = InstallFolderFromSettings();
    }
    if (installFolder.empty()) {
        ReportFatal("%s", NoExePathText);
    }
    state.basePath = installFolder;
    AddSearchPath(state.basePath.c_str());
    state.cdPath = CdFolderFromSettings();
    if (!state.cdPath.empty()) {
        AddSearchPath(state.cdPath.c_str());
    }
    AddSearchPath((state.basePath + "tutorial/").c_str());
    AddSearchPath((state.cdPath + "tutorial/").c_str());
}

void DataFile::Shutdown() {
    DataFileState& state = State();
    for (OpenFileEntry& entry : state.registry) {
        for (std::FILE* file : entry.handles) {
            std::fclose(file);
        }
    }
    state = DataFileState{};
}

void DataFile::AddSearchPath(const char* directory) {
    DataFileState& state = State();
    if (directory == nullptr || std::string_view(directory).size() > MaxSearchPathLength ||
        state.searchPaths.size() >= static_cast<size_t>(MaxSearchPaths)) {
        ReportFatal("%s", "");
    }
    state.searchPaths.emplace_back(directory);
}

// Settings files are looked for along the search paths even where the data files were never
// set up (tools, tests): no paths then, rather than an install check.
const char* DataFile::GetSearchPath(int index) {
    if (index < 0 || index >= SearchPathCount()) {
        return nullptr;
    }
    return State().searchPaths[static_cast<size_t>(index)].c_str();
}

int DataFile::SearchPathCount() {
    return static_cast<int>(State().searchPaths.size());
}

const char* DataFile::BasePath() {
    EnsureInit();
    return State().basePath.c_str();
}

const char* DataFile::CdPath() {
    EnsureInit();
    return State().cdPath.c_str();
}

const char* DataFile::PathIfExists(const char* directory, const char* name) {
    EnsureInit();
    if (directory == nullptr || name == nullptr ||
        std::string_view(directory).size() + std::string_view(name).size() + 4 > MaxJoinedPathLength) {
        ReportFatal("%s", "");
    }
    std::string& path = State().joinedPath;
    path = platform::ResolvePath(directory, name);
    return platform::IsRegularFile(path) ? path.c_str() : nullptr;
}

std::FILE* DataFile::Open(const char* name, const char* mode) {
    EnsureInit();
    if (name == nullptr || mode == nullptr) {
        return nullptr;
    }
    if (OpenFileEntry* entry = FindByName(name)) {
        return Reopen(*entry, mode);
    }
    for (const std::string& folder : State().searchPaths) {
        const std::string path = platform::ResolvePath(folder, name);
        if (std::FILE* file = std::fopen(path.c_str(), mode)) {
            return Register(name, path, file);
        }
    }
    return nullptr;
}

std::FILE* DataFile::OpenPath(const char* path, const char* mode) {
    EnsureInit();
    if (path == nullptr || mode == nullptr) {
        return nullptr;
    }
    if (OpenFileEntry* entry = FindByName(path)) {
        return Reopen(*entry, mode);
    }
    const std::string fullPath = platform::ResolvePath("", path);
    std::FILE* file = std::fopen(fullPath.c_str(), mode);
    return file != nullptr ? Register(path, fullPath, file) : nullptr;
}

int DataFile::Seek(std::FILE* file, long offset, int base) {
    if (FindByHandle(file) == nullptr) {
        ReportFatal("%s", "");
    }
    return std::fseek(file, offset, base);
}

size_t DataFile::Read(void* buffer, size_t elementSize, size_t count, std::FILE* file) {
    return std::fread(buffer, elementSize, count, file);
}

size_t DataFile::Write(const void* buffer, size_t elementSize, size_t count, std::FILE* file) {
    return std::fwrite(buffer, elementSize, count, file);
}

void DataFile::Close(std::FILE* file) {
    OpenFileEntry* entry = FindByHandle(file);
    if (entry == nullptr) {
        return;
    }
    std::erase(entry->handles, file);
    std::fclose(file);
}

size_t DataFile::ReadWhole(const char* name, std::vector<uint8_t>& bytes) {
    std::FILE* file = Open(name, "rb");
    if (file == nullptr) {
        return 0;
    }
    const int64_t size = GetSize(file);
    if (size <= 0) {
        Close(file);
        return 0;
    }
    std::vector<uint8_t> contents(static_cast<size_t>(size));
    const size_t read = std::fread(contents.data(), 1, contents.size(), file);
    Close(file);
    if (read != contents.size()) {
        ReportError("Short read of '%s': %zu of %zu bytes.\n", name, read, contents.size());
        return 0;
    }
    bytes = std::move(contents);
    return read;
}

int64_t DataFile::GetSize(std::FILE* file) {
    const OpenFileEntry* entry = FindByHandle(file);
    if (entry == nullptr) {
        ReportFatal("%s", "");
    }
    return entry->size;
}

std::string DataFile::RegisteredPath(const char* name) {
    const OpenFileEntry* entry = name != nullptr ? FindByName(name) : nullptr;
    return entry != nullptr ? entry->fullPath : std::string();
}
