/*
 * Turns a POSIX-style locale name into a three-letter language code by a table search. The
 * environment variant picks which variable counts and passes its value on to the name parser.
 * Whatever matches no row gives "default".
 */
#include "platform/locale.h"

#include <array>
#include <cctype>

namespace platform {

namespace {

struct LocaleCode {
    // Lower case here and upper case in the territory, as the parser produces them; a row in
    // another case would never match.
    std::string_view language;
    // Empty: any territory.
    std::string_view territory;
    std::string_view code;
};

// Territory-specific rows come before the language's general row.
constexpr std::array<LocaleCode, 27> LocaleCodes = {{
    {"en", "GB", "eng"}, {"en", "", "enu"}, {"de", "", "deu"},   {"fr", "CA", "frc"}, {"fr", "", "fra"},
    {"es", "", "esp"},   {"it", "", "ita"}, {"ja", "", "jpn"},   {"ko", "", "kor"},   {"zh", "TW", "cht"},
    {"zh", "HK", "cht"}, {"zh", "", "chs"}, {"pt", "BR", "ptb"}, {"pt", "", "ptg"},   {"ru", "", "rus"},
    {"nl", "", "nld"},   {"pl", "", "plk"}, {"sv", "", "sve"},   {"da", "", "dan"},   {"fi", "", "fin"},
    {"nb", "", "nor"},   {"no", "", "nor"}, {"cs", "", "csy"},   {"hu", "", "hun"},   {"tr", "", "trk"},
    {"el", "", "ell"},   {"uk", "", "ukr"},
}};

std::string Lower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) {
        // The cast matters: std::tolower is undefined for negative values, which a plain char may
        // hold.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return lower;
}

std::string Upper(std::string_view text) {
    std::string upper(text);
    for (char& c : upper) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return upper;
}

bool IsSet(const char* value) {
    return value != nullptr && value[0] != 0;
}

} // namespace

std::string LanguageCodeFromLocale(std::string_view locale) {
    // language[_territory][.codeset][@modifier]
    const size_t end = locale.find_first_of(".@");
    const std::string_view name = locale.substr(0, end);
    // Both separators are taken, so "pt_BR.UTF-8" gives pt and BR, hence "ptb", and "en-gb" gives
    // "eng".
    const size_t separator = name.find_first_of("_-");
    const std::string language = Lower(name.substr(0, separator));
    const std::string territory =
        separator == std::string_view::npos ? std::string() : Upper(name.substr(separator + 1));
    for (const LocaleCode& row : LocaleCodes) {
        // The first match wins, so a general row placed earlier would hide the territory rows.
        if (row.language == language && (row.territory.empty() || row.territory == territory)) {
            return std::string(row.code);
        }
    }
    return "default";
}

std::string LanguageCodeFromEnvironment(const char* lcAll, const char* lcMessages, const char* lang) {
    // The first variable that is set and not empty decides, even if it names no known language:
    // lcAll "C" with lang "de_DE" gives "default".
    for (const char* value : {lcAll, lcMessages, lang}) {
        if (IsSet(value)) {
            return LanguageCodeFromLocale(value);
        }
    }
    return "default";
}

} // namespace platform
