/*
 * Checks the path of a macro edit from the options window to the macros file. A macro is placed in
 * the live list, the window is opened over it, its key, modifier and actions are changed through
 * the window's own controls, and Apply is pressed. Until Apply the live list must stay as it was;
 * afterwards the list and macros.txt must both show the edit. The fixture prepares the data files,
 * the key names file and the hooks that join the editor to the macro code.
 */
#include "platform/events.h"
#include "platform/key_names.h"
#include "settings/settings_paths.h"
#include "shell/macro_list.h"
#include "shell/macros.h"
#include "shell/main_window.h"
#include "shell/options_macro_bridge.h"
#include "testkit/data_file_set.h"
#include "testkit/file_bytes.h"
#include "testkit/install_fixture.h"
#include "testkit/macros_file_writer.h"
#include "ui/gump_list.h"
#include "ui/gump_manager.h"
#include "ui/toggle_control.h"
#include "windows/macros/macro_commands.h"
#include "windows/macros/macro_editor.h"
#include "windows/options/options_gump.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace {

// Scan codes. A macro's keyField holds the code in its upper half, so F1 becomes 0x3B0000.
constexpr uint32_t F1Code = 0x3B, F10Code = 0x44;

// The macro editor over the real macro list and macros file.
class OptionsMacros : public InstallFixture {
  protected:
    void SetUp() override {
        InstallFixture::SetUp();
        testkit::WriteRequiredDataFiles(Install());
        OpenTableAsWritten();
        InitGumps();
        testkit::WriteBytes(SettingsWritePath("keynames.txt"), ToBytes(testkit::KeyNamesFileText()));
        InstallOptionsMacroHooks();
    }
    void TearDown() override {
        // Closing the front window must take it off the list, or this loop would not end. The
        // closed windows are flushed before the base class takes down the install.
        while (Gump* gump = GumpList().front) {
            gump->Close();
        }
        FlushClosedGumps();
        InitGumps();
        InstallFixture::TearDown();
    }
    static std::vector<uint8_t> ToBytes(const std::string& text) { return {text.begin(), text.end()}; }
};

TEST_F(OptionsMacros, AnEditedMacroIsSavedAsTheFileSpellsIt) {
    auto macro = std::make_unique<Macro>();
    macro->keyField = F1Code << 16;
    macro->virtualKey = platform::VirtualKeyForScanCode(F1Code);
    macro->actionCount = 1;
    macro->actions[0].id = MacroActionId::Say;
    macro->actions[0].text = std::make_unique<std::u16string>(u"hi there");
    MacroList().push_back(std::move(macro));

    // Created after the macro is in the list, so the editor opens with that macro to edit.
    OptionsGump window(std::vector<std::u16string>{});
    MacroEditor& editor = window.Macros();
    // Stands in for a real key press: the captured key is placed in the main window's state, and
    // the change notice for the capture field makes the window read it.
    TheMainWindowState().keyCaptureVirtualKey =
        static_cast<int32_t>(platform::VirtualKeyForScanCode(F10Code));
    TheMainWindowState().keyCaptureFlags = static_cast<int32_t>(F10Code << 16 | 1);
    window.OnChildChanged(window.KeyCaptureField());
    editor.CtrlBox()->SetChecked(true);
    window.OnChildChanged(editor.CtrlBox());
    const auto rows = editor.CommandList()->Rows();
    // One row for the existing Say action and a free one after it. The assertion stops the test
    // before rows[1] could be out of range.
    ASSERT_EQ(rows.size(), 2u);
    rows[1]->ChooseCommand(static_cast<int32_t>(MacroActionId::Bow));
    ASSERT_EQ(MacroList()[0]->keyField, F1Code << 16) << "the live list waits for Apply";

    window.OnCommand(OptionsGump::ApplyOnly);
    ASSERT_EQ(MacroCount(), 1);
    // F10 gives 0x440000, and the low bit comes from the captured flags, so the field reads
    // 0x440001.
    EXPECT_EQ(MacroList()[0]->keyField, (F10Code << 16) | 1);
    EXPECT_EQ(MacroList()[0]->ctrl, 1);
    // The 1 after the key name is the Ctrl box. Bow has no text, yet its line keeps the blank
    // after the name, and a row of # closes the macro.
    EXPECT_EQ(testkit::ReadText(SettingsWritePath("macros.txt")),
              "F10 1 0 0\r\n" + testkit::MacroActionLine(u"Say hi there") +
                  testkit::MacroActionLine(u"Bow ") + "########\r\n");
}

} // namespace
