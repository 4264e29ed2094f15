/*
 * Builds the demo options table as one flat run of strings and writes it to a file. Its structure
 * lies in the order alone: "##" stands before each "#TAB" entry, the tab's title and description
 * follow, and then labels alternate with the "#" entries that describe their controls. A label
 * added without its control entry breaks that alternation for the rest of the tab.
 */
#include "testkit/demo_options_table.h"

#include "testkit/file_bytes.h"
#include "testkit/string_table_writer.h"

namespace testkit {

// The first entry stands before any tab, and "#END" closes the last tab where the others are
// followed by "##". Tab numbers are written out, not counted: "#TAB3" comes right after the
// "#TAB1" page. On the Macros and Filter pages "#DUMMY%x" fills the control's place after each
// label, so the pairs still hold: "Key", "#DUMMY%x", "with", "#DUMMY%x".
std::vector<std::u16string> DemoOptionsEntries() {
    return {
        u"Some changes take effect when the program starts again.",
        u"##",
        u"#TAB0",
        u"General",
        u"How the game looks and sounds.",
        u"Play sound effects",
        u"#CHECKBOX%Sound",
        u"Play music",
        u"#CHECKBOX%Music",
        u"Sound volume",
        u"#SLIDER[0-255]%SoundVol",
        u"Music volume",
        u"#SLIDER[0-255]%MusicVol",
        u"Always run",
        u"#CHECKBOX%AlwaysRun",
        u"##",
        u"#TAB1",
        u"Interface",
        u"Windows, texts and pointers.",
        u"Object handles",
        u"#CHECKBOX%ObjectHandles",
        u"Tooltip text colour",
        u"#COLOR%ToolTipTextColor",
        u"Party message hue",
        u"#HUE%PartyMessageColor",
        u"Overhead text font",
        u"#UNIFONT%BarkFontNumber",
        u"##",
        u"#TAB3",
        u"Items",
        u"What items tell when the pointer rests on them.",
        u"Item properties",
        u"#RADIO[At Icon|Always Up|Follow Mouse|Single Click]%ItemPropsMode",
        u"Show properties icon",
        u"#CHECKBOX%ItemPropsIcon",
        u"##",
        u"#TAB4",
        u"Macros",
        u"Keys that play a list of commands.",
        // The page's labels in its order: over the key field, after it, beside the Shift, Alt and
        // Ctrl boxes, and over the command list.
        u"Key",
        u"#DUMMY%x",
        u"with",
        u"#DUMMY%x",
        u"Shift",
        u"#DUMMY%x",
        u"Alt",
        u"#DUMMY%x",
        u"Ctrl",
        u"#DUMMY%x",
        u"Commands",
        u"#DUMMY%x",
        u"##",
        u"#TAB5",
        u"Display",
        u"The game window.",
        u"Full screen",
        u"#CHECKBOX%FullScreen",
        u"Lights in colour",
        u"#CHECKBOX%ColoredLighting",
        u"##",
        u"#TAB6",
        u"Reputation",
        u"Colours of other people's names.",
        u"Innocent",
        u"#COLOR%HighlightColorInnocent",
        u"Criminal",
        u"#COLOR%HighlightColorCriminal",
        u"##",
        u"#TAB7",
        u"Misc",
        u"Everything else.",
        u"Save the journal",
        u"#CHECKBOX%SaveJournal",
        u"##",
        u"#TAB8",
        u"Speech",
        u"Overhead text.",
        u"Text time",
        u"#SLIDER[25-250]%BarkTimeModifier",
        u"##",
        u"#TAB9",
        u"Filter",
        u"Words and people you would rather not hear.",
        u"Filter words",
        u"#DUMMY%x",
        u"Ignored",
        u"#DUMMY%x",
        u"Lock",
        u"#DUMMY%x",
        u"Password",
        u"#DUMMY%x",
        u"#END",
    };
}

void WriteDemoOptionsTable(const std::filesystem::path& folder) {
    StringTableSpec table;
    table.internalName = "options";
    // The strings go in unsorted and unfiltered, markers and repeated "#DUMMY%x" entries included,
    // since their order carries the layout.
    table.strings = DemoOptionsEntries();
    WriteBytes(folder / "options.enu", EncodeStringTable(table));
}

} // namespace testkit
