/*
 * Saves the font of the shared default state, and in the longer form its space width and soft
 * edge, then writes them back on destruction, so nested scopes must end in reverse order.
 */
#include "resources/unicode_font_scope.h"

#include "resources/unicode_font.h"

UnicodeFontScope::UnicodeFontScope(int32_t font) : font_(GetUnicodeFont()) {
    SetUnicodeFont(font);
}

UnicodeFontScope::UnicodeFontScope(int32_t font, int32_t spaceWidth, bool softEdge)
    : font_(GetUnicodeFont()), styled_(true), spaceWidth_(GetUnicodeSpaceWidth()),
      softEdge_(GetUnicodeSoftEdge()) {
    SetUnicodeFont(font);
    SetUnicodeSpaceWidth(spaceWidth);
    SetUnicodeSoftEdge(softEdge);
}

UnicodeFontScope::~UnicodeFontScope() {
    SetUnicodeFont(font_);
    if (styled_) {
        SetUnicodeSpaceWidth(spaceWidth_);
        SetUnicodeSoftEdge(softEdge_);
    }
}
