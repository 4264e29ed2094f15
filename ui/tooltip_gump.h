#pragma once

#include "core/wide_string.h"
#include "ui/gump.h"

// The tooltip of one frame: a stippled background and an HTML view with the text.
class TooltipGump : public Gump {
  public:
    static constexpr GumpKind kKind = GumpKind::TooltipGump;
    explicit TooltipGump(const WideString& text);
};

// The text given to the view: short texts are centred in the font size the ToolTipFont option asks.
WideString WrapTooltipText(const WideString& text, int32_t tooltipFont);
