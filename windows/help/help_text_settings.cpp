// The options that style the tooltip and the object-help window take effect at once: the value is
// theirs before the option row stores it, and an open help window shows its text in the new style.
#include "settings/option_values.h"
#include "windows/desktop/game_window_settings.h"
#include "windows/help/object_help.h"
#include "windows/help/object_help_window.h"

namespace {

void RestyleOpenHelpWindow() {
    if (auto* window = dynamic_cast<ObjectHelpWindow*>(ObjectHelpGump())) {
        window->Restyle();
    }
}

} // namespace

void SetTooltipFont(int32_t font) {
    TheOptionValues().toolTipFont = font;
}

void SetObjectHelpTextColour(int32_t colour) {
    TheOptionValues().popupHelpTextColor = colour;
    RestyleOpenHelpWindow();
}

void SetObjectHelpFont(int32_t font) {
    TheOptionValues().popupHelpTextFont = font;
    RestyleOpenHelpWindow();
}
