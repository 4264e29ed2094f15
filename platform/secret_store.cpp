/*
 * Keeps the process's secret store in one slot, filled by an install or else at first use, and
 * supplies the in-memory store.
 */
#include "platform/secret_store.h"

#include <map>

namespace platform {

namespace {

class MemorySecretStore final : public SecretStore {
  public:
    bool Store(std::string_view key, std::string_view secret) override {
        secrets_[std::string(key)] = std::string(secret);
        return true;
    }

    std::optional<std::string> Lookup(std::string_view key) override {
        const auto found = secrets_.find(std::string(key));
        if (found == secrets_.end()) {
            return std::nullopt;
        }
        return found->second;
    }

    // A missing key also gives true, since it holds nothing afterwards either way.
    bool Remove(std::string_view key) override {
        secrets_.erase(std::string(key));
        return true;
    }

  private:
    std::map<std::string, std::string> secrets_;
};

std::unique_ptr<SecretStore>& InstalledStore() {
    static std::unique_ptr<SecretStore> store;
    return store;
}

} // namespace

std::unique_ptr<SecretStore> MakeMemorySecretStore() {
    return std::make_unique<MemorySecretStore>();
}

SecretStore& TheSecretStore() {
    auto& store = InstalledStore();
    if (!store) {
        store = MakeDesktopSecretStore();
    }
    return *store;
}

// The previous store is destroyed here, so references got from TheSecretStore must not outlive
// this call. Installing null makes the next TheSecretStore create the desktop store.
void InstallSecretStore(std::unique_ptr<SecretStore> store) {
    InstalledStore() = std::move(store);
}

} // namespace platform
