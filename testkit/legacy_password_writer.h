#pragma once

#include <string>
#include <string_view>

namespace testkit {

// A password as older preference files held it, shifted byte by byte within printable ASCII, for
// fixtures that check it is read once and moved to the secret store.
std::string ScrambleLegacyPassword(std::string_view text);

} // namespace testkit
