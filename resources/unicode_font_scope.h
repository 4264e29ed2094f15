#pragma once

#include <cstdint>

// Selects a Unicode font (and, when given, its space width and soft edge) for the length of a
// scope, and puts back what was selected before when the scope ends.
class UnicodeFontScope {
  public:
    explicit UnicodeFontScope(int32_t font);
    UnicodeFontScope(int32_t font, int32_t spaceWidth, bool softEdge);
    ~UnicodeFontScope();
    UnicodeFontScope(const UnicodeFontScope&) = delete;
    UnicodeFontScope& operator=(const UnicodeFontScope&) = delete;

  private:
    int32_t font_;
    // Whether the space width and soft edge were set too, and so are put back.
    bool styled_ = false;
    int32_t spaceWidth_ = 0;
    bool softEdge_ = false;
};
