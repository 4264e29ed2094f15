#pragma once

#include <string>
#include <string_view>

namespace platform {

// The user's interface language as a three-letter code of the language list ("deu", "fra",
// "enu"...), from the first of LC_ALL, LC_MESSAGES and LANG that is set and not empty; "default"
// when none is, or when it names "C", "POSIX" or a language the program has no code for.
std::string UserLanguageCode();

// The same choice from given values (null or empty counts as not set).
std::string LanguageCodeFromEnvironment(const char* lcAll, const char* lcMessages, const char* lang);
// A locale name such as "de_DE.UTF-8" or "zh_TW" as a three-letter code, or "default".
std::string LanguageCodeFromLocale(std::string_view locale);

} // namespace platform
