/*
 * Loads the eight cipher constants from the settings store, number by number, over their built-in
 * defaults. LoadCipherConstants replaces the shared object as a whole, so sessions started
 * afterwards use the new values.
 */
#include "net/cipher_constants.h"

#include "core/hook_tables.h"
#include "platform/settings_store.h"

#include <cerrno>
#include <cstdlib>
#include <optional>
#include <string>

namespace {

// Parses one setting into value and leaves value untouched on a missing, empty or malformed text.
template <class T> void ReadConstant(const platform::SettingsStore& store, const char* name, T& value) {
    const std::optional<std::string> text = store.Read(CipherSettingsKey, name);
    if (!text || text->empty()) {
        return;
    }
    errno = 0;
    char* end = nullptr;
    // Base 0 lets the prefix choose: "0x10" gives 16 and "10" gives 10.
    const unsigned long long parsed = std::strtoull(text->c_str(), &end, 0);
    // Too large for T counts as malformed: 65536 is refused for a 16-bit constant, not cut to 0.
    if (errno != 0 || *end != '\0' || text->front() == '-' ||
        parsed > static_cast<unsigned long long>(T(~T(0)))) {
        return;
    }
    value = static_cast<T>(parsed);
}

} // namespace

CipherConstants ReadCipherConstants(const platform::SettingsStore& store) {
    CipherConstants constants;
    ReadConstant(store, "CipherK1", constants.k1);
    ReadConstant(store, "CipherK2", constants.k2);
    ReadConstant(store, "CipherK3", constants.k3);
    ReadConstant(store, "CipherK4", constants.k4);
    ReadConstant(store, "CipherK5", constants.k5);
    ReadConstant(store, "CipherK6", constants.k6);
    ReadConstant(store, "CipherK7", constants.k7);
    ReadConstant(store, "CipherK8", constants.k8);
    return constants;
}

CipherConstants& TheCipherConstants() {
    return ContextObject<CipherConstants>();
}

void LoadCipherConstants() {
    TheCipherConstants() = ReadCipherConstants(platform::TheSettingsStore());
}
