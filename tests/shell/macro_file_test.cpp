/*
 * Writes, reads and refuses the macros file in a temporary settings folder and checks the list in
 * memory against the bytes on disk. Key names come first: LoadMacros resolves each key line
 * through keynames.txt, then fills MacroList() with the action lines that parse, and SaveMacros
 * turns the list back into lines. Saving also depends on what the last load met, since a file that
 * was refused must survive later saves. The last two tests leave the folder out and check the
 * parsing and formatting of single action lines.
 */
#include "core/report.h"
#include "platform/events.h"
#include "platform/key_names.h"
#include "shell/macro_action_text.h"
#include "shell/macro_file.h"
#include "shell/macro_list.h"
#include "shell/macros.h"
#include "testkit/fresh_state.h"
#include "testkit/hostile_files.h"
#include "testkit/macros_file_writer.h"
#include "tests/settings/settings_folder.h"

#include <cstring>
#include <fstream>
#include <gtest/gtest.h>
#include <string>

namespace {

// Scan codes, which a macro keeps in the upper half of its keyField: F1 is stored as 0x3B << 16,
// that is 0x3B0000.
constexpr uint32_t F1Code = 0x3B, F10Code = 0x44, ACode = 0x1E;

class MacroFile : public SettingsFolder {
  protected:
    // Macros another test made (the demo's among them) must not be read back as this one's, nor this
    // one's by the next.
    void SetUp() override {
        testkit::StartFromFreshState();
        SettingsFolder::SetUp();
        // Without this table no key line can be matched and every macro would be dropped, so it is
        // written before a test loads anything. Tests of a missing or short table replace it.
        Write("keynames.txt", testkit::KeyNamesFileText());
    }
    void TearDown() override {
        SettingsFolder::TearDown();
        testkit::StartFromFreshState();
    }

    static const Macro& At(size_t index) { return *MacroList().at(index); }
    // The marker keeps an action without a text apart from one whose text is empty; the two mean
    // different things after a load.
    static std::u16string Text(const Macro& macro, size_t action) {
        const auto& text = macro.actions.at(action).text;
        return text ? *text : u"<none>";
    }
    // The virtual key is derived from the scan code just as a loaded macro is expected to have it.
    // The list holds pointers, so the returned reference stays valid when more macros are
    // appended.
    static Macro& Append(uint32_t scanCode, int ctrl, int alt, int shift) {
        auto macro = std::make_unique<Macro>();
        macro->keyField = scanCode << 16;
        macro->virtualKey = platform::VirtualKeyForScanCode(scanCode);
        macro->ctrl = ctrl;
        macro->alt = alt;
        macro->shift = shift;
        MacroList().push_back(std::move(macro));
        return *MacroList().back();
    }
    // Raises actionCount and fills the slot it counted. The checked at() throws when the action
    // array is full, and a null text leaves the action without one, whereas u"" gives it an empty
    // one.
    static void Add(Macro& macro, MacroActionId id, int32_t argument, const char16_t* text = nullptr) {
        MacroAction& action = macro.actions.at(static_cast<size_t>(macro.actionCount++));
        action.id = id;
        action.argument = argument;
        if (text != nullptr) {
            action.text = std::make_unique<std::u16string>(text);
        }
    }
};

TEST_F(MacroFile, WhatIsSavedReadsBackTheSame) {
    Macro& first = Append(F1Code, 0, 1, 0);
    // One character fits in a byte and the other does not, so the text survives only if the line
    // is stored in 16-bit units.
    Add(first, MacroActionId::Say, 0, u"hello \u00e9\u4e16 world");
    Add(first, MacroActionId::Walk, 1);
    Add(first, MacroActionId::Open, 2);
    Add(first, MacroActionId::Delay, 0, u"3");
    Add(first, MacroActionId::ArmDisarm, 1);
    Add(first, MacroActionId::InvokeVirtue, 3);
    Add(first, MacroActionId::LastTarget, 0);
    Macro& second = Append(F10Code, 1, 0, 1);
    Add(second, MacroActionId::SetUpdateRange, 0, u"");
    Add(second, MacroActionId::Minimize, 17);
    ASSERT_TRUE(SaveMacros());

    const std::string bytes = Read("macros.txt");
    const std::string head = "F1 0 1 0\r\n" + testkit::MacroActionLine(u"Say hello \u00e9\u4e16 world");
    EXPECT_EQ(bytes.substr(0, head.size()), head);
    // A line of eight # ends a macro, and the next key line follows at once with its flags in the
    // order ctrl, alt, shift.
    EXPECT_NE(bytes.find("########\r\nF10 1 0 1\r\n"), std::string::npos);

    LoadMacros();
    ASSERT_EQ(MacroCount(), 2);
    const Macro& f1 = At(0);
    EXPECT_EQ(f1.virtualKey, platform::vk::F1);
    EXPECT_EQ(f1.keyField, F1Code << 16);
    // The weights 1, 2 and 4 put the three flags into one number: alt alone gives 2, and ctrl with
    // shift gives 5 for the F10 macro below.
    EXPECT_EQ(f1.ctrl + f1.alt * 2 + f1.shift * 4, 2);
    ASSERT_EQ(f1.actionCount, 7);
    EXPECT_EQ(Text(f1, 0), u"hello \u00e9\u4e16 world");
    EXPECT_EQ(f1.actions[1].argument, 1);
    EXPECT_EQ(f1.actions[2].argument, 2);
    EXPECT_EQ(Text(f1, 3), u"3");
    EXPECT_EQ(f1.actions[4].argument, 1);
    EXPECT_EQ(f1.actions[5].argument, 3);
    EXPECT_EQ(f1.actions[6].id, MacroActionId::LastTarget);
    const Macro& f10 = At(1);
    EXPECT_EQ(f10.virtualKey, platform::vk::F10);
    EXPECT_EQ(f10.ctrl + f10.alt * 2 + f10.shift * 4, 5);
    ASSERT_EQ(f10.actionCount, 2);
    EXPECT_EQ(Text(f10, 0), u"");
    EXPECT_EQ(f10.actions[1].argument, 17);

    // A second save of what was read gives the same bytes.
    ASSERT_TRUE(SaveMacros());
    EXPECT_EQ(Read("macros.txt"), bytes);
}

TEST_F(MacroFile, KeyLinesTakeTheLastThreeFlagDigitsAndKnownNamesOnly) {
    // Three of the five blocks are kept. The blank line between macros is passed over, the unknown
    // key loses its whole block, and "A 1 1" is refused because it has only two flags.
    Write("macros.txt", "F1 0 1 0\r\nBow\r\n########\r\n"
                        "F10 1 0 0\r\nSalute\r\n########\r\n"
                        "\r\n"
                        "NoSuchKey 1 1 1\r\nSay lost\r\n########\r\n"
                        "A 1 1\r\nSay lost too\r\n########\r\n"
                        "A 1 x 7 1 z 0\r\nBow\r\n########\r\n");
    LoadMacros();
    ASSERT_EQ(MacroCount(), 3);
    EXPECT_EQ(At(0).keyField, F1Code << 16);
    EXPECT_EQ(At(0).alt, 1);
    EXPECT_EQ(At(0).ctrl + At(0).shift, 0);
    EXPECT_EQ(At(1).keyField, F10Code << 16);
    EXPECT_EQ(At(1).ctrl, 1);
    // The flags are read with "%d" from the first of the three digits: "1 x" stops after one number.
    EXPECT_EQ(At(2).keyField, ACode << 16);
    EXPECT_EQ(At(2).virtualKey, uint32_t{'A'});
    EXPECT_EQ(At(2).ctrl, 1);
    EXPECT_EQ(At(2).alt + At(2).shift, 0);
}

TEST_F(MacroFile, ABadActionLineDropsTheRestOfItsMacroOnly) {
    // The first macro keeps Bow and loses Salute behind the NULL line. The second loses
    // everything, because action names are matched by case. The third shows the "+" form, whose
    // action is in UTF-16 with the low byte first; the explicit length 6 is needed since the
    // literal contains zero bytes.
    Write("macros.txt", "F1 0 0 0\r\nBow\r\nNULL\r\nSalute\r\n########\r\n"
                        "F10 0 0 0\r\nsay lower case\r\nBow\r\n########\r\n"
                        "A 0 0 0\r\n+" +
                            std::string("B\0o\0w\0", 6) + "\r\n########\r\n");
    LoadMacros();
    ASSERT_EQ(MacroCount(), 3);
    EXPECT_EQ(At(0).actionCount, 1);
    EXPECT_EQ(At(1).actionCount, 0);
    ASSERT_EQ(At(2).actionCount, 1);
    EXPECT_EQ(At(2).actions[0].id, MacroActionId::Bow);
}

TEST_F(MacroFile, AnEleventhActionIsPassedOver) {
    std::string text = "F1 0 0 0\r\n";
    // Writes the texts "0" to "10". The ten slots take "0" to "9", so slot 9 holds "9" and "10" is
    // left out, while the F10 macro behind it is still read.
    for (int line = 0; line < 11; ++line) {
        text += "Say " + std::to_string(line) + "\r\n";
    }
    text += "########\r\nF10 0 0 0\r\nBow\r\n########\r\n";
    Write("macros.txt", text);
    LoadMacros();
    ASSERT_EQ(MacroCount(), 2);
    EXPECT_EQ(At(0).actionCount, Macro::MaxActions);
    EXPECT_EQ(Text(At(0), 9), u"9");
    EXPECT_EQ(At(1).actionCount, 1);
}

TEST_F(MacroFile, WithoutKeyNamesNoMacroIsRead) {
    std::filesystem::remove(folder_.File("keynames.txt"));
    Write("macros.txt", "F1 0 0 0\r\nBow\r\n########\r\n");
    LoadMacros();
    EXPECT_EQ(MacroCount(), 0);
    // The table must not keep names from an earlier load, or a key line could match a name that
    // the folder no longer provides.
    for (const std::string& name : KeyNameTable()) {
        EXPECT_TRUE(name.empty());
    }
}

TEST_F(MacroFile, AShortKeyNamesFileLeavesTheLaterNamesMissing) {
    Write("keynames.txt", "\r\nEsc\r\n1\r\n");
    Write("macros.txt", "Esc 0 0 1\r\nBow\r\n########\r\nF1 0 0 0\r\nBow\r\n########\r\n");
    LoadMacros();
    ASSERT_EQ(MacroCount(), 1);
    EXPECT_EQ(At(0).keyField, 1u << 16);
    EXPECT_EQ(At(0).virtualKey, platform::vk::Escape);
    EXPECT_TRUE(KeyNameTable()[3].empty());
}

TEST_F(MacroFile, ANullActionIsNotWrittenSoTheActionsAfterItSurvive) {
    Macro& macro = Append(F1Code, 0, 0, 0);
    Add(macro, MacroActionId::Bow, 0);
    // A NULL line makes the reader drop the rest of the macro. Leaving it out of the file moves
    // Salute from slot 2 to slot 1 but keeps it.
    Add(macro, MacroActionId::Null, 0);
    Add(macro, MacroActionId::Salute, 0);
    ASSERT_TRUE(SaveMacros());
    LoadMacros();
    ASSERT_EQ(MacroCount(), 1);
    ASSERT_EQ(At(0).actionCount, 2);
    EXPECT_EQ(At(0).actions[1].id, MacroActionId::Salute);
}

TEST_F(MacroFile, AUnitWithALineEndByteEndsTheTextThere) {
    Macro& macro = Append(F1Code, 0, 0, 0);
    Add(macro, MacroActionId::Say, 0, u"ab\u010acd");
    Add(macro, MacroActionId::Bow, 0);
    ASSERT_TRUE(SaveMacros());
    // U+010A is stored as the bytes 0x0A 0x01. The first is a line feed and goes to disk as
    // "\r\n", so the 0x01 opens a new line.
    EXPECT_NE(Read("macros.txt").find(std::string("b\0\r\n\x01", 5)), std::string::npos);
    LoadMacros();
    ASSERT_EQ(MacroCount(), 1);
    // The cut line keeps "Say ab"; the rest of the unit begins a line that names no action.
    ASSERT_EQ(At(0).actionCount, 1);
    EXPECT_EQ(Text(At(0), 0), u"ab");
}

TEST_F(MacroFile, AFullLineOfUtf16IsReadOnlyWithinItsBytes) {
    // 300 bytes after "+": the line is cut at 254 bytes, an odd count, and has no terminating unit.
    std::string line = "+" + std::string("S\0a\0y\0 \0", 8);
    // The line starts at 9 bytes and grows by 2, so it stops at exactly 301: the "+" and 300 bytes
    // of text.
    while (line.size() < 301) {
        line += std::string("x\0", 2);
    }
    Write("macros.txt", "F1 0 0 0\r\n" + line + "\r\n########\r\n");
    LoadMacros();
    ASSERT_EQ(MacroCount(), 1);
    ASSERT_EQ(At(0).actionCount, 1);
    // One of the 254 bytes is the "+", and the other 253 hold 126 whole units with one byte left
    // over. Taking off the four units of "Say " leaves 122 times x.
    EXPECT_EQ(Text(At(0), 0), std::u16string((254 - 1) / 2 - 4, u'x'));
}

TEST_F(MacroFile, ThePerCharacterFileComesFirstAndIsWhereSavesGo) {
    SetNames("acct", "Shard", "Hero");
    Write("macros.txt", "F1 0 0 0\r\nBow\r\n########\r\n");
    Write("Desktop/acct/Shard/Hero/macros.txt", "F10 0 0 0\r\nSalute\r\n########\r\n");
    LoadMacros();
    ASSERT_EQ(MacroCount(), 1);
    EXPECT_EQ(At(0).keyField, F10Code << 16);

    // The added action makes the list differ from what was loaded, so the save has something to
    // write. It must go to the character's own file, and the shared one must keep its bytes.
    Add(*MacroList()[0], MacroActionId::Bow, 0);
    ASSERT_TRUE(SaveMacros());
    EXPECT_EQ(Read("Desktop/acct/Shard/Hero/macros.txt"),
              "F10 0 0 0\r\n" + testkit::MacroActionLine(u"Salute ") + testkit::MacroActionLine(u"Bow ") +
                  "########\r\n");
    EXPECT_EQ(Read("macros.txt"), "F1 0 0 0\r\nBow\r\n########\r\n");
}

TEST_F(MacroFile, AMissingMacrosFileLeavesTheListEmpty) {
    // A load replaces the list even when there is no file to read, so this macro must be gone
    // afterwards.
    Append(F1Code, 0, 0, 0);
    LoadMacros();
    EXPECT_EQ(MacroCount(), 0);
}

// A file the program could not read holds macros it does not know: a logout, or a macro made in the
// editor, must never put the program's empty list in its place.
struct RefusedMacrosCase {
    const char* what;
    // A plain function pointer is enough because the lambdas in the table capture nothing.
    void (*plant)(const std::filesystem::path& path);
};

// What stands under a name, compared without reading it (a pipe would block, a sparse file is huge).
struct EntryLook {
    std::filesystem::file_type type;
    std::uintmax_t size;
    std::filesystem::file_time_type written;
    std::filesystem::perms permissions;
    bool operator==(const EntryLook&) const = default;
};

EntryLook LookAt(const std::filesystem::path& path) {
    // symlink_status looks at the link itself and not at its target. Size and time are asked for
    // regular files only, as the calls would follow a link or may fail on a folder; other kinds
    // get fixed values that compare equal.
    const auto status = std::filesystem::symlink_status(path);
    const bool regular = status.type() == std::filesystem::file_type::regular;
    return {status.type(), regular ? std::filesystem::file_size(path) : 0,
            regular ? std::filesystem::last_write_time(path) : std::filesystem::file_time_type{},
            status.permissions()};
}

// ASSERT_TRUE needs a function that returns void. When it fails it leaves only this helper, and
// the calling test goes on.
void Plant(const std::filesystem::path& path, testkit::HostileFile kind) {
    ASSERT_TRUE(testkit::PlantHostileFile(path, kind));
}

TEST_F(MacroFile, ARefusedFileIsLeftAsItIsAndReportedOnce) {
    const RefusedMacrosCase cases[] = {
        {"a folder", [](const std::filesystem::path& path) { Plant(path, testkit::HostileFile::Directory); }},
        {"a link",
         [](const std::filesystem::path& path) { Plant(path, testkit::HostileFile::LinkToDevZero); }},
        {"over its size",
         [](const std::filesystem::path& path) { Plant(path, testkit::HostileFile::HugeSparseFile); }},
        {"bytes of another program",
         [](const std::filesystem::path& path) {
             const unsigned char header[] = {0x7f, 'E', 'L',  'F', 2, 1, 1, 0, 0,    0,    0, 0,
                                             3,    0,   0x3e, 0,   1, 0, 0, 0, 0xd0, 0x11, 0, 0};
             // The length is passed explicitly because the bytes contain zeros, at which a plain C
             // string would end.
             testkit::WriteText(path, std::string(reinterpret_cast<const char*>(header), sizeof header));
         }},
        {"key names the program lacks",
         [](const std::filesystem::path& path) {
             testkit::WriteText(path, "NoSuchKey 0 0 0\r\nBow\r\n########\r\n");
         }},
        {"no read permission",
         [](const std::filesystem::path& path) {
             testkit::WriteText(path, "F1 0 0 0\r\nBow\r\n########\r\n");
             std::filesystem::permissions(path, std::filesystem::perms::none);
         }},
    };
    for (const RefusedMacrosCase& c : cases) {
        SCOPED_TRACE(c.what);
        // SetUp ran once for the whole loop, so each case resets the state itself. Otherwise the
        // macro appended at the end of one case would still be listed in the next.
        testkit::StartFromFreshState();
        Write("keynames.txt", testkit::KeyNamesFileText());
        const std::filesystem::path path = folder_.File("macros.txt");
        c.plant(path);
        if (std::string(c.what) == "no read permission" && std::ifstream(path).good()) {
            // The superuser reads it all the same: then it is an ordinary file.
            std::filesystem::remove(path);
            // The loop's own clean-up is skipped here, so the file has to be removed before this
            // point or the next case could not plant its own.
            continue;
        }
        const EntryLook before = LookAt(path);
        // Emptying the text before a call makes the check after it see only what that call
        // reported.
        TheReportState().text[0] = 0;
        LoadMacros();
        EXPECT_EQ(MacroCount(), 0);
        EXPECT_NE(std::string(TheReportState().text).find("macros.txt"), std::string::npos);

        // The logout saves the list as it stands: nothing changed, so nothing is said again.
        TheReportState().text[0] = 0;
        SaveMacros();
        EXPECT_STREQ(TheReportState().text, "");
        EXPECT_TRUE(LookAt(path) == before);

        // A macro made in this run is not saved over the file either; that is said once.
        Append(F1Code, 0, 0, 0);
        // The list now differs from the empty one that was loaded, so a save is really wanted and
        // must fail. The second attempt fails as well, but without a new report.
        EXPECT_FALSE(SaveMacros());
        EXPECT_NE(std::string(TheReportState().text).find("macros.txt"), std::string::npos);
        TheReportState().text[0] = 0;
        EXPECT_FALSE(SaveMacros());
        EXPECT_STREQ(TheReportState().text, "");
        EXPECT_TRUE(LookAt(path) == before);
        // One case plants a folder, and remove_all takes that as well as a file. On a link it
        // removes the link and leaves the target alone.
        std::filesystem::remove_all(path);
    }
}

// Without a file and without a change there is nothing to keep: no empty file is made.
TEST_F(MacroFile, AMissingFileIsWrittenOnlyOnceTheListChanges) {
    LoadMacros();
    // True here means that nothing was left unsaved, not that a file was written.
    EXPECT_TRUE(SaveMacros());
    EXPECT_FALSE(Exists("macros.txt"));
    Append(F1Code, 0, 0, 0);
    EXPECT_TRUE(SaveMacros());
    // A macro without actions is still written, as its key line and the closing line.
    EXPECT_EQ(Read("macros.txt"), "F1 0 0 0\r\n########\r\n");
}

// The formatted text is built from the parsed action and not from the line, so it can differ:
// "Walk north" names no known direction, parses as argument 0 and is written as "Walk NW".
struct ParseCase {
    const char* line;
    bool parsed;
    MacroActionId id;
    int32_t argument;
    const char16_t* text; // null: no text
    const char16_t* formatted;
};

TEST(MacroActionText, EightBitLinesParseAndFormat) {
    // Runs of spaces inside a text shrink to one and a trailing space goes. An argument that is
    // not known falls back to a value of its action's own: 0 for Maximize and Walk, 2 for a bare
    // Arm/Disarm, and 0 for InvokeVirtue, which is then written without a name.
    const ParseCase cases[] = {
        {"Say  hello    there ", true, MacroActionId::Say, 0, u"hello there", u"Say hello there"},
        {"Yell", true, MacroActionId::Yell, 0, u"", u"Yell "},
        {"Open Spellbook", true, MacroActionId::Open, 5, nullptr, u"Open MageSpellbook"},
        {"Close Guild extra", true, MacroActionId::Close, 17, nullptr, u"Close Guild"},
        {"Maximize status", true, MacroActionId::Maximize, 0, nullptr, u"Maximize Configuration"},
        {"Walk SW", true, MacroActionId::Walk, 6, nullptr, u"Walk SW"},
        {"Walk north", true, MacroActionId::Walk, 0, nullptr, u"Walk NW"},
        {"Arm/Disarm lefthand", true, MacroActionId::ArmDisarm, 1, nullptr, u"Arm/Disarm LeftHand"},
        {"Arm/Disarm", true, MacroActionId::ArmDisarm, 2, nullptr, u"Arm/Disarm RightHand"},
        {"InvokeVirtue SACRIFICE", true, MacroActionId::InvokeVirtue, 2, nullptr, u"InvokeVirtue Sacrifice"},
        {"InvokeVirtue Justice", true, MacroActionId::InvokeVirtue, 0, nullptr, u"InvokeVirtue "},
        {"WresDisarm", true, MacroActionId::PrimaryAbility, 0, nullptr, u"PrimaryAbility "},
        {"WresStun", true, MacroActionId::SecondaryAbility, 0, nullptr, u"SecondaryAbility "},
        {"Delay 12", true, MacroActionId::Delay, 0, u"12", u"Delay 12"},
        {"War/Peace now", true, MacroActionId::WarPeace, 0, nullptr, u"War/Peace "},
        {"NULL", false, MacroActionId::Null, 0, nullptr, u"NULL "},
        {"bow", false, MacroActionId::Null, 0, nullptr, u"NULL "},
        {"", false, MacroActionId::Null, 0, nullptr, u"NULL "},
    };
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(c.line);
        MacroAction action;
        // A value that no case expects shows that the parser sets the argument itself, even for a
        // line it rejects.
        action.argument = 99;
        EXPECT_EQ(ParseMacroAction(std::span<const char>(c.line, std::strlen(c.line)), action), c.parsed);
        EXPECT_EQ(action.id, c.id);
        EXPECT_EQ(action.argument, c.argument);
        ASSERT_EQ(action.text != nullptr, c.text != nullptr);
        if (c.text != nullptr) {
            EXPECT_EQ(*action.text, c.text);
        }
        EXPECT_EQ(FormatMacroAction(action), c.formatted);
    }
}

TEST(MacroActionText, NamesOfEveryActionReadBack) {
    // Starts at 1 because id 0 is Null, whose written form is rejected when read.
    for (int32_t id = 1; id < MacroActionIdCount; ++id) {
        MacroAction action;
        action.id = static_cast<MacroActionId>(id);
        const std::string line = testkit::MacroActionLine(FormatMacroAction(action));
        MacroAction read;
        // The parser takes a line without its end, so the two bytes "\r\n" are cut off.
        ASSERT_TRUE(ParseMacroAction(std::span<const char>(line.data(), line.size() - 2), read)) << id;
        EXPECT_EQ(read.id, action.id);
    }
}

} // namespace
