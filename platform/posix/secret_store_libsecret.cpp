#include "platform/secret_store.h"

#include <libsecret/secret.h>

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

class DesktopSecretStore final : public SecretStore {
  public:
    bool Store(std::string_view key, std::string_view secret) override {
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
        const std::string keyText(key);
        GError* error = nullptr;
        secret_password_clear_sync(ProgramSchema(), nullptr, &error, "key", keyText.c_str(), nullptr);
        return Finish(error);
    }

  private:
    // No running secret service is an ordinary state: the password is then simply not remembered.
    static bool Finish(GError* error) {
        if (error == nullptr) {
            return true;
        }
        g_error_free(error);
        return false;
    }
};

} // namespace

std::unique_ptr<SecretStore> MakeDesktopSecretStore() {
    return std::make_unique<DesktopSecretStore>();
}

} // namespace platform
