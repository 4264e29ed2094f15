/*
 * Keeps named values under key paths, much like a registry, in one text file that people may also
 * edit by hand. The first call that needs the contents parses the file into a list of lines; later
 * calls use that list, under the store's lock. A change is made on a copy of the list, written out
 * as a whole new file, and only then put in place of the list in memory, so the two stay in step
 * when saving fails. The process shares one store, made on first use unless another was installed.
 */
#include "platform/settings_store.h"

#include "platform/file_replace.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace platform {

namespace {

// The file, line by line: "[key path]" opens a key, "name=value" is a value of the key above;
// any other line is kept as it stands so that hand edits survive a rewrite.
struct SettingsLine {
    enum class Kind { Key, Value, Other } kind = Kind::Other;
    std::string keyPath, name, value, raw;
};

using SettingsLines = std::vector<SettingsLine>;

// Key paths and value names compare without regard to ASCII case, as registry names do.
bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) {
            return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
        };
        if (lower(a[i]) != lower(b[i])) {
            return false;
        }
    }
    return true;
}

bool IsPathSeparator(char c) {
    return c == '\\' || c == '/';
}

// Backslash, line ends, and the characters that would end a name early are written escaped.
std::string Escape(std::string_view text, std::string_view alsoEscaped) {
    std::string out;
    for (const char c : text) {
        if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\\' || alsoEscaped.find(c) != std::string_view::npos) {
            out.push_back('\\');
            out.push_back(c);
        } else {
            out.push_back(c);
        }
    }
    return out;
}

std::string Unescape(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\' || i + 1 == text.size()) {
            out.push_back(text[i]);
            continue;
        }
        const char next = text[++i];
        out.push_back(next == 'n' ? '\n' : next == 'r' ? '\r' : next);
    }
    return out;
}

// The first '=' that is not escaped.
size_t FindSeparator(std::string_view line) {
    for (size_t i = 0; i < line.size(); ++i) {
        // The character after a backslash is skipped: in a\=b=c the scan passes the '=' at index 2
        // and returns 4, so the name reads back as a=b.
        if (line[i] == '\\') {
            ++i;
        } else if (line[i] == '=') {
            return i;
        }
    }
    return std::string_view::npos;
}

// Brackets are tested first, so [a=b] is a key. A value needs at least one character before its
// '=', so =x stays Other and is written back from raw.
SettingsLine ParseLine(std::string_view text) {
    SettingsLine line;
    line.raw = text;
    if (text.size() >= 2 && text.front() == '[' && text.back() == ']') {
        line.kind = SettingsLine::Kind::Key;
        line.keyPath = Unescape(text.substr(1, text.size() - 2));
        return line;
    }
    const size_t separator = FindSeparator(text);
    if (separator != std::string_view::npos && separator > 0) {
        line.kind = SettingsLine::Kind::Value;
        line.name = Unescape(text.substr(0, separator));
        line.value = Unescape(text.substr(separator + 1));
    }
    return line;
}

std::string FormatLine(const SettingsLine& line) {
    switch (line.kind) {
    case SettingsLine::Kind::Key:
        return "[" + Escape(line.keyPath, "") + "]";
    case SettingsLine::Kind::Value:
        // An escaped '[' keeps the line from passing for a key, and an escaped '=' keeps the name
        // from ending early; the value may hold both as they are.
        return Escape(line.name, "=[") + "=" + Escape(line.value, "");
    case SettingsLine::Kind::Other:
        break;
    }
    return line.raw;
}

SettingsLines ParseLines(std::string_view text) {
    SettingsLines lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        lines.push_back(ParseLine(text.substr(start, end - start)));
        start = end + 1;
    }
    return lines;
}

// "/a/b" gives "/a", "/a" gives "/", and a bare name gives ".". Both "/" and "." are their own
// parents, which ends the recursion in MakeFolders.
std::string ParentFolder(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool MakeFolders(const std::string& folder) {
    struct stat info {};
    if (stat(folder.c_str(), &info) == 0) {
        return S_ISDIR(info.st_mode);
    }
    const std::string parent = ParentFolder(folder);
    if (parent != folder && !MakeFolders(parent)) {
        return false;
    }
    // Another process may have made the folder since the stat call, so EEXIST counts as success.
    return mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST;
}

// Replaced whole, so a crash or a full disk keeps the old file.
bool SaveLines(const std::string& path, const SettingsLines& lines) {
    if (!MakeFolders(ParentFolder(path))) {
        return false;
    }
    std::string text;
    for (const SettingsLine& line : lines) {
        text += FormatLine(line);
        text.push_back('\n');
    }
    return ReplaceFileContents(path, text, NewFileAccess::OwnerOnly) == ReplaceResult::Replaced;
}

// Index of the value line, or lines.size() when the key has no such value.
size_t FindValue(const SettingsLines& lines, std::string_view keyPath, std::string_view valueName) {
    bool inKey = false;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].kind == SettingsLine::Kind::Key) {
            // A repeated key line turns the match on again, so a key split over several places is
            // searched in each, and the first matching value wins.
            inKey = SameName(lines[i].keyPath, keyPath);
        } else if (inKey && lines[i].kind == SettingsLine::Kind::Value &&
                   SameName(lines[i].name, valueName)) {
            return i;
        }
    }
    return lines.size();
}

// Where a new value of the key goes: after its last value line; none when the key is absent.
std::optional<size_t> FindEndOfKey(const SettingsLines& lines, std::string_view keyPath) {
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].kind != SettingsLine::Kind::Key || !SameName(lines[i].keyPath, keyPath)) {
            continue;
        }
        size_t end = i + 1;
        for (size_t j = i + 1; j < lines.size() && lines[j].kind != SettingsLine::Kind::Key; ++j) {
            if (lines[j].kind == SettingsLine::Kind::Value) {
                // Blank lines and remarks after the last value stay below the new one: with the
                // key at 0, a value at 1, a blank at 2 and the next key at 3, the result is 2.
                end = j + 1;
            }
        }
        return end;
    }
    return std::nullopt;
}

// Only an absolute HOME counts; otherwise the user database is asked. pw_dir may point into
// buffer, so returning a string copies it in time. Empty when neither source gives a folder.
std::string HomeFolder() {
    const char* home = getenv("HOME");
    if (home != nullptr && home[0] == '/') {
        return home;
    }
    passwd entry{};
    passwd* found = nullptr;
    std::vector<char> buffer(16384);
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
        found->pw_dir != nullptr) {
        return found->pw_dir;
    }
    return {};
}

std::unique_ptr<SettingsStore>& InstalledStore() {
    static std::unique_ptr<SettingsStore> store;
    return store;
}

} // namespace

struct SettingsStore::Lines {
    SettingsLines lines;
    FileRefusal refusal = FileRefusal::None;
};

SettingsStore::SettingsStore(std::string filePath) : filePath_(std::move(filePath)) {}

SettingsStore::~SettingsStore() = default;

// The caller must hold mutex_, since this fills lines_ on first use and takes no lock itself. The
// file is read once per store, so later edits by others are not seen. A missing file gives an
// empty list without a refusal, which lets the first Write create it; another refusal is kept and
// makes Write and Remove fail, so a file that could not be read is not replaced.
SettingsStore::Lines& SettingsStore::Loaded() const {
    if (!lines_) {
        lines_ = std::make_unique<Lines>();
        std::string text;
        const FileRefusal refusal = ReadOutsideFile(filePath_, {SizeLimit, FileAccess::Read, false}, text);
        if (refusal == FileRefusal::None) {
            lines_->lines = ParseLines(text);
        } else if (refusal != FileRefusal::Missing) {
            lines_->refusal = refusal;
        }
    }
    return *lines_;
}

FileRefusal SettingsStore::Refusal() const {
    std::lock_guard lock(mutex_);
    return Loaded().refusal;
}

std::optional<std::string> SettingsStore::Read(std::string_view keyPath, std::string_view valueName) const {
    std::lock_guard lock(mutex_);
    const SettingsLines& lines = Loaded().lines;
    const size_t index = FindValue(lines, keyPath, valueName);
    if (index == lines.size()) {
        return std::nullopt;
    }
    return lines[index].value;
}

// An empty name is refused because its line would begin with '=' and be read back as Other. A
// matching value is changed in place and keeps the spelling of its name in the file; a missing key
// is added at the end together with the value.
bool SettingsStore::Write(std::string_view keyPath, std::string_view valueName, std::string_view value) {
    std::lock_guard lock(mutex_);
    if (valueName.empty() || Loaded().refusal != FileRefusal::None) {
        return false;
    }
    SettingsLines lines = Loaded().lines;
    const size_t index = FindValue(lines, keyPath, valueName);
    if (index < lines.size()) {
        lines[index].value = value;
    } else {
        SettingsLine valueLine;
        valueLine.kind = SettingsLine::Kind::Value;
        valueLine.name = valueName;
        valueLine.value = value;
        if (const std::optional<size_t> end = FindEndOfKey(lines, keyPath)) {
            lines.insert(lines.begin() + static_cast<ptrdiff_t>(*end), valueLine);
        } else {
            SettingsLine keyLine;
            keyLine.kind = SettingsLine::Kind::Key;
            keyLine.keyPath = keyPath;
            lines.push_back(keyLine);
            lines.push_back(valueLine);
        }
    }
    if (!SaveLines(filePath_, lines)) {
        return false;
    }
    Loaded().lines = std::move(lines);
    return true;
}

// The key line stays, so KeyExists still finds a key whose last value was removed. False also
// means that there was no such value.
bool SettingsStore::Remove(std::string_view keyPath, std::string_view valueName) {
    std::lock_guard lock(mutex_);
    if (Loaded().refusal != FileRefusal::None) {
        return false;
    }
    SettingsLines lines = Loaded().lines;
    const size_t index = FindValue(lines, keyPath, valueName);
    if (index == lines.size()) {
        return false;
    }
    lines.erase(lines.begin() + static_cast<ptrdiff_t>(index));
    if (!SaveLines(filePath_, lines)) {
        return false;
    }
    Loaded().lines = std::move(lines);
    return true;
}

bool SettingsStore::KeyExists(std::string_view keyPath) const {
    std::lock_guard lock(mutex_);
    for (const SettingsLine& line : Loaded().lines) {
        if (line.kind != SettingsLine::Kind::Key) {
            continue;
        }
        // A key exists when it was written itself or when a key below it was.
        const std::string_view path = line.keyPath;
        // The separator test keeps longer names apart: for Soft\App, eight characters long,
        // Soft\App\Recent has a separator at index 8 and matches, while Soft\Apple has an 'l'
        // there and does not.
        if (SameName(path, keyPath) ||
            (path.size() > keyPath.size() && IsPathSeparator(path[keyPath.size()]) &&
             SameName(path.substr(0, keyPath.size()), keyPath))) {
            return true;
        }
    }
    return false;
}

SettingsStore& TheSettingsStore() {
    auto& store = InstalledStore();
    if (!store) {
        store = std::make_unique<SettingsStore>(DefaultSettingsFilePath());
    }
    return *store;
}

// Destroys the store in use, so references from TheSettingsStore must not be kept across this
// call. mutex_ belongs to one store and does not guard the swap.
void InstallSettingsStore(std::string filePath) {
    InstalledStore() = std::make_unique<SettingsStore>(std::move(filePath));
}

std::string DefaultSettingsFilePath() {
    const char* configFolder = getenv("XDG_CONFIG_HOME");
    std::string folder;
    if (configFolder != nullptr && configFolder[0] == '/') {
        folder = configFolder;
    } else {
        folder = HomeFolder() + "/.config";
    }
    return folder + "/qx/settings";
}

} // namespace platform
