/*
 * Hands LC_ALL, LC_MESSAGES and LANG to LanguageCodeFromEnvironment, with null for unset ones.
 */
#include "platform/locale.h"

#include <cstdlib>

namespace platform {

std::string UserLanguageCode() {
    return LanguageCodeFromEnvironment(std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"),
                                       std::getenv("LANG"));
}

} // namespace platform
