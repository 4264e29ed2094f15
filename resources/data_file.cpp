/*
 * Opens data files by name along an ordered list of folders and remembers where each was found.
 * Init fills the shared state once, from the "-r" folder or else the settings; Open asks the
 * registry first and then the folders in order, and a name once found is reopened only from that
 * same path. Each handle is listed under its registry entry, which is how Seek, GetSize and Close
 * recognise it. Entries outlive their handles and go only when Shutdown resets the whole state.
 * Nothing here takes a lock around that state.
 */
#include "resources/data_file.h"

#include "core/outside_files.h"
#include "core/report.h"
#include "platform/files.h"
#include "platform/outside_file.h"
#include "platform/settings_store.h"
#include "resources/data_file_paths.h"

#include <algorithm>
#include <strings.h>

namespace {

constexpr const char* NotInstalledText =
    "Tolvar Online does not appear to be installed correctly on your system: ";
// How a person gives the installation folder on this system, where no set-up program writes it.
constexpr const char* HowToGiveTheFolder =
    "Start QX with -r and the installation folder (qx -r /path/to/installation), or set the value "
    "ExePath, the path of the program in the installation folder, under that key.\n";
constexpr size_t MaxCdValueLength = 1023;
constexpr size_t MaxJoinedPathLength = 4095;

// One name pinned to the path it was found under, with the handles now open on it. The list may
// become empty while the entry stays, still counting towards MaxOpenFileEntries.
struct OpenFileEntry {
    std::string name;
    std::string fullPath;
    std::vector<std::FILE*> handles;
    // The size at the latest open, shared by all handles of the entry; writing through a handle
    // does not update it.
    int64_t size = 0;
};

struct DataFileState {
    bool initialised = false;
    std::string basePath;
    std::string cdPath;
    // Tried in this order, so a file in an earlier folder hides one of the same name in a later
    // folder.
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

// An empty folder stays empty, since adding "/" would turn it into the root folder.
std::string WithTrailingSlash(std::string folder) {
    if (!folder.empty() && folder.back() != '/' && folder.back() != '\\') {
        folder += '/';
    }
    return folder;
}

// The folder part of the installed program's path, up to and including its last separator.
std::string FolderOfProgramPath(const std::string& programPath) {
    // Either separator counts: "C:\Games\qx.exe" gives "C:\Games\", and a bare "qx.exe" gives an
    // empty string, which the caller refuses.
    const size_t last = programPath.find_last_of("/\\");
    return last == std::string::npos ? std::string() : programPath.substr(0, last + 1);
}

// The key as the settings file writes it, its backslashes doubled.
std::string InstallKeyAsWritten() {
    std::string key;
    for (const char c : std::string_view(InstallSettingsKey)) {
        key += c == '\\' ? std::string("\\\\") : std::string(1, c);
    }
    return "[" + key + "]";
}

// The person must learn what is missing and what to set; a settings file that was refused holds no
// install folder, and the person needs to know why.
[[noreturn]] void StopAsNotInstalled(const std::string& missing) {
    const platform::SettingsStore& store = platform::TheSettingsStore();
    if (store.Refusal() != platform::FileRefusal::None) {
        ReportFatal("%s%s. The settings file '%s' %s.\n%s", NotInstalledText, missing.c_str(),
                    store.FilePath().c_str(), platform::DescribeRefusal(store.Refusal()), HowToGiveTheFolder);
    }
    ReportFatal("%s%s.\n%s", NotInstalledText, missing.c_str(), HowToGiveTheFolder);
}

// Each of the three failures (no key, no value, a value without a folder) stops with its own
// message. StopAsNotInstalled does not return, so programPath may be dereferenced after its check,
// and the folder returned is never empty and ends in a separator.
std::string InstallFolderFromSettings() {
    platform::SettingsStore& store = platform::TheSettingsStore();
    const std::string file = store.FilePath();
    if (!store.KeyExists(InstallSettingsKey)) {
        StopAsNotInstalled("no installation folder was given with -r, and the settings file '" + file +
                           "' has no key " + InstallKeyAsWritten());
    }
    const std::optional<std::string> programPath = store.Read(InstallSettingsKey, "ExePath");
    if (!programPath) {
        StopAsNotInstalled("no installation folder was given with -r, and the key " + InstallKeyAsWritten() +
                           " of the settings file '" + file + "' has no value ExePath");
    }
    const std::string folder = FolderOfProgramPath(*programPath);
    if (folder.empty()) {
        StopAsNotInstalled("the value ExePath '" + *programPath + "' under the key " + InstallKeyAsWritten() +
                           " of the settings file '" + file + "' names no folder");
    }
    return folder;
}

// Unlike the install folder, the CD folder is optional: a missing value gives an empty string and
// no report. A value of "/mnt/cd" gives "/mnt/cd/client/".
std::string CdFolderFromSettings() {
    const std::optional<std::string> value =
        platform::TheSettingsStore().Read(InstallSettingsKey, "InstCDPath");
    if (!value) {
        return {};
    }
    if (value->size() > MaxCdValueLength) {
        ReportFatal("The CD folder setting 'InstCDPath' is %zu characters long; at most %zu are allowed.\n",
                    value->size(), MaxCdValueLength);
    }
    return WithTrailingSlash(*value) + "client/";
}

// Compares the name as it was first given, not the full path, and without regard to case, so
// "Map0.mul" finds "map0.mul". The pointer leads into the registry vector and must not be kept
// across a Register call, which can move the entries.
OpenFileEntry* FindByName(const char* name) {
    for (OpenFileEntry& entry : State().registry) {
        if (strcasecmp(entry.name.c_str(), name) == 0) {
            return &entry;
        }
    }
    return nullptr;
}

// Finds only handles that were opened here and not yet closed; null matches no entry. The pointer
// has the same short life as that of FindByName.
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

// Records a file just opened under a new name, with its first handle. The limit of 999 counts
// names rather than open handles, because reopening goes through Reopen and adds no entry.
std::FILE* Register(const char* name, const std::string& fullPath, std::FILE* file, int64_t size) {
    if (std::string_view(name).size() > DataFile::MaxRegisteredNameLength ||
        fullPath.size() > DataFile::MaxRegisteredNameLength) {
        ReportFatal("The data file path '%.100s...' is longer than %zu characters.\n", fullPath.c_str(),
                    DataFile::MaxRegisteredNameLength);
    }
    if (State().registry.size() >= static_cast<size_t>(DataFile::MaxOpenFileEntries)) {
        ReportFatal("Too many data files: '%s' would be number %d.\n", name,
                    DataFile::MaxOpenFileEntries + 1);
    }
    State().registry.push_back({name, fullPath, {file}, size});
    return file;
}

// Only the first letter and, for the other modes, a "+" anywhere decide: "rb" gives Read, while
// "r+b" and "rb+" both give ReadWrite.
platform::FileAccess AccessOfMode(const char* mode) {
    switch (mode[0]) {
    case 'w':
        return platform::FileAccess::CreateEmpty;
    case 'a':
        return platform::FileAccess::Append;
    default:
        return std::string_view(mode).find('+') != std::string_view::npos ? platform::FileAccess::ReadWrite
                                                                          : platform::FileAccess::Read;
    }
}

// A null file means the open failed; callers test it before they use size.
struct OpenedRegularFile {
    std::FILE* file = nullptr;
    int64_t size = 0;
};

// Refused files are reported by name; the caller takes them as missing.
OpenedRegularFile OpenRegularFile(const std::string& path, const char* mode, uint64_t sizeLimit) {
    OpenedRegularFile opened;
    platform::OutsideFile file = platform::OutsideFile::Open(path, {sizeLimit, AccessOfMode(mode), true});
    ReportRefusedFile(path, file.Refusal());
    // The size is taken while the OutsideFile still holds the file; the next step hands it over to
    // a stdio stream that must be closed by its new owner.
    opened.size = static_cast<int64_t>(file.Size());
    opened.file = file.ReleaseToStream(mode);
    return opened;
}

// A registered file is always reopened from where it was first found. One that has gone since,
// or is no longer a regular file, is reported and treated as missing.
std::FILE* Reopen(OpenFileEntry& entry, const char* mode, uint64_t sizeLimit) {
    // There is no fallback to the search paths here. When this open fails the entry stays as it
    // was, so the next request for the name tries the same path again.
    const OpenedRegularFile opened = OpenRegularFile(entry.fullPath, mode, sizeLimit);
    if (opened.file == nullptr) {
        ReportError("Cannot open '%s' again.\n", entry.fullPath.c_str());
        return nullptr;
    }
    entry.handles.push_back(opened.file);
    // The new size holds for older handles of this entry as well, as GetSize answers from the
    // entry.
    entry.size = opened.size;
    return opened.file;
}

} // namespace

void DataFile::Init() {
    DataFileState& state = State();
    if (state.initialised) {
        return;
    }
    // The flag goes up before the folders are known, so a nested Init returns at once instead of
    // starting over, though the paths are then still incomplete.
    state.initialised = true;
    const platform::SettingsStore& store = platform::TheSettingsStore();
    if (store.Refusal() != platform::FileRefusal::None) {
        ReportError("The settings file '%s' %s; no setting is read from it or written to it.\n",
                    store.FilePath().c_str(), platform::DescribeRefusal(store.Refusal()));
    }
    // A folder given with "-r" wins, and the install key in the settings is then not needed at
    // all.
    std::string installFolder = InstallFolderFromArguments();
    if (installFolder.empty()) {
        installFolder = InstallFolderFromSettings();
    }
    state.basePath = installFolder;
    // The order of these calls is the search order: the install folder comes before the CD folder,
    // so an installed copy is preferred, and the tutorial folders come last. With a CD folder,
    // Init uses four of the nine places.
    AddSearchPath(state.basePath.c_str());
    state.cdPath = CdFolderFromSettings();
    if (!state.cdPath.empty()) {
        AddSearchPath(state.cdPath.c_str());
    }
    AddSearchPath((state.basePath + "tutorial/").c_str());
    AddSearchPath((state.cdPath + "tutorial/").c_str());
}

// Closes the handles that callers have not closed themselves, so none of them may be used
// afterwards. Pointers from BasePath, CdPath, GetSearchPath and PathIfExists end here too. As the
// initialised flag is reset with the rest, the next Open sets everything up again.
void DataFile::Shutdown() {
    DataFileState& state = State();
    for (OpenFileEntry& entry : state.registry) {
        for (std::FILE* file : entry.handles) {
            std::fclose(file);
        }
    }
    state = DataFileState{};
}

// Appends to the list without running Init first, so a folder added before Init is searched ahead
// of the install folder.
void DataFile::AddSearchPath(const char* directory) {
    DataFileState& state = State();
    if (directory == nullptr) {
        ReportFatal("A search path without a folder was added.\n");
    }
    if (std::string_view(directory).size() > MaxSearchPathLength) {
        ReportFatal("The search path '%.100s...' is longer than %zu characters.\n", directory,
                    MaxSearchPathLength);
    }
    if (state.searchPaths.size() >= static_cast<size_t>(MaxSearchPaths)) {
        ReportFatal("Too many search paths: '%s' would be number %d (FileManagerAddSearchPath in the "
                    "preferences adds them).\n",
                    directory, MaxSearchPaths + 1);
    }
    state.searchPaths.emplace_back(directory);
}

// Settings files are looked for along the search paths even where the data files were never
// set up (tools, tests): no paths then, rather than an install check.
const char* DataFile::GetSearchPath(int index) {
    // The pointer returned below lasts until a search path is added or Shutdown runs, since a
    // growing vector moves its strings.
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
    if (directory == nullptr || name == nullptr) {
        ReportFatal("A data file path without a folder or a name was asked for.\n");
    }
    if (std::string_view(directory).size() + std::string_view(name).size() + 4 > MaxJoinedPathLength) {
        ReportFatal("The path of '%.100s' in '%.100s...' is longer than %zu characters.\n", name, directory,
                    MaxJoinedPathLength);
    }
    // The shared string is overwritten even when no such file exists, so a failed lookup also ends
    // the life of the pointer from an earlier one.
    std::string& path = State().joinedPath;
    path = platform::ResolvePath(directory, name);
    return platform::IsRegularFile(path) ? path.c_str() : nullptr;
}

std::FILE* DataFile::Open(const char* name, const char* mode, uint64_t sizeLimit) {
    EnsureInit();
    if (name == nullptr || mode == nullptr) {
        return nullptr;
    }
    // A registered name skips the folders altogether; a search path added later cannot change
    // which file it means.
    if (OpenFileEntry* entry = FindByName(name)) {
        return Reopen(*entry, mode, sizeLimit);
    }
    // A refused file counts as missing and the search goes on to the next folder. With a "w" mode,
    // the first folder in which the file can be created ends the search.
    for (const std::string& folder : State().searchPaths) {
        const std::string path = platform::ResolvePath(folder, name);
        const OpenedRegularFile opened = OpenRegularFile(path, mode, sizeLimit);
        if (opened.file != nullptr) {
            return Register(name, path, opened.file, opened.size);
        }
    }
    return nullptr;
}

std::FILE* DataFile::OpenPath(const char* path, const char* mode, uint64_t sizeLimit) {
    EnsureInit();
    if (path == nullptr || mode == nullptr) {
        return nullptr;
    }
    // The registry is shared with Open: if this text equals a name that Open registered, the file
    // found back then is reopened, not the one at this path.
    if (OpenFileEntry* entry = FindByName(path)) {
        return Reopen(*entry, mode, sizeLimit);
    }
    const std::string fullPath = platform::ResolvePath("", path);
    const OpenedRegularFile opened = OpenRegularFile(fullPath, mode, sizeLimit);
    return opened.file != nullptr ? Register(path, fullPath, opened.file, opened.size) : nullptr;
}

// A handle not opened here, or already closed, is a fatal error instead of a failure code.
// Otherwise the result is that of fseek, 0 on success.
int DataFile::Seek(std::FILE* file, long offset, int base) {
    if (FindByHandle(file) == nullptr) {
        ReportFatal("DataFile::Seek: the handle is not that of an open data file.\n");
    }
    return std::fseek(file, offset, base);
}

// Passes straight to fread without looking at the registry. The result counts whole elements, and
// fewer than count means the end of the file or an error.
size_t DataFile::Read(void* buffer, size_t elementSize, size_t count, std::FILE* file) {
    return std::fread(buffer, elementSize, count, file);
}

size_t DataFile::Write(const void* buffer, size_t elementSize, size_t count, std::FILE* file) {
    return std::fwrite(buffer, elementSize, count, file);
}

// A null or unlisted handle is ignored, so one that was already closed does not reach fclose again
// unless a newer open was given the same pointer.
void DataFile::Close(std::FILE* file) {
    OpenFileEntry* entry = FindByHandle(file);
    if (entry == nullptr) {
        return;
    }
    // Taken off the list before fclose, while the pointer value is still valid to compare. The
    // entry itself stays, which keeps the name pinned to its path.
    std::erase(entry->handles, file);
    std::fclose(file);
}

// The result 0 stands for a missing, empty or short file alike, so a caller cannot tell these
// apart from the return value.
size_t DataFile::ReadWhole(const char* name, std::vector<uint8_t>& bytes, uint64_t sizeLimit) {
    std::FILE* file = Open(name, "rb", sizeLimit);
    if (file == nullptr) {
        return 0;
    }
    const int64_t size = GetSize(file);
    if (size <= 0) {
        Close(file);
        return 0;
    }
    // Reading goes into a separate buffer that is moved to bytes only after a full read; this is
    // what leaves the caller's data untouched on failure.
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

// Answers from the size noted at opening, so the read position of the handle does not move.
int64_t DataFile::GetSize(std::FILE* file) {
    const OpenFileEntry* entry = FindByHandle(file);
    if (entry == nullptr) {
        ReportFatal("DataFile::GetSize: the handle is not that of an open data file.\n");
    }
    return entry->size;
}

// Knows only names that were already opened; it neither searches the folders nor runs Init.
std::string DataFile::RegisteredPath(const char* name) {
    const OpenFileEntry* entry = name != nullptr ? FindByName(name) : nullptr;
    return entry != nullptr ? entry->fullPath : std::string();
}
