#pragma once

#include "platform/outside_file.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The accounts of the demo server, kept in "accounts.cfg" of the demo installation: one line per
// account with its name, its password as a salted hash and its characters. Lines starting with "#"
// are comments and are kept when the file is rewritten.
namespace testkit {

inline constexpr char AccountFileName[] = "accounts.cfg";
inline constexpr char DemoAccountName[] = "demo";

// How a character looks, as chosen when it was made: its body, the hues of its skin and clothes, its
// hair and beard (graphic 0 for none) and their hues.
struct DemoLook {
    uint16_t body = 0x190;
    uint16_t skinHue = 0x83EA;
    uint16_t shirtHue = 0x0021;
    uint16_t pantsHue = 0;
    uint16_t hairGraphic = 0;
    uint16_t hairHue = 0;
    uint16_t beardGraphic = 0;
    uint16_t beardHue = 0;
    bool operator==(const DemoLook&) const = default;
};

struct DemoAccount {
    std::string name;
    // "pbkdf2-sha256:<iterations>:<salt hex>:<hash hex>".
    std::string passwordHash;
    std::vector<std::string> characters;
    // The looks of the characters made on the demo server; the others look like the demo's player.
    std::map<std::string, DemoLook> looks;
};

// The most rounds a hash may ask for: each login pays them on the demo server's one thread, and
// its own hashes ask 20,000.
inline constexpr unsigned long MaxHashIterations = 200'000;

// A fresh salted hash of the password, of the demo server's own rounds unless told others.
std::string HashPassword(std::string_view password, unsigned long iterations = 20'000);
// Whether the password matches the hash, compared in constant time; false for a malformed hash or
// one of more than MaxHashIterations rounds.
bool PasswordMatches(std::string_view password, std::string_view hash);

// The line of an account: "<name> <hash> <character>,<character>...", a character with a look of its
// own written "<name>|<body>.<skin>.<shirt>.<pants>.<hair>.<hair hue>.<beard>.<beard hue>" in hex.
std::string AccountLine(const DemoAccount& account);
// One line's account, or nothing for a comment, a blank or a malformed line.
std::optional<DemoAccount> ParseAccountLine(std::string_view line);
// The accounts of the file; refusal, when given, tells why a file was not read (None when it was).
std::vector<DemoAccount> ReadAccountFile(const std::filesystem::path& path,
                                         platform::FileRefusal* refusal = nullptr);

// Gives the demo account a new random password in the installation's account file, keeping every
// other line; the file is created when missing. Returns the password, or nothing when the file
// cannot be written.
std::optional<std::string> WriteDemoAccount(const std::filesystem::path& installFolder);
// Adds or replaces one account in the installation's account file, keeping every other line.
bool WriteAccount(const std::filesystem::path& installFolder, const DemoAccount& account);

} // namespace testkit
