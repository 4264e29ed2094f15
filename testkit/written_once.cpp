#include "testkit/written_once.h"

#include "testkit/temp_install.h"

#include <mutex>
#include <system_error>

namespace testkit {

namespace {

namespace fs = std::filesystem;

struct Kept {
    fs::path folder;    // this build's copy
    std::string prefix; // "<program>-<name>-": every build's copy of `name` starts so
};

// Where this build of the program keeps `name`; an empty folder when the program can't be found.
Kept KeptFolder(const std::string& name) {
    std::error_code error;
    const fs::path program = fs::read_symlink("/proc/self/exe", error);
    if (error) {
        return {};
    }
    const auto size = fs::file_size(program, error);
    const auto time = fs::last_write_time(program, error);
    if (error) {
        return {};
    }
    Kept kept;
    kept.prefix = program.filename().string() + "-" + name + "-";
    kept.folder =
        program.parent_path() / "written-once" /
        (kept.prefix + std::to_string(size) + "-" + std::to_string(time.time_since_epoch().count()));
    return kept;
}

void RemoveEarlierBuilds(const Kept& kept) {
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(kept.folder.parent_path(), error)) {
        const std::string other = entry.path().filename().string();
        if (entry.path() != kept.folder && other.starts_with(kept.prefix) &&
            other.find(".new-") == std::string::npos) {
            fs::remove_all(entry.path(), error);
        }
    }
}

void CopyFiles(const fs::path& from, const fs::path& to) {
    fs::create_directories(to);
    fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
}

} // namespace

void CopyWrittenOnce(const std::string& name, const fs::path& folder,
                     const std::function<void(const fs::path&)>& write) {
    static std::mutex guard;
    const std::lock_guard lock(guard);
    const Kept kept = KeptFolder(name);
    std::error_code error;
    if (!kept.folder.empty() && fs::is_directory(kept.folder, error)) {
        CopyFiles(kept.folder, folder);
        return;
    }
    // Written into a folder of its own first and moved into place whole, so that a test program
    // running beside this one never copies half of it.
    TempInstall fresh;
    write(fresh.Path());
    if (!kept.folder.empty()) {
        fs::create_directories(kept.folder.parent_path(), error);
        const fs::path staged = kept.folder.parent_path() / (kept.folder.filename().string() + ".new-" +
                                                             fresh.Path().filename().string());
        fs::copy(fresh.Path(), staged, fs::copy_options::recursive, error);
        if (error) {
            fs::remove_all(staged, error);
        } else {
            fs::rename(staged, kept.folder, error);
            if (error) {
                fs::remove_all(staged, error); // a program beside this one was first
            } else {
                RemoveEarlierBuilds(kept);
            }
        }
    }
    CopyFiles(fresh.Path(), folder);
}

} // namespace testkit
