#pragma once

#include <cstdint>

class Mobile;

namespace testkit {

// A mobile of body 400 at (100, 100), made through the world model's own update path; null when the
// model refused it.
Mobile* AddTestMobile(uint32_t serial);

} // namespace testkit
