#include "settings/popup_help_settings.h"

PopupHelpSettings& ThePopupHelpSettings() {
    static PopupHelpSettings settings;
    return settings;
}
