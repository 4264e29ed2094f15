/*
 * Builds the macro list as one text, a key line, an action and a row of hashes for each macro, and
 * writes it beside the key names. The key names in the macros come from the same platform lookup
 * that the scan codes in the header are meant for.
 */
#include "testkit/demo_macros.h"

#include "platform/key_names.h"
#include "shell/macro_action_text.h"
#include "shell/macro_list.h"
#include "testkit/macros_file_writer.h"

#include <filesystem>
#include <fstream>

namespace testkit {

namespace {

// The window list's index of the messenger's message window, as the Open action names it.
constexpr int32_t MailWindow = 9;
constexpr int32_t CombatBookWindow = 14;

// Binary mode keeps the "\r\n" in the text as written; text mode on Windows would add a second
// "\r". A failed open makes the result false too.
bool WriteFileText(const std::filesystem::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    return static_cast<bool>(out);
}

} // namespace

bool WriteDemoMacros(const std::string& installFolder) {
    const std::filesystem::path folder(installFolder);
    MacroAction openMail;
    openMail.id = MacroActionId::Open;
    openMail.argument = MailWindow;
    MacroAction closeWindows;
    closeWindows.id = MacroActionId::CloseGumps;
    MacroAction openAbilityBook;
    openAbilityBook.id = MacroActionId::Open;
    openAbilityBook.argument = CombatBookWindow;
    // The shift puts the scan code in bits 16 to 23, where a Windows key message carries it: 0x32
    // becomes 0x320000.
    const std::string macros = platform::KeyNameForKeyField(DemoMailKeyScanCode << 16) + " 0 1 0\r\n" +
                               MacroActionLine(FormatMacroAction(openMail)) + "########\r\n" +
                               platform::KeyNameForKeyField(DemoCloseWindowsKeyScanCode << 16) +
                               " 0 1 0\r\n" + MacroActionLine(FormatMacroAction(closeWindows)) +
                               "########\r\n" +
                               platform::KeyNameForKeyField(DemoAbilityBookKeyScanCode << 16) + " 0 1 0\r\n" +
                               MacroActionLine(FormatMacroAction(openAbilityBook)) + "########\r\n";
    // If the key names fail, the macros are not attempted.
    return WriteFileText(folder / "keynames.txt", KeyNamesFileText()) &&
           WriteFileText(folder / "macros.txt", macros);
}

} // namespace testkit
