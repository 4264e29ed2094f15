/*
 * Keeps the demo server's accounts in a text file, one account per line, with passwords stored as
 * salted hashes. Reading goes from FileLines through ParseAccountLine; writing reads the old
 * lines, swaps in the one from AccountLine and writes the whole file again. ParseAccountLine and
 * AccountLine must therefore agree on the format, as must HashPassword and PasswordMatches.
 * WriteDemoAccount joins both paths: it looks up the present characters, makes a new password and
 * stores its hash.
 */
#include "testkit/demo_accounts.h"

#include "core/atomic_file.h"
#include "testkit/hex_text.h"

#include <nettle/pbkdf2.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <sstream>

namespace testkit {

namespace {

constexpr char HashScheme[] = "pbkdf2-sha256";
constexpr size_t SaltBytes = 16;
constexpr size_t HashBytes = 32;
constexpr size_t PasswordLength = 12;
constexpr char DemoCharacter[] = "Wanderer";
constexpr char FileHeader[] =
    "# Accounts of the demo server, one per line: the name, the password as a salted hash, then the\n"
    "# characters separated by commas. \"qx-testserver --hash-password\" prints the hash of a password\n"
    "# read from its standard input.\n";

// Empty text succeeds with no bytes, so a caller that needs some must check for that; after a
// failure the output may be partly filled.
bool FromHex(std::string_view text, std::vector<uint8_t>& bytes) {
    if (text.size() % 2 != 0) {
        return false;
    }
    bytes.clear();
    for (size_t i = 0; i < text.size(); i += 2) {
        unsigned value = 0;
        if (std::sscanf(std::string(text.substr(i, 2)).c_str(), "%2x", &value) != 1) {
            return false;
        }
        bytes.push_back(static_cast<uint8_t>(value));
    }
    return true;
}

std::vector<uint8_t> Derive(std::string_view password, const std::vector<uint8_t>& salt, unsigned iterations,
                            size_t length) {
    std::vector<uint8_t> derived(length);
    pbkdf2_hmac_sha256(password.size(), reinterpret_cast<const uint8_t*>(password.data()), iterations,
                       salt.size(), salt.data(), derived.size(), derived.data());
    return derived;
}

// The parts are views into the text and must not outlive it. Empty parts are kept: "a,,b" gives
// three, and empty text gives one empty part.
std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    for (;;) {
        const size_t end = text.find(separator, start);
        parts.push_back(text.substr(start, end == std::string_view::npos ? end : end - start));
        if (end == std::string_view::npos) {
            return parts;
        }
        start = end + 1;
    }
}

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    // A carriage return goes too, since FileLines cuts at the line feed alone and leaves it at the
    // end of a CR LF line.
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) {
        text.remove_suffix(1);
    }
    return text;
}

std::string RandomPassword() {
    // Leaves out l, o, 0 and 1, which are easily misread. The 32 letters give 5 bits each, 60 for
    // a password of twelve.
    static constexpr char Letters[] = "abcdefghijkmnpqrstuvwxyz23456789";
    std::random_device random;
    // The array's size counts the terminating zero, so the last letter is at size - 2, here 31.
    std::uniform_int_distribution<size_t> pick(0, sizeof Letters - 2);
    std::string password;
    for (size_t i = 0; i < PasswordLength; ++i) {
        password += Letters[pick(random)];
    }
    return password;
}

// Password hashes for a few accounts; the limit stops a device or a file without end. Links planted
// in its place are refused, and a new file is readable by its owner only.
constexpr FileKind AccountFile{Megabytes(1), true, true};

// The file's lines: none for a missing file, nothing at all for a refused one.
std::optional<std::vector<std::string>> FileLines(const std::filesystem::path& path,
                                                  platform::FileRefusal* refused = nullptr) {
    platform::FileRefusal refusal = platform::FileRefusal::None;
    const std::optional<std::string> text = ReadWholeFile(path.string(), AccountFile, &refusal);
    if (refused != nullptr) {
        *refused = refusal;
    }
    if (!text) {
        // The in_place form is a present but empty list, which lets WriteAccount create the file;
        // an absent list means refusal and stops it.
        return refusal == platform::FileRefusal::Missing
                   ? std::optional<std::vector<std::string>>(std::in_place)
                   : std::nullopt;
    }
    std::vector<std::string> lines;
    std::string_view rest = *text;
    while (!rest.empty()) {
        // A last line without a line feed ends at the end of the text, and a final line feed adds
        // no empty line.
        const size_t end = std::min(rest.find('\n'), rest.size());
        lines.emplace_back(rest.substr(0, end));
        rest.remove_prefix(std::min(end + 1, rest.size()));
    }
    return lines;
}

// A character's look after its name: its fields in this order, four hex digits each.
constexpr char LookMark = '|';
// AccountLine and ParseLook both walk this table, so its order is the file format: reordering it
// would change the meaning of looks already stored.
constexpr uint16_t DemoLook::*LookMembers[] = {
    &DemoLook::body,        &DemoLook::skinHue, &DemoLook::shirtHue,     &DemoLook::pantsHue,
    &DemoLook::hairGraphic, &DemoLook::hairHue, &DemoLook::beardGraphic, &DemoLook::beardHue};
constexpr size_t LookFields = std::size(LookMembers);

std::optional<DemoLook> ParseLook(std::string_view text) {
    const std::vector<std::string_view> fields = Split(text, '.');
    if (fields.size() != LookFields) {
        return std::nullopt;
    }
    DemoLook look;
    for (size_t field = 0; field < LookFields; ++field) {
        std::vector<uint8_t> bytes;
        // Exactly four digits yield two bytes, high byte first, so both reads below are in range:
        // "0190" becomes 0x0190, or 400.
        if (fields[field].size() != 4 || !FromHex(fields[field], bytes)) {
            return std::nullopt;
        }
        look.*LookMembers[field] = static_cast<uint16_t>(bytes[0] << 8 | bytes[1]);
    }
    return look;
}

} // namespace

// The result is scheme:iterations:salt:hash, which carries all that PasswordMatches needs to
// repeat the derivation. A new salt each time makes two hashes of the same password differ.
std::string HashPassword(std::string_view password, unsigned long iterations) {
    std::random_device random;
    std::vector<uint8_t> salt(SaltBytes);
    for (uint8_t& byte : salt) {
        byte = static_cast<uint8_t>(random());
    }
    const std::vector<uint8_t> derived = Derive(password, salt, static_cast<unsigned>(iterations), HashBytes);
    return std::string(HashScheme) + ":" + std::to_string(iterations) + ":" + Hex(salt.data(), salt.size()) +
           ":" + Hex(derived.data(), derived.size());
}

bool PasswordMatches(std::string_view password, std::string_view hash) {
    const std::vector<std::string_view> parts = Split(hash, ':');
    if (parts.size() != 4 || parts[0] != HashScheme) {
        return false;
    }
    // Text that is not a number gives 0, which the next check refuses.
    const unsigned long iterations = std::strtoul(std::string(parts[1]).c_str(), nullptr, 10);
    std::vector<uint8_t> salt, expected;
    // The upper limit bounds the work one line of the file can cause. An empty expected hash must
    // be refused, because the comparison below would then look at no bytes and accept any
    // password.
    if (iterations == 0 || iterations > MaxHashIterations || !FromHex(parts[2], salt) ||
        !FromHex(parts[3], expected) || expected.empty()) {
        return false;
    }
    const std::vector<uint8_t> derived =
        Derive(password, salt, static_cast<unsigned>(iterations), expected.size());
    // Differences from all the bytes are gathered instead of stopping at the first, so the time
    // taken does not depend on where the hashes part.
    uint8_t difference = 0;
    for (size_t i = 0; i < expected.size(); ++i) {
        difference |= static_cast<uint8_t>(derived[i] ^ expected[i]);
    }
    return difference == 0;
}

// The characters follow the hash, separated by commas; one with a look is written as its name, the
// mark, then eight fields joined by dots. A character without an entry in looks gets its name
// alone.
std::string AccountLine(const DemoAccount& account) {
    std::string line = account.name + " " + account.passwordHash + " ";
    for (size_t i = 0; i < account.characters.size(); ++i) {
        line += (i > 0 ? "," : "") + account.characters[i];
        if (const auto look = account.looks.find(account.characters[i]); look != account.looks.end()) {
            for (size_t field = 0; field < LookFields; ++field) {
                // Holds the mark, four digits and the terminating zero; a 16-bit field never needs
                // more digits.
                char hex[8];
                std::snprintf(hex, sizeof hex, "%c%04X", field == 0 ? LookMark : '.',
                              static_cast<unsigned>(look->second.*LookMembers[field]));
                line += hex;
            }
        }
    }
    return line;
}

// Blank lines, comments and lines without a hash give no account. The name ends at the first
// space, so it cannot contain one itself.
std::optional<DemoAccount> ParseAccountLine(std::string_view line) {
    line = Trimmed(line);
    if (line.empty() || line.front() == '#') {
        return std::nullopt;
    }
    const size_t nameEnd = line.find(' ');
    if (nameEnd == std::string_view::npos) {
        return std::nullopt;
    }
    DemoAccount account;
    account.name = std::string(line.substr(0, nameEnd));
    std::string_view rest = Trimmed(line.substr(nameEnd + 1));
    const size_t hashEnd = rest.find(' ');
    // Without a further space the hash runs to the end of the line, and the account simply has no
    // characters.
    account.passwordHash = std::string(rest.substr(0, hashEnd));
    if (account.passwordHash.empty()) {
        return std::nullopt;
    }
    if (hashEnd != std::string_view::npos) {
        for (std::string_view character : Split(Trimmed(rest.substr(hashEnd + 1)), ',')) {
            character = Trimmed(character);
            const size_t mark = character.find(LookMark);
            const std::string name(Trimmed(character.substr(0, mark)));
            // Doubled or trailing commas leave empty names, which are dropped.
            if (name.empty()) {
                continue;
            }
            account.characters.push_back(name);
            // A look that cannot be read leaves the character looking like the demo's player.
            if (mark != std::string_view::npos) {
                if (const std::optional<DemoLook> look = ParseLook(character.substr(mark + 1))) {
                    account.looks[name] = *look;
                }
            }
        }
    }
    return account;
}

// A missing and a refused file both give an empty list; the refusal, if asked for, tells them
// apart.
std::vector<DemoAccount> ReadAccountFile(const std::filesystem::path& path, platform::FileRefusal* refusal) {
    std::vector<DemoAccount> accounts;
    for (const std::string& line : FileLines(path, refusal).value_or(std::vector<std::string>{})) {
        if (std::optional<DemoAccount> account = ParseAccountLine(line)) {
            accounts.push_back(std::move(*account));
        }
    }
    return accounts;
}

bool WriteAccount(const std::filesystem::path& installFolder, const DemoAccount& account) {
    const std::filesystem::path path = installFolder / AccountFileName;
    const std::optional<std::vector<std::string>> read = FileLines(path);
    // Whatever stands there instead of the file is left as it is.
    if (!read) {
        return false;
    }
    const std::vector<std::string>& lines = *read;
    std::ostringstream contents;
    // The explanation goes in only when the file is missing or empty, so later writes do not
    // repeat it.
    if (lines.empty()) {
        contents << FileHeader;
    }
    bool written = false;
    for (const std::string& line : lines) {
        const std::optional<DemoAccount> existing = ParseAccountLine(line);
        // The new line takes the place of the first one with this name, and later duplicates are
        // dropped. Other lines, comments included, are copied as they stand.
        if (existing && existing->name == account.name) {
            if (!written) {
                contents << AccountLine(account) << "\n";
                written = true;
            }
            continue;
        }
        contents << line << "\n";
    }
    if (!written) {
        contents << AccountLine(account) << "\n";
    }
    return WriteFileAtomically(path.string(), contents.str(), AccountFile);
}

// Each call replaces the password. The clear text is only returned to the caller, while the file
// receives its hash, so a lost password cannot be read back. Nothing is returned when the account
// could not be written.
std::optional<std::string> WriteDemoAccount(const std::filesystem::path& installFolder) {
    DemoAccount account{DemoAccountName, {}, {DemoCharacter}, {}};
    for (const DemoAccount& existing : ReadAccountFile(installFolder / AccountFileName)) {
        // Characters already listed are kept; the default one serves a new account or one that has
        // none.
        if (existing.name == account.name && !existing.characters.empty()) {
            account.characters = existing.characters;
        }
    }
    const std::string password = RandomPassword();
    account.passwordHash = HashPassword(password);
    if (!WriteAccount(installFolder, account)) {
        return std::nullopt;
    }
    return password;
}

} // namespace testkit
