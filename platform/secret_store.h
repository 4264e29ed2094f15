#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Where remembered passwords live instead of a file. Each secret is named by a short key such as
// "AcctPassword". A store that is not available remembers nothing: Store fails and Lookup finds nothing.
class SecretStore {
  public:
    virtual ~SecretStore() = default;

    virtual bool Store(std::string_view key, std::string_view secret) = 0;
    virtual std::optional<std::string> Lookup(std::string_view key) = 0;
    // True when the key holds nothing afterwards.
    virtual bool Remove(std::string_view key) = 0;
};

// The desktop's secret service (through libsecret). It is reached only when a secret is first stored,
// looked up or removed, and only once: when no service answers then, nothing is remembered for the
// rest of the run, so a desktop without one costs a single try rather than a wait at every call.
std::unique_ptr<SecretStore> MakeDesktopSecretStore();
// The same with the way of reaching the service given; it answers whether the service is there.
std::unique_ptr<SecretStore> MakeDesktopSecretStore(std::function<bool()> connect);
// Kept in memory only, for tests.
std::unique_ptr<SecretStore> MakeMemorySecretStore();

// The process's store: the desktop one unless another was installed.
SecretStore& TheSecretStore();
void InstallSecretStore(std::unique_ptr<SecretStore> store);

} // namespace platform
