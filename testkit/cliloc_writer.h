#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace testkit {

// A "cliloc.<code>" file: i32 and i16 header, then {i32 id, u8 flag, u16 length, UTF-8 text}.
std::vector<uint8_t> EncodeCliloc(const std::map<int32_t, std::string>& strings);

} // namespace testkit
