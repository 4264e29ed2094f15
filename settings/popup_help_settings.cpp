/*
 * Hands callers the popup-help settings object that ContextObject keeps.
 */
#include "settings/popup_help_settings.h"

#include "core/hook_tables.h"

PopupHelpSettings& ThePopupHelpSettings() {
    return ContextObject<PopupHelpSettings>();
}
