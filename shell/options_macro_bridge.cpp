/*
 * Connects the macro editor to the live macro list through a table of hooks. The editor works on
 * value copies: one hook copies the list out, another rebuilds it from the edited copies, and a
 * third saves. Edits thus leave the live macros alone until they are put back.
 */
#include "shell/options_macro_bridge.h"

#include "shell/macro_action_text.h"
#include "shell/macro_list.h"
#include "shell/macros.h"
#include "shell/main_window.h"
#include "windows/macros/macro_editor_hooks.h"

#include <algorithm>

namespace {

std::vector<EditedMacro> CopyLiveMacros() {
    std::vector<EditedMacro> copies;
    for (const auto& macro : MacroList()) {
        EditedMacro copy;
        copy.virtualKey = macro->virtualKey;
        copy.keyField = macro->keyField;
        copy.ctrl = macro->ctrl;
        copy.alt = macro->alt;
        copy.shift = macro->shift;
        // Bounds the stored count to the actions array, so a negative or oversized count cannot
        // index outside it.
        const int32_t count = std::clamp(macro->actionCount, 0, Macro::MaxActions);
        for (int32_t i = 0; i < count; ++i) {
            const MacroAction& action = macro->actions[static_cast<size_t>(i)];
            EditedMacroAction edited;
            edited.id = static_cast<int32_t>(action.id);
            edited.argument = action.argument;
            // An action without text stays without one in the copy, which is distinct from having
            // an empty string; the way back keeps the same distinction.
            if (action.text) {
                edited.text = *action.text;
            }
            copy.actions.push_back(std::move(edited));
        }
        copies.push_back(std::move(copy));
    }
    return copies;
}

void ReplaceLiveMacros(const std::vector<EditedMacro>& edited) {
    std::vector<std::unique_ptr<Macro>>& list = MacroList();
    // Destroys the live Macro objects, so pointers to them taken earlier are invalid from here on.
    list.clear();
    for (const EditedMacro& source : edited) {
        auto macro = std::make_unique<Macro>();
        macro->virtualKey = source.virtualKey;
        macro->keyField = source.keyField;
        macro->ctrl = source.ctrl;
        macro->alt = source.alt;
        macro->shift = source.shift;
        // Actions beyond Macro::MaxActions are dropped, and actionCount records the number really
        // stored.
        const size_t count = std::min(source.actions.size(), static_cast<size_t>(Macro::MaxActions));
        for (size_t i = 0; i < count; ++i) {
            MacroAction& action = macro->actions[i];
            action.id = static_cast<MacroActionId>(source.actions[i].id);
            action.argument = source.actions[i].argument;
            if (source.actions[i].text) {
                action.text = std::make_unique<std::u16string>(*source.actions[i].text);
            }
        }
        macro->actionCount = static_cast<int32_t>(count);
        list.push_back(std::move(macro));
    }
}

} // namespace

void InstallOptionsMacroHooks() {
    MacroEditorHooks& hooks = TheMacroEditorHooks();
    hooks.copyLiveMacros = CopyLiveMacros;
    hooks.replaceLiveMacros = ReplaceLiveMacros;
    hooks.saveMacros = SaveMacros;
    // The key is read when the editor calls the hook, not at installation, so it sees the latest
    // capture.
    hooks.lastKeyCode = [] { return static_cast<uint32_t>(TheMainWindowState().keyCaptureVirtualKey); };
    hooks.lastKeyData = [] { return static_cast<uint32_t>(TheMainWindowState().keyCaptureFlags); };
    hooks.actionName = [](int32_t id) {
        // The range is checked before the cast: -1 or MacroActionIdCount itself gives an empty
        // name.
        return id >= 0 && id < MacroActionIdCount ? MacroActionName(static_cast<MacroActionId>(id)) : "";
    };
    hooks.windowName = [](int32_t window) { return MacroWindowName(window); };
}
