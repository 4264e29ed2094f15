#include "platform/secret_store.h"

#include <libsecret/secret.h>
#include <sys/stat.h>

#include <cstdlib>
#include <string>

namespace platform {

namespace {

// Our secrets carry the program's own schema so they never mix with other programs' entries.
const SecretSchema* ProgramSchema() {
    static const SecretSchema schema = [] {
        SecretSchema made{};
        made.name = "org.qx.Client.Password";
        made.flags = SECRET_SCHEMA_NONE;
        made.attributes[0] = {"key", SECRET_SCHEMA_ATTRIBUTE_STRING};
        return made;
    }();
    return &schema;
}

// Without a session bus address the library would try to launch a bus of its own, which is slow
// and leaves a stray daemon behind; no bus means no store.
bool SessionBusKnown() {
    if (const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
        address != nullptr && address[0] != 0) {
        return true;
    }
    const char* runtimeFolder = std::getenv("XDG_RUNTIME_DIR");
    if (runtimeFolder == nullptr || runtimeFolder[0] != '/') {
        return false;
    }
    const std::string socketPath = std::string(runtimeFolder) + "/bus";
    struct stat info {};
    return stat(socketPath.c_str(), &info) == 0 && S_ISSOCK(info.st_mode);
}

bool ConnectToSecretService() {
    if (!SessionBusKnown()) {
        return false;
    }
    GError* error = nullptr;
    // The library keeps the service it found for the calls that follow.
    SecretService* service = secret_service_get_sync(SECRET_SERVICE_NONE, nullptr, &error);
    if (error != nullptr) {
        g_error_free(error);
    }
    if (service == nullptr) {
        return false;
    }
    g_object_unref(service);
    return true;
}

class DesktopSecretStore final : public SecretStore {
  public:
    explicit DesktopSecretStore(std::function<bool()> connect) : connect_(std::move(connect)) {}

    bool Store(std::string_view key, std::string_view secret) override {
        if (!Reachable()) {
            return false;
        }
        const std::string keyText(key);
        const std::string secretText(secret);
        const std::string label = "QX " + keyText;
        GError* error = nullptr;
        const gboolean stored =
            secret_password_store_sync(ProgramSchema(), SECRET_COLLECTION_DEFAULT, label.c_str(),
                                       secretText.c_str(), nullptr, &error, "key", keyText.c_str(), nullptr);
        return Finish(error) && stored;
    }

    std::optional<std::string> Lookup(std::string_view key) override {
        if (!Reachable()) {
            return std::nullopt;
        }
        const std::string keyText(key);
        GError* error = nullptr;
        gchar* secret =
            secret_password_lookup_sync(ProgramSchema(), nullptr, &error, "key", keyText.c_str(), nullptr);
        if (!Finish(error) || secret == nullptr) {
            return std::nullopt;
        }
        std::string result(secret);
        secret_password_free(secret);
        return result;
    }

    bool Remove(std::string_view key) override {
        if (!Reachable()) {
            // Nothing can be held where nothing is stored.
            return true;
        }
        const std::string keyText(key);
        GError* error = nullptr;
        secret_password_clear_sync(ProgramSchema(), nullptr, &error, "key", keyText.c_str(), nullptr);
        return Finish(error);
    }

  private:
    bool Reachable() {
        if (!reachable_) {
            reachable_ = connect_ && connect_();
        }
        return *reachable_;
    }

    // No running secret service is an ordinary state: the password is then simply not remembered.
    static bool Finish(GError* error) {
        if (error == nullptr) {
            return true;
        }
        g_error_free(error);
        return false;
    }

    std::function<bool()> connect_;
    std::optional<bool> reachable_;
};

} // namespace

std::unique_ptr<SecretStore> MakeDesktopSecretStore() {
    return MakeDesktopSecretStore(ConnectToSecretService);
}

std::unique_ptr<SecretStore> MakeDesktopSecretStore(std::function<bool()> connect) {
    return std::make_unique<DesktopSecretStore>(std::move(connect));
}

} // namespace platform
