// Services of the game windows whose own code is not written yet.
#include "core/stub_trace.h"
#include "core/wide_text.h"
#include "settings/option_hooks.h"
#include "ui/gump.h"
#include "ui/item_props_hooks.h"
#include "ui/window_list_state.h"
#include "windows/drag_gump.h"
#include "windows/extended_command_windows.h"
#include "windows/game_window_services.h"
#include "windows/game_window_settings.h"
#include "windows/item_properties.h"
#include "windows/menu_bar_gump.h"
#include "windows/object_help.h"
#include "windows/opened_windows.h"
#include "windows/play_windows.h"
#include "windows/server_requested_windows.h"
#include "windows/spell_table.h"
#include "windows/window_openers.h"
#include "windows/windows_hooks_install.h"
#include "world/spellbook_object_hooks.h"
#include "world/trade_window_hooks.h"

#include <string>

void SetTooltipFont(int32_t) {}
void SetObjectHelpTextColour(int32_t) {}
void SetObjectHelpFont(int32_t) {}
void ClearPreviousSkillValues() {}

void ClearObjectHighlightUnlessOver(Gump*) {}

void ShowSkillInWindow(int32_t) {}
bool GiveNameToNameReplyInput(std::string_view) {
    return false;
}

void ShowObjectInfoLabel(DynamicObject*, const ObjectInfoLabel& label) {
    std::string call = "ShowObjectInfoLabel " + std::to_string(label.textId) + " [" + label.crafterName + "]";
    for (const auto& [textId, value] : label.attributes) {
        call += " " + std::to_string(textId) + "=" + std::to_string(value);
    }
    RecordStubCall(call + (label.bracketLine ? " bracketed" : ""));
}
std::u16string GetPropertyName(uint32_t, bool, bool) {
    return {};
}

void OpenSignWindow(int32_t, int32_t, uint16_t artId, const std::string& first, const std::string& second,
                    WorldObject*) {
    RecordStubCall("OpenSignWindow " + std::to_string(artId) + " " + first + " " + second);
}
bool TakePaperdollOutsideRequest() {
    return false;
}
void ClearNameReplyInput() {
    RecordStubCall("ClearNameReplyInput");
}
Gump* FindOpenPaperdollOrContainer(const DynamicObject*) {
    return nullptr;
}

void InstallWindowsStubs() {
    OptionHooks& options = TheOptionHooks();
    options.setTooltipFont = SetTooltipFont;
    options.setObjectHelpTextColour = SetObjectHelpTextColour;
    options.setObjectHelpFont = SetObjectHelpFont;
}
