#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace testkit {

// "bodyconv.def": "body anim2 anim3 anim4" per line, -1 where a file pair lacks the body.
struct BodyConversion {
    int32_t body, anim2, anim3, anim4;
};
std::string BodyConvText(const std::vector<BodyConversion>& rows);

} // namespace testkit
