#include "testkit/written_once.h"

#include "testkit/temp_install.h"

#include <map>
#include <memory>
#include <mutex>

namespace testkit {

void CopyWrittenOnce(const std::string& name, const std::filesystem::path& folder,
                     const std::function<void(const std::filesystem::path&)>& write) {
    static std::mutex guard;
    static std::map<std::string, std::unique_ptr<TempInstall>> written;
    const std::lock_guard lock(guard);
    std::unique_ptr<TempInstall>& original = written[name];
    if (original == nullptr) {
        auto fresh = std::make_unique<TempInstall>();
        write(fresh->Path());
        original = std::move(fresh);
    }
    std::filesystem::create_directories(folder);
    std::filesystem::copy(original->Path(), folder,
                          std::filesystem::copy_options::recursive |
                              std::filesystem::copy_options::overwrite_existing);
}

} // namespace testkit
