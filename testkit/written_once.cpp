#include "testkit/written_once.h"

#include "testkit/temp_install.h"

#include <cstring>
#include <fstream>
#include <mutex>
#include <system_error>
#include <vector>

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

// Copies a file with its runs of zeros left as holes, as the writers leave them: a plain copy fills
// them, and the demo facet's map alone would then take 75 MB on disk instead of a few.
void CopyKeepingHoles(const fs::path& from, const fs::path& to) {
    constexpr std::streamsize ChunkSize = 64 * 1024;
    static const std::vector<char> zeros(ChunkSize, 0);
    std::vector<char> chunk(ChunkSize);
    std::ifstream source(from, std::ios::binary);
    std::ofstream target(to, std::ios::binary | std::ios::trunc);
    while (source && target) {
        source.read(chunk.data(), ChunkSize);
        const std::streamsize got = source.gcount();
        if (got == 0) {
            break;
        }
        if (std::memcmp(chunk.data(), zeros.data(), static_cast<size_t>(got)) == 0) {
            target.seekp(got, std::ios::cur);
        } else {
            target.write(chunk.data(), got);
        }
    }
    const bool copied = source.eof() && target.good();
    target.close();
    if (!copied || target.fail()) {
        throw fs::filesystem_error("cannot copy", from, to, std::make_error_code(std::errc::io_error));
    }
    fs::resize_file(to, fs::file_size(from));
}

void CopyFiles(const fs::path& from, const fs::path& to) {
    fs::create_directories(to);
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(from)) {
        const fs::path copy = to / fs::relative(entry.path(), from);
        if (entry.is_directory()) {
            fs::create_directories(copy);
        } else {
            CopyKeepingHoles(entry.path(), copy);
        }
    }
}

void CopyFiles(const fs::path& from, const fs::path& to, std::error_code& error) {
    try {
        CopyFiles(from, to);
    } catch (const fs::filesystem_error& failure) {
        error = failure.code();
    }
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
        CopyFiles(fresh.Path(), staged, error);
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
