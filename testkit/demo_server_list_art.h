#pragma once

#include "testkit/index_writer.h"

#include <cstdint>
#include <map>
#include <string>

namespace testkit {

// The server list's three sort buttons (by time zone, by load, by ping) in their up, down and
// hover looks, each with its caption painted on its face.
void AddDemoServerListArt(IndexWriter& gumps);
// The server list's column headings and the caption before its sort buttons.
void AddDemoServerListStrings(std::map<int32_t, std::string>& strings);

} // namespace testkit
