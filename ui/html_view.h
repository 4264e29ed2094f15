#pragma once

#include "core/wide_string.h"
#include "gfx/geometry.h"
#include "ui/gump.h"

#include <cstdint>

// The HTML view control. Only what the window list asks of it is here so far.
class HtmlView : public Gump {
  public:
    // With linkNow the view links itself under the parent.
    HtmlView(Gump* parent, int32_t id, uint32_t style, int32_t value, bool linkNow);
    void SetText(const WideString& text, int32_t colour);
};

// The size of a text laid out as an HTML document at the given width.
Size LayOutHtmlDocument(const WideString& text, int32_t width);
